// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_support.h"

#include <cstdarg>
#include <cstdio>

namespace tembrix {

// Splits text into lines and formats printf arguments into a string; the two functions share no
// state, and each returns text of its own.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break: "a\r\n\nb" gives "a", "" and "b".
      i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? size_t{2} : size_t{1};
      start = i;
    } else {
      ++i;
    }
  }
  if (start < size) lines.emplace_back(text.substr(start));
  return lines;
}

std::string FormatText(const char* format, ...) {
  // The texts formatted here are short: one stack buffer, and the heap only past it.
  char text[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up `args`, so a second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string result;
  if (n < 0) {
    va_end(again);
    return result;
  }
  const auto length = static_cast<size_t>(n);
  // n leaves out the terminating null: 255 characters still fit the buffer, 256 go to the heap.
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
