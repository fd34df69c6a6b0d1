// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The camcorder's clock runs in local time without a zone; a file's creation time is an
// instant. The zone the tape was filmed in joins the two: a fixed offset ("+08:00") or a
// zone of the system's zone database ("Asia/Shanghai", daylight saving included), by
// default this machine's own zone on that date. Where no zone is known, the recording
// date is written as the local time it is, without an offset or an instant.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/calendar.h"

namespace tembrix::archive {

struct TimeZoneChoice {
  // kUnknown: no zone is known (none chosen, none set on this machine): the video files
  // get the local recording date without an offset, no creation instant, no file time.
  enum class Kind { kMachine, kOffset, kNamed, kUnknown };
  Kind kind = Kind::kMachine;
  int offset_seconds = 0;  // kOffset
  std::string name;        // kNamed: as the zone database names it
  std::string text;        // as given, for the settings digest
};

// "+08:00", "-0530", "+8", "UTC", "Z", a zone name of /usr/share/zoneinfo, or "unknown"
// (UnknownTimeZone). Raises
// tembrix::Error: "'X' is not a time zone: give an offset like +08:00 or a zone name like
// Asia/Shanghai".
TimeZoneChoice ParseTimeZone(std::string_view text);

// The zone no choice stands for: "unknown" (Kind::kUnknown), as the settings digest
// records it.
TimeZoneChoice UnknownTimeZone();

// This machine's zone by its zone database name ("Asia/Shanghai"): the TZ variable's,
// else the zone /etc/localtime links to, else /etc/timezone's; nullopt when none is set.
std::optional<std::string> SystemTimeZoneName();

// The zone names of the zone database's table of zones (zone1970.tab), sorted, with
// "UTC"; empty where the system has no zone database.
std::vector<std::string> TimeZoneNames();

// A recording's start as an instant and the offset of its zone then.
struct RecordingInstant {
  int64_t utc_seconds = 0;  // since 1970-01-01 00:00:00 UTC
  int offset_seconds = 0;   // local minus UTC
};

// The instant of a local date and time in the zone. A time that the clocks skipped (the
// hour of the spring change) or passed twice (autumn) is taken as the zone database's
// conversion takes it.
RecordingInstant ToInstant(const CivilTime& local, const TimeZoneChoice& zone);

// "2003-12-25T06:30:05.000000Z": the form libavformat reads as creation_time.
std::string UtcText(const RecordingInstant& instant);
// "2003-12-25T14:30:05+08:00": the local time with its offset.
std::string LocalText(const RecordingInstant& instant);
// "2003-12-25T14:30:05": a local time without a zone.
std::string LocalTextWithoutZone(const CivilTime& local);
// "+0800" (QuickTime's creation date writes it without the colon).
std::string OffsetText(int offset_seconds, bool colon);

}  // namespace tembrix::archive
