// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/record_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/list/date_time_list.h"

namespace tembrix {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Largest number in one part of an offset: 100000 days is well beyond any camera.
constexpr int64_t kMaxOffsetPart = 10000000;

Error NotAClockCorrection(std::string_view text) {
  return Error("'" + std::string(text) +
               "' is not a clock correction: give an offset like -1d2h30m or a date and time "
               "like 2004-05-06 07:08:09");
}

// The record's time with its full year from the window, or nullopt when it is not a
// valid date and time.
std::optional<CivilTime> RecordTime(const RecordTexts& stamp, int start_year) {
  const auto year2 = TryStrToInt(stamp.year), month = TryStrToInt(stamp.month),
             day = TryStrToInt(stamp.day), hour = TryStrToInt(stamp.hour),
             minute = TryStrToInt(stamp.minute), second = TryStrToInt(stamp.second);
  if (!year2 || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year2 < 0 || *year2 > 99) return std::nullopt;
  const CivilTime time{
      FullYear(static_cast<int>(*year2), start_year), *month, *day, *hour, *minute, *second};
  if (!IsValid(time)) return std::nullopt;
  return time;
}

// Reads digits at `pos`; nullopt when there are none or too many.
std::optional<int64_t> ReadNumber(std::string_view text, size_t& pos, size_t max_digits) {
  const size_t first = pos;
  int64_t value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos] - '0');
    if (++pos - first > max_digits) return std::nullopt;
  }
  if (pos == first) return std::nullopt;
  return value;
}

std::optional<ClockCorrection> TryOffset(std::string_view text) {
  size_t pos = 0;
  int64_t sign = 1;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    sign = text[pos] == '-' ? -1 : 1;
    ++pos;
  }
  static constexpr struct {
    char letter;
    int64_t seconds;
  } kParts[] = {{'d', kSecondsPerDay}, {'h', 3600}, {'m', 60}, {'s', 1}};
  int64_t total = 0;
  size_t next_part = 0;
  bool any = false;
  while (pos < text.size()) {
    const auto number = ReadNumber(text, pos, 8);
    if (!number || *number > kMaxOffsetPart || pos >= text.size()) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
    while (next_part < std::size(kParts) && kParts[next_part].letter != letter) ++next_part;
    if (next_part == std::size(kParts)) return std::nullopt;  // unknown, repeated or out of order
    total += *number * kParts[next_part++].seconds;
    any = true;
  }
  if (!any) return std::nullopt;
  return ClockCorrection{false, sign * total};
}

std::optional<ClockCorrection> TryFirstRecord(std::string_view text) {
  // "YYYY-MM-DD hh:mm:ss"
  size_t pos = 0;
  int64_t parts[6];
  static constexpr char kAfter[] = {'-', '-', ' ', ':', ':', '\0'};
  static constexpr size_t kDigits[] = {4, 2, 2, 2, 2, 2};
  for (size_t i = 0; i < 6; ++i) {
    const size_t first = pos;
    const auto number = ReadNumber(text, pos, kDigits[i]);
    if (!number || pos - first != kDigits[i]) return std::nullopt;
    parts[i] = *number;
    if (kAfter[i] != '\0') {
      if (pos >= text.size() || text[pos] != kAfter[i]) return std::nullopt;
      ++pos;
    }
  }
  if (pos != text.size()) return std::nullopt;
  const CivilTime time{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  if (!IsValid(time)) return std::nullopt;
  return ClockCorrection{true, SecondsSinceEpoch(time)};
}

}  // namespace

bool IsUndated(const RecordTexts& stamp) {
  return stamp.year == "00" && stamp.month == "00" && stamp.day == "00" && stamp.hour == "00" &&
         stamp.minute == "00" && stamp.second == "00";
}

ClockCorrection ParseClockCorrection(std::string_view text) {
  if (text.empty()) return {};
  if (auto first = TryFirstRecord(text)) return *first;
  if (auto offset = TryOffset(text)) return *offset;
  throw NotAClockCorrection(text);
}

ClockCorrection ParseClockOffset(std::string_view text) {
  if (auto offset = TryOffset(text)) return *offset;
  throw NotAClockCorrection(text);
}

ClockCorrection ParseFirstRecordTime(std::string_view text) {
  if (auto first = TryFirstRecord(text)) return *first;
  throw NotAClockCorrection(text);
}

std::string ClockCorrectionText(const ClockCorrection& correction) {
  char text[64];
  if (correction.first_record) {
    const CivilTime t = CivilFromSeconds(correction.seconds);
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                  static_cast<long long>(t.year), static_cast<long long>(t.month),
                  static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
    return text;
  }
  const int64_t magnitude = correction.seconds < 0 ? -correction.seconds : correction.seconds;
  std::string result = correction.seconds < 0 ? "-" : "+";
  const int64_t parts[] = {magnitude / kSecondsPerDay, magnitude % kSecondsPerDay / 3600,
                           magnitude % 3600 / 60, magnitude % 60};
  static constexpr char kLetters[] = {'d', 'h', 'm', 's'};
  for (size_t i = 0; i < 4; ++i) {
    if (parts[i] != 0) result += std::to_string(parts[i]) + kLetters[i];
  }
  if (magnitude == 0) result += "0s";
  return result;
}

void CorrectClock(std::vector<std::string>& lines, const ClockCorrection& correction,
                  int start_year) {
  if (lines.size() < 2) return;
  const size_t records = lines.size() - 1;
  int64_t offset = correction.seconds;
  if (correction.first_record) {
    offset = 0;
    for (size_t i = 0; i < records; ++i) {
      const RecordTexts stamp = RecordStamp(lines[i]);
      if (IsUndated(stamp)) continue;
      if (const auto time = RecordTime(stamp, start_year)) {
        offset = correction.seconds - SecondsSinceEpoch(*time);
        break;
      }
    }
  }
  if (offset == 0) return;
  for (size_t i = 0; i < records; ++i) {
    std::string& line = lines[i];
    const RecordTexts stamp = RecordStamp(line);
    if (IsUndated(stamp)) continue;
    const auto time = RecordTime(stamp, start_year);
    if (!time) continue;
    const CivilTime t = CivilFromSeconds(SecondsSinceEpoch(*time) + offset);
    if (t.year < 0) continue;  // before the calendar: nothing sensible to show
    char words[32];
    std::snprintf(words, sizeof words, " %02lld %02lld %02lld %02lld %02lld %02lld",
                  static_cast<long long>(t.year % 100), static_cast<long long>(t.month),
                  static_cast<long long>(t.day), static_cast<long long>(t.hour),
                  static_cast<long long>(t.minute), static_cast<long long>(t.second));
    line = std::string(ListWord(line, 1)) + words;
  }
}

void PrepareRecords(std::vector<std::string>& lines, const RecordSettings& settings,
                    int start_year) {
  const ClockCorrection correction = ParseClockCorrection(settings.clock_correction);
  if (correction.first_record || correction.seconds != 0) {
    CorrectClock(lines, correction, start_year);
  }
  if (settings.undated_frames == UndatedFrames::kCarry && !lines.empty()) {
    const auto records_end = lines.end() - 1;  // the end-frame line stays
    const auto kept = std::remove_if(lines.begin(), records_end, [](const std::string& line) {
      return IsUndated(RecordStamp(line));
    });
    lines.erase(kept, records_end);
  }
}

}  // namespace tembrix
