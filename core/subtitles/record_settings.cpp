#include "core/subtitles/record_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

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

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t DaysInMonth(int64_t year, int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

struct CivilTime {
  int64_t year, month, day, hour, minute, second;
};

CivilTime CivilFromSeconds(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  CivilTime time;
  time.day = day_of_year - (153 * mp + 2) / 5 + 1;
  time.month = mp < 10 ? mp + 3 : mp - 9;
  time.year = year_of_era + era * 400 + (time.month <= 2);
  time.hour = rest / 3600;
  time.minute = rest / 60 % 60;
  time.second = rest % 60;
  return time;
}

bool IsValid(const CivilTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

int64_t SecondsOf(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
         t.second;
}

// The record's time with its full year from the window, or nullopt when it is not a
// valid date and time.
std::optional<CivilTime> RecordTime(const RecordTexts& stamp, int start_year) {
  const auto year2 = TryStrToInt(stamp.year), month = TryStrToInt(stamp.month),
             day = TryStrToInt(stamp.day), hour = TryStrToInt(stamp.hour),
             minute = TryStrToInt(stamp.minute), second = TryStrToInt(stamp.second);
  if (!year2 || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year2 < 0 || *year2 > 99) return std::nullopt;
  // Two-digit years above the end year's last two digits belong to the start year's
  // century, the others to the end year's (as the template shows them).
  const int64_t end_year = int64_t{start_year} + 99;
  const int64_t century = *year2 > end_year % 100 ? start_year / 100 : end_year / 100;
  const CivilTime time{century * 100 + *year2, *month, *day, *hour, *minute, *second};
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
  return ClockCorrection{true, SecondsOf(time)};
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
        offset = correction.seconds - SecondsOf(*time);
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
    const CivilTime t = CivilFromSeconds(SecondsOf(*time) + offset);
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
