// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/text_subtitles.h"

#include <array>

#include "core/subtitles/stamp_template.h"

namespace tembrix {
namespace {

// The bytes that begin a line end or are a NUL; most texts hold none and are taken
// whole. Looked up in a table: a subtitle run asks this of every subtitle's text.
constexpr std::string_view kSpecialBytes("\0\n\v\f\r\x1C\x1D\x1E\xC2\xE2", 10);
constexpr auto kIsSpecial = [] {
  std::array<bool, 256> table{};
  for (const char byte : kSpecialBytes) table[static_cast<unsigned char>(byte)] = true;
  return table;
}();

size_t FirstSpecialByte(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (kIsSpecial[static_cast<unsigned char>(text[at])]) return at;
  }
  return std::string_view::npos;
}

// Whether `text` is lines joined by LF that need nothing of SubtitleText: none empty,
// none with a blank (a line of blanks becomes a no-break space), no other line end, no
// NUL.
bool IsPlainLines(std::string_view text) {
  if (text.empty() || text.front() == '\n' || text.back() == '\n') return false;
  char previous = 0;
  for (const char byte : text) {
    if (byte == ' ' || byte == '\t') return false;
    if (kIsSpecial[static_cast<unsigned char>(byte)] && (byte != '\n' || previous == '\n'))
      return false;
    previous = byte;
  }
  return true;
}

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

std::string WithLineBreaks(std::string&& text, std::string_view line_break) {
  if (FirstSpecialByte(text) == std::string_view::npos) return std::move(text);
  return WithLineBreaks(std::string_view(text), line_break);
}

std::string WithLineBreaks(std::string_view text, std::string_view line_break) {
  size_t at = FirstSpecialByte(text);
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
  std::string expanded = ExpandStampTemplate(stamp, "\n", settings);
  // Most texts have no blank line and no other line end and take the break as it is.
  if (line_break == "\n" && IsPlainLines(expanded)) return expanded;
  std::string text;
  text.reserve(expanded.size() + 8);
  size_t line_start = 0;  // where the line being written starts in `text`
  const auto end_line = [&] {
    if (text.find_first_not_of(" \t", line_start) == std::string::npos) {
      text.resize(line_start);
      text += "\u00A0";
    }
  };
  std::string_view rest(expanded);
  while (true) {
    const size_t at = FirstSpecialByte(rest);
    text += rest.substr(0, at);
    if (at == std::string_view::npos) break;
    if (const size_t end = LineEndAt(rest, at)) {
      end_line();
      text += line_break;
      line_start = text.size();
      rest.remove_prefix(at + end);
    } else {
      if (rest[at] != '\0') text += rest[at];
      rest.remove_prefix(at + 1);
    }
  }
  end_line();
  return text;
}

}  // namespace tembrix
