#include "core/stamp_template.h"

#include <cstdint>
#include <cstdio>

#include "core/integer_text.h"

namespace tembrix {
namespace {

// Characters `first` to `first + count - 1` (counting from 1) of a text, clipped to
// the text: "2092" gives "92" for (3, 2), "99" gives "" for (3, 2).
std::string_view Characters(std::string_view text, size_t first, size_t count) {
  if (first > text.size()) return {};
  return text.substr(first - 1, count);
}

// Integer arithmetic of the date values wraps at 32 bits rather than overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrappingMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

bool IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Day of the week of a Gregorian date: 1 = Sunday ... 7 = Saturday. Year 1 to 9999.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day) {
  // Days since 1 March of year 0 of the proleptic calendar, counting March as the
  // first month so that the leap day falls at the end of the year.
  const int32_t y = month <= 2 ? year - 1 : year;
  const int32_t m = month <= 2 ? month + 9 : month - 3;
  const int64_t days = int64_t{365} * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
  // 1 March of year 0 was a Wednesday.
  return static_cast<int32_t>((days + 3) % 7) + 1;
}

// Text of an integer in decimal, no leading zeros; `min_digits` pads with zeros.
class IntegerText {
 public:
  explicit IntegerText(int32_t value, int min_digits = 1) {
    length_ = std::snprintf(text_, sizeof text_, "%.*d", min_digits, static_cast<int>(value));
  }
  std::string_view View() const { return {text_, static_cast<size_t>(length_)}; }

 private:
  char text_[16];
  int length_;
};

// Replaces every occurrence of `pattern` in `text` by `value`, left to right, without
// overlap; the inserted values are not searched again. `scratch` is reused storage.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view value,
                std::string& scratch) {
  size_t found = text.find(pattern);
  if (found == std::string::npos) return;
  scratch.clear();
  size_t rest = 0;
  do {
    scratch.append(text, rest, found - rest);
    scratch.append(value);
    rest = found + pattern.size();
    found = text.find(pattern, rest);
  } while (found != std::string::npos);
  scratch.append(text, rest, std::string::npos);
  text.swap(scratch);
}

// Line `index` of a list of lines; an index past either end gives the empty text.
std::string_view LineOrEmpty(const std::vector<std::string>& lines, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(lines.size())) return {};
  return lines[static_cast<size_t>(index)];
}

}  // namespace

std::string ExpandStampTemplate(const TsDateTimeStamp& stamp, std::string_view separator,
                                const StampSettings& settings) {
  const int32_t hour = StrToInt(stamp.hour);
  const int32_t minute = StrToInt(stamp.minute);
  const int32_t second = StrToInt(stamp.second);
  const int32_t month = StrToInt(stamp.month);
  const int32_t day = StrToInt(stamp.day);
  const int32_t year2 = StrToInt(stamp.year);

  // 12-hour clock: 13..23 become 1..11; 12 stays 12 and 0 stays 0.
  const int32_t hour12 = hour > 12 ? hour - 12 : hour;
  const std::string_view half_day = hour >= 12 ? settings.pm_symbol : settings.am_symbol;

  // Two-digit years above the last two digits of the end year belong to the start
  // year's century, the others to the end year's.
  const std::string start_year = StartYearText(settings);
  const std::string end_year = EndYearText(settings);
  const int32_t limit = StrToInt(Characters(end_year, 3, 2));
  const int32_t century =
      StrToInt(Characters(year2 > limit ? start_year : end_year, 1, 2));
  const int32_t full_year = WrappingAdd(year2, WrappingMultiply(100, century));

  // A month outside the list of names shows the month text as stored.
  const std::string_view month_name =
      month >= 1 && static_cast<size_t>(month) <= settings.month_names.size()
          ? std::string_view(settings.month_names[static_cast<size_t>(month - 1)])
          : std::string_view(stamp.month);

  // The weekday name only for a valid date and time; the first-day choice shifts
  // which line of the list a weekday takes.
  std::string_view weekday_name;
  const bool valid = full_year >= 1 && full_year <= 9999 && month >= 1 && month <= 12 &&
                     day >= 1 && day <= DaysInMonth(full_year, month) && hour12 >= 0 &&
                     hour12 <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  if (valid) {
    int64_t position = int64_t{DayOfWeek(full_year, month, day)} - 1 - settings.first_day;
    if (position < 0) position += 7;
    weekday_name = LineOrEmpty(settings.weekday_names, position);
  }

  const IntegerText hour_plain(hour);
  const IntegerText hour12_plain(hour12);
  const IntegerText hour12_padded(hour12, 2);
  const IntegerText minute_plain(minute);
  const IntegerText second_plain(second);
  const IntegerText year_plain(full_year);
  const IntegerText month_plain(month);
  const IntegerText day_plain(day);

  struct Replacement {
    std::string_view placeholder;
    std::string_view value;
  };
  // Replaced in this order; later placeholders are also found inside earlier values.
  const Replacement replacements[] = {
      {"{H}", hour_plain.View()},     {"{HH}", stamp.hour},
      {"{h}", hour12_plain.View()},   {"{hh}", hour12_padded.View()},
      {"{M}", minute_plain.View()},   {"{MM}", stamp.minute},
      {"{m}", minute_plain.View()},   {"{mm}", stamp.minute},
      {"{S}", second_plain.View()},   {"{SS}", stamp.second},
      {"{s}", second_plain.View()},   {"{ss}", stamp.second},
      {"{AM}", half_day},             {"{PM}", half_day},
      {"{Y}", year_plain.View()},     {"{y}", stamp.year},
      {"{N}", month_plain.View()},    {"{NN}", stamp.month},
      {"{n}", month_name},            {"{D}", day_plain.View()},
      {"{DD}", stamp.day},            {"{d}", day_plain.View()},
      {"{dd}", stamp.day},            {"{DW}", weekday_name},
      {"{dw}", weekday_name},
  };

  // Each line is appended and then every replacement runs over the whole text built so
  // far, so a value holding a placeholder brought in by an earlier line is replaced
  // again while a later line is processed.
  std::string result;
  std::string scratch;
  const auto& lines = settings.template_lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    result += lines[i];
    if (result.find('{') != std::string::npos) {
      for (const auto& r : replacements) ReplaceAll(result, r.placeholder, r.value, scratch);
    }
    if (i + 1 < lines.size()) result += separator;
  }
  return result;
}

}  // namespace tembrix
