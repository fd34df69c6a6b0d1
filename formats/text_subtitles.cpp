// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/text_subtitles.h"

#include "core/subtitles/stamp_template.h"

namespace tembrix {
namespace {

// The bytes that begin a line end or a NUL; most texts hold none and are taken whole.
constexpr std::string_view kSpecialBytes("\0\n\v\f\r\x1C\x1D\x1E\xC2\xE2", 10);

}  // namespace

size_t LineEndAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  switch (byte(at)) {
    case '\r':
      return byte(at + 1) == '\n' ? 2 : 1;
    case '\n':
    case '\v':
    case '\f':
    case 0x1C:
    case 0x1D:
    case 0x1E:
      return 1;
    case 0xC2:
      return byte(at + 1) == 0x85 ? 2 : 0;
    case 0xE2:
      return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
    default:
      return 0;
  }
}

std::string WithLineBreaks(std::string_view text, std::string_view line_break) {
  size_t at = text.find_first_of(kSpecialBytes);
  if (at == std::string_view::npos) return std::string(text);
  std::string written(text.substr(0, at));
  while (at < text.size()) {
    if (const size_t end = LineEndAt(text, at)) {
      written += line_break;
      at += end;
    } else {
      if (text[at] != '\0') written += text[at];
      ++at;
    }
  }
  return written;
}

std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break) {
  const std::string expanded = ExpandStampTemplate(stamp, "\n", settings);
  // Most texts have no blank line and no other line end and take the break as it is.
  if (line_break == "\n" && !expanded.empty() && expanded.front() != '\n' &&
      expanded.back() != '\n' && expanded.find("\n\n") == std::string::npos &&
      expanded.find_first_of(" \t") == std::string::npos &&
      expanded.find_first_of(kSpecialBytes.substr(2)) == std::string::npos &&
      expanded.find('\0') == std::string::npos) {
    return expanded;
  }
  std::string text;
  text.reserve(expanded.size() + 8);
  std::string line;
  const auto end_line = [&] {
    if (line.find_first_not_of(" \t") == std::string::npos) {
      text += "\u00A0";
    } else {
      text += line;
    }
    line.clear();
  };
  for (size_t at = 0; at < expanded.size();) {
    if (const size_t end = LineEndAt(expanded, at)) {
      end_line();
      text += line_break;
      at += end;
    } else {
      if (expanded[at] != '\0') line += expanded[at];
      ++at;
    }
  }
  end_line();
  return text;
}

}  // namespace tembrix
