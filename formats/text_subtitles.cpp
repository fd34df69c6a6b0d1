// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/text_subtitles.h"

#include "core/subtitles/stamp_template.h"

namespace tembrix {

std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break) {
  // Expanded with "\n" whatever `line_break` is, so that the loop below can split at a single
  // character.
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
    // The last line has no '\n': the minimum turns npos into the text's size, which also ends the
    // loop.
    const size_t end = std::min(expanded.find('\n', pos), expanded.size());
    const std::string_view line(expanded.data() + pos, end - pos);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      text += "\u00A0";
    } else {
      text += line;
    }
    // Tested after the line is added, so "a\n" gives "a", a break and U+00A0, and an empty text
    // gives one U+00A0.
    if (end == expanded.size()) break;
    text += line_break;
    pos = end + 1;
  }
  return text;
}

}  // namespace tembrix
