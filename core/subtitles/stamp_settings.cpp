// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/stamp_settings.h"

#include <cstdio>

namespace tembrix {

std::string StartYearText(const StampSettings& settings) {
  const int year = settings.start_year;
  if (year >= 0 && year <= 9999) {
    // The usual case, without printf: it is asked for once per subtitle.
    return {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
            static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)};
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d", settings.start_year);
  return text;
}

std::string EndYearText(const StampSettings& settings) {
  return std::to_string(settings.start_year + 99);
}

}  // namespace tembrix
