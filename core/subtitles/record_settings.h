// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run does with the records of a list before their subtitles are made: frames
// whose date and time could not be read, and a camera clock that was set wrong. The
// list file itself is never changed: it is the camera's record.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list/date_time_list.h"

namespace tembrix {

// Frames without a date: records of six "00" words (tape dropouts).
enum class UndatedFrames : int {
  kShow = 0,   // a subtitle of their own, "2000.00.00 00:00:00" with the default template
  kHide = 1,   // no subtitle over those frames
  kCarry = 2,  // the subtitle before goes on over them; none before: no subtitle
};
inline constexpr int kUndatedFramesChoices = 3;

struct RecordSettings {
  UndatedFrames undated_frames = UndatedFrames::kShow;
  // Camera clock correction, as typed: "" (none), an offset ("-1d2h30m", "+365d", any
  // of the parts d, h, m, s in this order, sign optional) or the true date and time of
  // the first dated record ("2004-05-06 07:08:09").
  std::string clock_correction;

  bool operator==(const RecordSettings&) const = default;
};

// A record of six "00" words.
bool IsUndated(const RecordTexts& stamp);

// A clock correction read from its text.
struct ClockCorrection {
  bool first_record = false;  // true: `seconds` is the first record's true time
  int64_t seconds = 0;        // the offset, or seconds since 1970-01-01 00:00:00
};

// Reads either form; "" is an offset of 0. Raises Error naming the text:
// "'%s' is not a clock correction: give an offset like -1d2h30m or a date and time
// like 2004-05-06 07:08:09".
ClockCorrection ParseClockCorrection(std::string_view text);
// Only the offset form, or only the date form; same error for anything else.
ClockCorrection ParseClockOffset(std::string_view text);
ClockCorrection ParseFirstRecordTime(std::string_view text);

// The correction as text for the settings and presets: "-1d2h30m", "2004-05-06 07:08:09".
std::string ClockCorrectionText(const ClockCorrection& correction);

// Shifts every dated record of a loaded list by the correction,
// with calendar arithmetic on the full year of the two-digit-year window that starts at
// `start_year`; the corrected year is kept as its last two digits, and the record's words
// become the corrected values as two digits each. Undated
// records, and records that are not a valid date and time, stay as they are. With the
// first-record form the offset is the first dated record's distance to the true time.
// A corrected date outside the window (or the calendar's years 1 to 9999) raises
// ListLineError naming the first record that leaves it; the list is then unusable.
void CorrectClock(DateTimeList& list, const ClockCorrection& correction, int start_year);

// True when PrepareRecords would change a list: a clock correction is given (one that
// cannot be read included, so that PrepareRecords raises its error) or undated records
// are carried over.
bool NeedsPreparing(const RecordSettings& settings);

// Applies the settings to a loaded list before it is cut into subtitles: the clock
// correction, then for kCarry the undated records taken out (the subtitle before then
// reaches the next dated record). kHide is the run's business: it needs the frames.
// Raises the error of ParseClockCorrection.
void PrepareRecords(DateTimeList& list, const RecordSettings& settings, int start_year);

}  // namespace tembrix
