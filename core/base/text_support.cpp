// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_support.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/text_codec.h"

namespace tembrix {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR takes the LF right after it along, so "a\r\nb" gives "a" and "b" with no empty line
      // between; the bound check keeps a CR in the last byte from reading past the text.
      i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? size_t{2} : size_t{1};
      start = i;
    } else {
      ++i;
    }
  }
  if (start < size) lines.emplace_back(text.substr(start));
  return lines;
}

bool HoldsControlCharacter(std::string_view text) {
  bool c1_byte_pair = false;  // C2 80 to C2 9F: C1 in UTF-8, a Chinese character in GB18030
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Testing single bytes works in both encodings: neither UTF-8 nor GB18030 uses a byte below
    // 0x20 or 0x7F inside a longer character.
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      c1_byte_pair = c1_byte_pair || (next >= 0x80 && next <= 0x9F);
    }
  }
  // The pair counts only once the whole text proves to be UTF-8, so that check is made only when a
  // pair was seen.
  return c1_byte_pair && IsValidUtf8(text);
}

std::string FormatText(const char* format, ...) {
  // The texts formatted here are short: one stack buffer, and the heap only past it.
  char text[256];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string result;
  if (n < 0) {
    va_end(again);
    return result;
  }
  const auto length = static_cast<size_t>(n);
  // The count leaves out the terminator: 255 characters still fit the buffer, 256 take the second
  // pass.
  if (length < sizeof text) {
    result.assign(text, length);
  } else {
    result.resize(length);
    std::vsnprintf(result.data(), length + 1, format, again);
  }
  va_end(again);
  return result;
}

}  // namespace tembrix
