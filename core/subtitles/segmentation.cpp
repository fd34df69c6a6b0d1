// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/segmentation.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/integer_text.h"
#include "core/base/text_codec.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {
namespace {

// The compared fields of a record; the second never takes part.
struct CoarseDateTime {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
};

// Words 2 to 6 of a record line, converted in the order year, month, day, hour, minute.
CoarseDateTime LineDateTime(const DateTimeList& list, size_t index) {
  CoarseDateTime value;
  value.year = list.Number(index, 2);
  value.month = list.Number(index, 3);
  value.day = list.Number(index, 4);
  value.hour = list.Number(index, 5);
  value.minute = list.Number(index, 6);
  return value;
}

// A word of the subtitle's first record as a number, raising ListWordError at the line of
// `current_index`.
int32_t StampNumber(const DateTimeList& lines, int current_index, const std::string& word) {
  if (const std::optional<int32_t> number = TryStrToInt(word)) return *number;
  const auto index = static_cast<size_t>(current_index);
  const uint32_t line_number =
      index < lines.LineCount() ? lines.Line(index).line_number : static_cast<uint32_t>(index + 1);
  throw ListWordError(LocalToUtf8(word), line_number);
}

bool IsChange(const CoarseDateTime& line, const CoarseDateTime& start, UnitOfChange unit) {
  const bool date_differs =
      line.day != start.day || line.month != start.month || line.year != start.year;
  switch (unit) {
    case UnitOfChange::kSeconds:
      return true;
    case UnitOfChange::kMinutes:
      return line.minute != start.minute || line.hour != start.hour || date_differs;
    case UnitOfChange::kHours:
      return line.hour != start.hour || date_differs;
    case UnitOfChange::kAmPm:
      return line.hour / 12 != start.hour / 12 || date_differs;
    case UnitOfChange::kDay:
      return date_differs;
    case UnitOfChange::kMonth:
      return line.month != start.month || line.year != start.year;
    case UnitOfChange::kYear:
      return line.year != start.year;
    case UnitOfChange::kNoSelection:
    default:  // no unit selected (or one a hand-edited file made up): nothing is a change
      return false;
  }
}

}  // namespace

bool FindNextChange(const DateTimeList& lines, int current_index, const RecordTexts& stamp,
                    UnitOfChange unit, int* next_index) {
  CoarseDateTime start;
  start.year = StampNumber(lines, current_index, stamp.year);
  start.month = StampNumber(lines, current_index, stamp.month);
  start.day = StampNumber(lines, current_index, stamp.day);
  start.hour = StampNumber(lines, current_index, stamp.hour);
  start.minute = StampNumber(lines, current_index, stamp.minute);

  // The last line is the end-frame line and never starts a subtitle.
  const int64_t last_record = static_cast<int64_t>(lines.LineCount()) - 2;
  for (int64_t k = std::max<int64_t>(int64_t{current_index} + 1, 0); k <= last_record; ++k) {
    // Every examined line is converted, whatever the unit.
    const CoarseDateTime line = LineDateTime(lines, static_cast<size_t>(k));
    if (IsChange(line, start, unit)) {
      *next_index = static_cast<int>(k);
      return true;
    }
  }
  return false;
}

}  // namespace tembrix
