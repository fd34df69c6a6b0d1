#include "core/subtitles/text_subtitles.h"

#include <cstdio>

#include "core/subtitles/stamp_template.h"

namespace tembrix {

std::string ClockText(int64_t units, int64_t units_per_second, int hour_digits,
                      char separator) {
  if (units < 0) units = 0;
  const int64_t fraction = units % units_per_second;
  const int64_t seconds = units / units_per_second;
  const int fraction_digits = units_per_second >= 1000 ? 3 : units_per_second >= 100 ? 2 : 1;
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld:%02lld:%02lld%c%0*lld", hour_digits,
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60), separator, fraction_digits,
                static_cast<long long>(fraction));
  return text;
}

std::string SubtitleText(const TsDateTimeStamp& stamp, const StampSettings& settings,
                         std::string_view line_break) {
  const std::string expanded = ExpandStampTemplate(stamp, "\n", settings);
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
