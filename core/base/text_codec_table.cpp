// SPDX-License-Identifier: GPL-3.0-or-later
// GB18030 through tables made from glibc's iconv when the program is built
// (text_codec_table_maker.cpp), for systems without glibc: the bytes come out as the
// Linux build writes and reads them, whatever the system's own code pages do. A byte
// that cannot be converted is skipped with the replacement written for it, as
// text_codec_posix.cpp does after each refusal of iconv.
#include <cstdint>
#include <string>

#include "core/base/text_codec_tables.h"

namespace tembrix {
namespace {

#include "core/base/text_codec_tables.inc"  // generated

constexpr uint32_t kFirstSupplementaryIndex = (((0x90 - 0x81) * 10) * 126) * 10;

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code point of the GB18030 sequence at `at` and its length; 0 when it is not one.
uint32_t DecodeAt(std::string_view in, size_t at, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[at + i]); };
  const unsigned char lead = byte(0);
  if (lead == 0x80 || lead == 0xFF || at + 1 >= in.size()) return 0;
  const unsigned char second = byte(1);
  if (second >= 0x30 && second <= 0x39) {
    if (at + 3 >= in.size()) return 0;
    const unsigned char third = byte(2), fourth = byte(3);
    if (third < 0x81 || third > 0xFE || fourth < 0x30 || fourth > 0x39) return 0;
    const uint32_t index =
        ((static_cast<uint32_t>(lead - 0x81) * 10 + (second - 0x30)) * 126 + (third - 0x81)) * 10 +
        (fourth - 0x30);
    uint32_t code = 0;
    if (index < sizeof kFourByteCodes / sizeof kFourByteCodes[0]) {
      code = kFourByteCodes[index];
    } else if (index >= kFirstSupplementaryIndex && index - kFirstSupplementaryIndex < 0x100000) {
      code = 0x10000 + (index - kFirstSupplementaryIndex);
    }
    length = 4;
    return code;
  }
  if (second < 0x40 || second > 0xFE || second == 0x7F) return 0;
  length = 2;
  return kTwoByteCodes[(lead - 0x81) * 191 + (second - 0x40)];
}

// The code point of the UTF-8 sequence at `at` and its length; 0 when it is not one
// (overlong, a surrogate, past U+10FFFF, cut short).
uint32_t DecodeUtf8At(std::string_view in, size_t at, size_t& length) {
  const unsigned char c = static_cast<unsigned char>(in[at]);
  size_t extra;
  uint32_t code;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (at + extra >= in.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(in[at + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    code = (code << 6) | (cc & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = extra + 1;
  return code;
}

uint32_t EncodingOf(uint32_t code) {
  if (code < 0x10000) return kEncodings[code];
  for (const Exception& exception : kEncodingExceptions) {
    if (exception.code == code) return exception.bytes;
  }
  uint32_t index = kFirstSupplementaryIndex + (code - 0x10000);
  const uint32_t b4 = 0x30 + index % 10;
  index /= 10;
  const uint32_t b3 = 0x81 + index % 126;
  index /= 126;
  const uint32_t b2 = 0x30 + index % 10;
  const uint32_t b1 = 0x81 + index / 10;
  return b1 << 24 | b2 << 16 | b3 << 8 | b4;
}

}  // namespace

namespace table_codec {

std::string Gb18030FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 16);
  size_t at = 0;
  while (at < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    size_t length = 1;
    const uint32_t code = DecodeUtf8At(utf8, at, length);
    const uint32_t bytes = code != 0 ? EncodingOf(code) : 0;
    if (bytes == 0) {
      out += '?';
      ++at;
      continue;
    }
    if (bytes > 0xFFFF) {
      out += static_cast<char>(bytes >> 24);
      out += static_cast<char>((bytes >> 16) & 0xFF);
    }
    out += static_cast<char>((bytes >> 8) & 0xFF);
    out += static_cast<char>(bytes & 0xFF);
    at += length;
  }
  return out;
}

std::string Utf8FromGb18030(std::string_view local) {
  std::string out;
  out.reserve(local.size() * 3 / 2 + 16);
  size_t at = 0;
  while (at < local.size()) {
    const unsigned char c = static_cast<unsigned char>(local[at]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    size_t length = 1;
    const uint32_t code = DecodeAt(local, at, length);
    if (code == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    AppendUtf8(out, code);
    at += length;
  }
  return out;
}

}  // namespace table_codec
}  // namespace tembrix
