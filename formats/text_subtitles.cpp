// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/text_subtitles.h"

#include "core/subtitles/stamp_template.h"

namespace tembrix {

namespace {

// Appends `value` with at least `digits` digits, zero-padded.
void AppendPadded(std::string& text, int64_t value, int digits) {
  char buffer[24];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || n < digits);
  while (n > 0) text += buffer[--n];
}

}  // namespace

std::string ClockText(int64_t units, int64_t units_per_second, int hour_digits, char separator) {
  if (units < 0) units = 0;
  const int64_t fraction = units % units_per_second;
  const int64_t seconds = units / units_per_second;
  const int fraction_digits = units_per_second >= 1000 ? 3 : units_per_second >= 100 ? 2 : 1;
  std::string text;
  text.reserve(16);
  AppendPadded(text, seconds / 3600, hour_digits);
  text += ':';
  AppendPadded(text, seconds / 60 % 60, 2);
  text += ':';
  AppendPadded(text, seconds % 60, 2);
  text += separator;
  AppendPadded(text, fraction, fraction_digits);
  return text;
}

std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break) {
  std::string expanded = ExpandStampTemplate(stamp, "\n", settings);
  // Most texts have no blank line and take the break as it is.
  if (line_break == "\n" && !expanded.empty() && expanded.front() != '\n' &&
      expanded.back() != '\n' && expanded.find("\n\n") == std::string::npos &&
      expanded.find_first_of(" \t\r") == std::string::npos) {
    return expanded;
  }
  std::string text;
  text.reserve(expanded.size() + 8);
  size_t pos = 0;
  while (true) {
    const size_t end = std::min(expanded.find('\n', pos), expanded.size());
    const std::string_view line(expanded.data() + pos, end - pos);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      text += "\u00A0";
    } else {
      text += line;
    }
    if (end == expanded.size()) break;
    text += line_break;
    pos = end + 1;
  }
  return text;
}

}  // namespace tembrix
