// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notations times are written in, and the one formatter of them all. A time reaches
// TimeText in whole units of its notation's last field; FrameTimeText and SecondsText
// get those units from a frame boundary (truncated, core/base/frame_rate.h) or from
// seconds (rounded), as each notation's readers need.

#include <cstdint>
#include <string>

#include "core/base/calendar.h"
#include "core/base/frame_rate.h"

namespace tembrix {

enum class TimeNotation {
  kSrt,       // "01:02:03,456"  milliseconds; SubRip cue times
  kWebVtt,    // "01:02:03.456"  milliseconds; WebVTT cue times
  kAss,       // "1:02:03.45"    hundredths, one hour digit or more; ASS event times
  kSpumux,    // "01:02:03.45"   hundredths; spumux's start and end
  kTimecode,  // "01:02:03:12"   frames of the timecode second; Scenarist event lines
  kDuration,  // "1:02:03.456"   milliseconds, one hour digit or more; durations of
              // recordings, dvdauthor's chapter starts, the CLI's times
  kClock,     // "1:02:03"       whole seconds, one hour digit or more; the time a
              // batch has left
};

// Units a second of the notation's last field: 1000 or 100 (kTimecode: its rate of
// frames a timecode second, given to TimeText; 0 here).
int64_t UnitsPerSecond(TimeNotation notation);

// The text of a time of `units` units of the notation (TimeText(3723456, kSrt) is
// "01:02:03,456"). Hours take as many digits as they need. Raises std::invalid_argument
// for a time before 0, except in kTimecode: a Scenarist script numbers frames as the
// list has them, and a negative frame number there is written field by field as
// "%.2d" writes it (-3 is "00:00:00:-03"). `timecode_rate` is the frames a timecode
// second counts in kTimecode (25 PAL, 30 NTSC non-drop-frame) and unused otherwise.
std::string TimeText(int64_t units, TimeNotation notation, int32_t timecode_rate = 25);

// The time of frame boundary `boundary` at `rate` (FrameTime: truncated to the
// notation's unit, 0 before the first frame), as text. Not for kTimecode.
std::string FrameTimeText(int64_t boundary, FrameRate rate, TimeNotation notation);

// `seconds` rounded to the nearest unit of the notation, as text; 0 or more (a time
// that rounds below 0 raises std::invalid_argument). Not for kTimecode.
std::string SecondsText(double seconds, TimeNotation notation);

// The notations of a date and time.
enum class DateTimeNotation {
  kPlain,     // "2003-12-25 14:30:05": messages, tables, chapter titles, the preview
  kIso,       // "2003-12-25T14:30:05": the containers' recording dates
  kFileName,  // "2003-12-25_14-30-05": clip names
};

// The text of a date and time: the year zero-padded to four characters, the other
// fields to two, as "%04d" and "%02d" pad them (a field of a hand-edited list below 0
// keeps its sign: -1 is "-1").
std::string DateTimeText(const CivilTime& time,
                         DateTimeNotation notation = DateTimeNotation::kPlain);

}  // namespace tembrix
