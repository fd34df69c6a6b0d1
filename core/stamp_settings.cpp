/*
 * Formats the first and last year of a hundred-year span: start year 1993 gives "1993" and "2092".
 */
#include "core/stamp_settings.h"

#include <cstdio>

namespace tembrix {

std::string StartYearText(const StampSettings& settings) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", settings.start_year);
  return text;
}

std::string EndYearText(const StampSettings& settings) {
  return std::to_string(settings.start_year + 99);
}

}  // namespace tembrix
