// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/stamp_template.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>

#include "core/base/calendar.h"
#include "core/base/integer_text.h"
#include "core/subtitles/placeholders.h"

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

// Text of an integer in decimal, no leading zeros; `min_digits` pads with zeros after
// the sign, as printf's "%.*d" does.
class IntegerText {
 public:
  explicit IntegerText(int32_t value, int min_digits = 1) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* first = digits;
    length_ = 0;
    if (*first == '-') text_[length_++] = *first++;
    for (auto n = end - first; n < min_digits; ++n) text_[length_++] = '0';
    while (first != end) text_[length_++] = *first++;
  }
  std::string_view View() const { return {text_, length_}; }

 private:
  char text_[16];
  size_t length_;
};

// Index of the placeholder named by the one or two characters between its braces
// (the second '\0' for a one-character name), or -1.
class PlaceholderIndex {
 public:
  constexpr PlaceholderIndex() : index_{} {
    for (auto& row : index_) {
      for (auto& entry : row) entry = -1;
    }
    for (size_t p = 0; p < kPlaceholderCount; ++p) {
      const std::string_view name = kPlaceholders[p].substr(1, kPlaceholders[p].size() - 2);
      index_[static_cast<size_t>(name[0])][name.size() > 1 ? static_cast<size_t>(name[1]) : 0] =
          static_cast<int8_t>(p);
    }
  }
  constexpr int Of(char first, char second) const {
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    return a < 128 && b < 128 ? index_[a][b] : -1;
  }

 private:
  int8_t index_[128][128];
};
constexpr PlaceholderIndex kPlaceholderIndex;

// The placeholder that starts at text[at], as its index, or -1. No placeholder is a
// prefix of another, so at most one starts at any position.
int PlaceholderAt(std::string_view text, size_t at) {
  if (text[at] != '{' || at + 2 >= text.size()) return -1;
  if (text[at + 2] == '}') return kPlaceholderIndex.Of(text[at + 1], '\0');
  // A '\0' in the text is a character like any other, not the end of a short name.
  if (at + 3 < text.size() && text[at + 3] == '}' && text[at + 2] != '\0') {
    return kPlaceholderIndex.Of(text[at + 1], text[at + 2]);
  }
  return -1;
}

using Values = std::array<std::string_view, kPlaceholderCount>;

// Whether one left-to-right pass that replaces each placeholder of the template by its
// value gives the same text as the replacements in order over the whole result. It
// does when no replacement can make a placeholder that was not there before. Such a
// placeholder would have to overlap an inserted value; with no brace in any value, its
// "{" comes from the template and is followed, within three characters and with no "}"
// between, by the "{" of another placeholder. So: no brace in a value, and no "{" that
// close before another "{" over the lines joined by the separator.
// `names` are the values that come from the settings; all others are integers.
bool OnePassSuffices(const std::vector<std::string>& lines, std::string_view separator,
                     std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    for (char c : name) {
      if (c == '{' || c == '}') return false;
    }
  }
  constexpr int64_t kNone = -8;
  int64_t position = 0;
  int64_t open_brace = kNone;  // the last "{" not yet followed by a "}"
  const auto close_braces = [&](std::string_view text) {
    for (char c : text) {
      if (c == '{') {
        if (position - open_brace <= 3) return true;
        open_brace = position;
      } else if (c == '}') {
        open_brace = kNone;
      }
      ++position;
    }
    return false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (close_braces(lines[i])) return false;
    if (i + 1 < lines.size() && close_braces(separator)) return false;
  }
  return true;
}

// Appends a text with every placeholder replaced by its value. False when the result
// would pass kMaxStampTextBytes.
bool AppendExpanded(std::string_view line, const Values& values, std::string& result) {
  size_t plain = 0;
  for (size_t at = 0; at < line.size(); ++at) {
    const int p = PlaceholderAt(line, at);
    if (p < 0) continue;
    const std::string_view value = values[static_cast<size_t>(p)];
    if (result.size() + (at - plain) + value.size() > kMaxStampTextBytes) return false;
    result.append(line, plain, at - plain);
    result.append(value);
    at += kPlaceholders[static_cast<size_t>(p)].size() - 1;
    plain = at + 1;
  }
  if (result.size() + (line.size() - plain) > kMaxStampTextBytes) return false;
  result.append(line, plain, std::string_view::npos);
  return true;
}

bool HoldsPlaceholder(std::string_view text) {
  for (const std::string_view placeholder : kPlaceholders) {
    if (text.find(placeholder) != std::string_view::npos) return true;
  }
  return false;
}

// Line `index` of a list of lines; an index past either end gives the empty text.
std::string_view LineOrEmpty(const std::vector<std::string>& lines, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(lines.size())) return {};
  return lines[static_cast<size_t>(index)];
}

}  // namespace

Error StampTextTooLong(const StampSettings& settings) {
  std::string culprit;
  const auto check = [&](std::string_view what, std::string_view text) {
    if (culprit.empty() && HoldsPlaceholder(text)) {
      culprit = std::string(what) + " '" + ShownWord(text) + "'";
    }
  };
  check("the AM symbol", settings.am_symbol);
  check("the PM symbol", settings.pm_symbol);
  for (size_t i = 0; i < settings.month_names.size(); ++i) {
    check("month name " + std::to_string(i + 1), settings.month_names[i]);
  }
  for (size_t i = 0; i < settings.weekday_names.size(); ++i) {
    check("weekday name " + std::to_string(i + 1), settings.weekday_names[i]);
  }
  const std::string limit =
      "The subtitle text grows past " + std::to_string(kMaxStampTextBytes) + " bytes";
  if (culprit.empty()) return Error(limit + "; shorten the template, the names or the symbols");
  return Error(limit + ": " + culprit +
               " holds a placeholder, which is replaced again with every template line");
}

