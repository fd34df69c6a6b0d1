// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_codec.h"

#include <cstdint>

#include "core/base/text_codec_tables.h"
#include "core/base/text_support.h"

namespace tembrix {
namespace {

// Bytes below 0x80 mean the same in UTF-8 and GB18030, so such text, empty text included, needs no
// conversion in either direction.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string Utf8ToLocal(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Gb18030FromUtf8(utf8);
}

std::string LocalToUtf8(std::string_view local) {
  if (IsAscii(local)) return std::string(local);
  return Utf8FromGb18030(local);
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the last byte needed. "E4 B8" at the end of the text has extra = 2
    // and 0 + 2 >= 2, so it is refused before any read past the end.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if (!IsUtf8ContinuationByte(text[i + k])) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past U+10FFFF. "C0 AF" decodes to 0x2F, below
    // the 0x80 that two bytes must reach.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tembrix
