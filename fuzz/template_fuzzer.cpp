// SPDX-License-Identifier: GPL-3.0-or-later
// Template expansion against a plain reference of the rule: every template line appended
// in turn, then each of the 25 placeholders replaced over the whole text so far, in
// their order. The values are worked out here afresh from the record (the weekday with
// the standard calendar). A text that passes the length limit at any step may end in
// the limit's error; the expansion stops with that error only then.
//
// Input: year, month, day, hour, minute, second (a byte each, taken modulo 100), the
// start year (two bytes, modulo 10000), the first-day choice (modulo 8; 7 is none),
// the month and weekday list lengths (one byte); then lines: the separator, the AM
// symbol, the PM symbol, the month name, the weekday name, and the template lines.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/subtitles/placeholders.h"
#include "core/subtitles/stamp_template.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tembrix;

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// Replace-all of the rule, stopping once the text passes `limit`. False then.
bool ReplaceAllByTheRule(std::string& text, std::string_view pattern, std::string_view value,
                         size_t limit) {
  std::string result;
  size_t from = 0;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    result.append(value);
    if (result.size() > limit) return false;
    from = at + pattern.size();
  }
  result.append(text, from);
  text = std::move(result);
  return text.size() <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kPrefix = 10;
  if (size < kPrefix) return 0;
  const int year2 = data[0] % 100, month = data[1] % 100, day = data[2] % 100;
  const int hour = data[3] % 100, minute = data[4] % 100, second = data[5] % 100;
  const int start_year = (data[6] * 256 + data[7]) % 10000;
  const int first_day = data[8] % 8 == 7 ? kNoListSelection : data[8] % 8;
  const size_t month_count = data[9] % 13, weekday_count = data[9] / 13 % 8;
  std::vector<std::string_view> lines =
      fuzz::Lines(std::string_view(reinterpret_cast<const char*>(data) + kPrefix, size - kPrefix));
  lines.resize(std::max<size_t>(lines.size(), 5));

  const RecordTexts record{TwoDigits(year2), TwoDigits(month),  TwoDigits(day),
                           TwoDigits(hour),  TwoDigits(minute), TwoDigits(second)};
  StampSettings settings;
  const std::string separator(lines[0]);
  settings.am_symbol = lines[1];
  settings.pm_symbol = lines[2];
  settings.month_names.assign(month_count, std::string(lines[3]));
  settings.weekday_names.assign(weekday_count, std::string(lines[4]));
  settings.template_lines.assign(lines.begin() + 5, lines.end());
  settings.start_year = start_year;
  settings.first_day = first_day;

  // The values, worked out from the record by the rule.
  const std::string end_year = std::to_string(start_year + 99);
  char start_text[8];
  std::snprintf(start_text, sizeof start_text, "%04d", start_year);
  if (end_year.size() < 3) {
    // Characters 3 and 4 of the end year are no number.
    try {
      ExpandStampTemplate(record, separator, settings);
      FUZZ_CHECK(false);
    } catch (const ConversionError&) {
    }
    return 0;
  }
  const int limit = std::stoi(end_year.substr(2, 2));
  const int century =
      std::stoi(std::string(year2 > limit ? start_text : end_year.c_str()).substr(0, 2));
  const int full_year = year2 + 100 * century;
  const int hour12 = hour > 12 ? hour - 12 : hour;
  const std::string half_day = hour >= 12 ? settings.pm_symbol : settings.am_symbol;
  const std::string month_name = month >= 1 && static_cast<size_t>(month) <= month_count
                                     ? settings.month_names[static_cast<size_t>(month - 1)]
                                     : record.month;
  std::string weekday_name;
  const std::chrono::year_month_day date{std::chrono::year(full_year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (full_year >= 1 && full_year <= 9999 && date.ok() && hour12 <= 23 && minute <= 59 &&
      second <= 59) {
    const int w = static_cast<int>(std::chrono::weekday(std::chrono::sys_days(date)).c_encoding());
    int position = w - first_day;
    if (position < 0) position += 7;
    if (static_cast<size_t>(position) < weekday_count) {
      weekday_name = settings.weekday_names[static_cast<size_t>(position)];
    }
  }
  const std::string values[kPlaceholderCount] = {
      std::to_string(hour),
      record.hour,
      std::to_string(hour12),
      TwoDigits(hour12),
      std::to_string(minute),
      record.minute,
      std::to_string(minute),
      record.minute,
      std::to_string(second),
      record.second,
      std::to_string(second),
      record.second,
      half_day,
      half_day,
      std::to_string(full_year),
      record.year,
      std::to_string(month),
      record.month,
      month_name,
      std::to_string(day),
      record.day,
      std::to_string(day),
      record.day,
      weekday_name,
      weekday_name,
  };

  std::string expected;
  bool overflowed = false;
  for (size_t i = 0; i < settings.template_lines.size() && !overflowed; ++i) {
    expected += settings.template_lines[i];
    overflowed = expected.size() > kMaxStampTextBytes;
    for (size_t p = 0; p < kPlaceholderCount && !overflowed; ++p) {
      overflowed = !ReplaceAllByTheRule(expected, kPlaceholders[p], values[p], kMaxStampTextBytes);
    }
    if (i + 1 < settings.template_lines.size()) expected += separator;
  }

  try {
    const std::string text = ExpandStampTemplate(record, separator, settings);
    FUZZ_CHECK(text.size() <= kMaxStampTextBytes);
    if (!overflowed) FUZZ_CHECK(text == expected);
  } catch (const ConversionError&) {
    FUZZ_CHECK(false);
  } catch (const Error& error) {
    FUZZ_CHECK(overflowed);
    fuzz::CheckMessage(error.what(), 400);
  }
  return 0;
}
