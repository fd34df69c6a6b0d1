// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers over UTF-8 and byte texts that several modules share: lines, words split at
// spaces, UTF-8 character boundaries, printf into a string.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix {

// Splits text into lines at CR LF, a lone CR or a lone LF. A break at the very end adds
// no empty line; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// The next word of `text` from `pos` on, moving `pos` past it: words are runs of
// characters other than the space; only the space separates (a tab is part of a word).
// Past the last word it gives the empty text.
inline std::string_view NextSpaceWord(std::string_view text, size_t& pos) {
  const size_t size = text.size();
  while (pos < size && text[pos] == ' ') ++pos;
  const size_t first = pos;
  while (pos < size && text[pos] != ' ') ++pos;
  return text.substr(first, pos - first);
}

// A byte that continues a UTF-8 character (10xxxxxx) rather than starting one.
inline bool IsUtf8ContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether the text holds a control character: C0 (line ends and tabs among them), DEL or
// C1 (U+0080 to U+009F). Bytes that are not UTF-8 count as the local code page's,
// which has no C1.
bool HoldsControlCharacter(std::string_view text);

// printf into a std::string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tembrix