std::string ExpandStampTemplate(const RecordTexts& stamp, std::string_view separator,
                                const StampSettings& settings) {
  const int32_t hour = LocalStrToInt(stamp.hour);
  const int32_t minute = LocalStrToInt(stamp.minute);
  const int32_t second = LocalStrToInt(stamp.second);
  const int32_t month = LocalStrToInt(stamp.month);
  const int32_t day = LocalStrToInt(stamp.day);
  const int32_t year2 = LocalStrToInt(stamp.year);

  // 12-hour clock: 13..23 become 1..11; 12 stays 12 and 0 stays 0.
  const int32_t hour12 = hour > 12 ? hour - 12 : hour;
  const std::string_view half_day = hour >= 12 ? settings.pm_symbol : settings.am_symbol;

  // Two-digit years above the last two digits of the end year belong to the start
  // year's century, the others to the end year's.
  const std::string start_year = StartYearText(settings);
  const std::string end_year = EndYearText(settings);
  const int32_t limit = StrToInt(Characters(end_year, 3, 2));
  const int32_t century = StrToInt(Characters(year2 > limit ? start_year : end_year, 1, 2));
  const int32_t full_year = WrappingAdd(year2, WrappingMultiply(100, century));

  // A month outside the list of names shows the month text as stored.
  const std::string_view month_name =
      month >= 1 && static_cast<size_t>(month) <= settings.month_names.size()
          ? std::string_view(settings.month_names[static_cast<size_t>(month - 1)])
          : std::string_view(stamp.month);

  // The weekday name only for a valid date and time; the first-day choice shifts
  // which line of the list a weekday takes.
  std::string_view weekday_name;
  if (IsValid({full_year, month, day, hour12, minute, second})) {
    int64_t position = int64_t{DayOfWeek(full_year, month, day)} - settings.first_day;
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

  // Replaced in this order; later placeholders are also found inside earlier values.
  const Values values = {
      hour_plain.View(),
      stamp.hour,
      hour12_plain.View(),
      hour12_padded.View(),
      minute_plain.View(),
      stamp.minute,
      minute_plain.View(),
      stamp.minute,
      second_plain.View(),
      stamp.second,
      second_plain.View(),
      stamp.second,
      half_day,
      half_day,
      year_plain.View(),
      stamp.year,
      month_plain.View(),
      stamp.month,
      month_name,
      day_plain.View(),
      stamp.day,
      day_plain.View(),
      stamp.day,
      weekday_name,
      weekday_name,
  };

  const auto& lines = settings.template_lines;
  std::string result;
  if (OnePassSuffices(lines, separator, {half_day, month_name, weekday_name})) {
    // A placeholder may also begin on one line or separator and end on the next.
    result.reserve(64);
    bool fits = true;
    if (lines.size() == 1) {
      fits = AppendExpanded(lines[0], values, result);
    } else if (!lines.empty()) {
      std::string joined;
      joined.reserve(64);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += separator;
        joined += lines[i];
      }
      fits = AppendExpanded(joined, values, result);
    }
    if (!fits) throw StampTextTooLong(settings);
    return result;
  }

  // Each line is appended and then every replacement runs over the whole text built so
  // far, so a value holding a placeholder brought in by an earlier line is replaced
  // again while a later line is processed.
  std::string scratch;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (result.size() + lines[i].size() > kMaxStampTextBytes) throw StampTextTooLong(settings);
    result += lines[i];
    for (size_t p = 0; p < kPlaceholderCount; ++p) {
      if (!ReplaceAll(result, kPlaceholders[p], values[p], scratch, kMaxStampTextBytes)) {
        throw StampTextTooLong(settings);
      }
    }
    if (i + 1 < lines.size()) result += separator;
  }
  return result;
}

std::optional<Message> TemplateWarning(const std::vector<std::string>& template_lines) {
  std::vector<Message> problems;
  const auto add = [&](Message problem) {
    for (const Message& known : problems) {
      if (known == problem) return;
    }
    problems.push_back(std::move(problem));
  };
  for (const std::string& line : template_lines) {
    for (size_t at = 0; at < line.size(); ++at) {
      if (line[at] != '{') continue;
      const int placeholder = PlaceholderAt(line, at);
      if (placeholder >= 0) {
        at += kPlaceholders[static_cast<size_t>(placeholder)].size() - 1;
        continue;
      }
      const size_t close = line.find('}', at + 1);
      const size_t next_open = line.find('{', at + 1);
      if (close == std::string::npos) {
        // Braces after it on the line are looked at on their own.
        const size_t end = next_open == std::string::npos ? line.size() : next_open;
        add(Message(MessageId::kUnclosedBrace,
                    {ShownWord(std::string_view(line).substr(at, end - at))}));
      } else if (next_open == std::string::npos || next_open > close) {
        add(Message(MessageId::kUnknownPlaceholder,
                    {ShownWord(std::string_view(line).substr(at, close - at + 1))}));
        at = close;
      }
      // Otherwise another "{" comes first: this one is a brace of the text.
    }
  }
  if (problems.empty()) return std::nullopt;
  const MessageId id =
      problems.size() == 1 ? MessageId::kTemplateHoldsOne : MessageId::kTemplateHoldsMany;
  return Message(id, {MessageArg::List(std::move(problems))});
}

}  // namespace tembrix
