// SPDX-License-Identifier: GPL-3.0-or-later
// Run on the build machine (glibc) when the program is built for a system without
// iconv: writes the GB18030 tables of text_codec_table.cpp, as glibc's iconv converts
// each code, and checks that the four-byte codes the tables leave to arithmetic (those
// of the planes past the first) decode as glibc has them.
//
//   text_codec_table_maker > text_codec_tables.inc
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

iconv_t g_decoder;
iconv_t g_encoder;

// The code point of the whole sequence, or 0 when glibc refuses it or takes less.
uint32_t Decode(const unsigned char* bytes, size_t size) {
  iconv(g_decoder, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
  size_t in_left = size;
  unsigned char out[16];
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  if (iconv(g_decoder, &in, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return 0;
  }
  return static_cast<uint32_t>(out[0]) << 24 | static_cast<uint32_t>(out[1]) << 16 |
         static_cast<uint32_t>(out[2]) << 8 | out[3];
}

// The GB18030 bytes of a code point, big-endian in one number; 0 when glibc refuses it.
uint32_t Encode(uint32_t code) {
  iconv(g_encoder, nullptr, nullptr, nullptr, nullptr);
  unsigned char in[4] = {static_cast<unsigned char>(code >> 24),
                         static_cast<unsigned char>(code >> 16),
                         static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  char* in_ptr = reinterpret_cast<char*>(in);
  size_t in_left = 4;
  unsigned char out[8];
  char* out_ptr = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  if (iconv(g_encoder, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) return 0;
  uint32_t bytes = 0;
  for (size_t i = 0; i < sizeof out - out_left; ++i) bytes = bytes << 8 | out[i];
  return bytes;
}

[[noreturn]] void Fail(const char* what, uint32_t code) {
  std::fprintf(stderr, "text_codec_table_maker: %s: %#x\n", what, code);
  std::exit(1);
}

uint32_t FourByteIndex(int b1, int b2, int b3, int b4) {
  return static_cast<uint32_t>((((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 +
                               (b4 - 0x30));
}

}  // namespace

int main() {
  g_decoder = iconv_open("UCS-4BE", "GB18030");
  g_encoder = iconv_open("GB18030", "UCS-4BE");
  if (g_decoder == reinterpret_cast<iconv_t>(-1) || g_encoder == reinterpret_cast<iconv_t>(-1)) {
    Fail("no GB18030 in iconv", 0);
  }
  for (const int byte : {0x80, 0xFF}) {
    const unsigned char single = static_cast<unsigned char>(byte);
    if (Decode(&single, 1) != 0) Fail("a single byte decodes", single);
  }
  std::printf("// Made by text_codec_table_maker from glibc's iconv. Do not edit.\n");
  // Two bytes: lead 0x81-0xFE, trail 0x40-0xFE.
  std::printf("constexpr uint32_t kTwoByteCodes[126 * 191] = {\n");
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                      static_cast<unsigned char>(trail)};
      std::printf("%#x,", trail == 0x7F ? 0u : Decode(bytes, 2));
    }
    std::printf("\n");
  }
  std::printf("};\n");
  // Four bytes with lead 0x81-0x84: the rest of the first plane.
  std::printf("constexpr uint32_t kFourByteCodes[4 * 10 * 126 * 10] = {\n");
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
      for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (int b4 = 0x30; b4 <= 0x39; ++b4) {
          const unsigned char bytes[4] = {
              static_cast<unsigned char>(b1), static_cast<unsigned char>(b2),
              static_cast<unsigned char>(b3), static_cast<unsigned char>(b4)};
          const uint32_t code = Decode(bytes, 4);
          if (b1 <= 0x84) {
            std::printf("%#x,", code);
            continue;
          }
          // Past 0x84 the tables' arithmetic: the planes 1-16 from 0x90308130 on, in order.
          const uint32_t index = FourByteIndex(b1, b2, b3, b4);
          const uint32_t first = FourByteIndex(0x90, 0x30, 0x81, 0x30);
          const uint32_t expected =
              index >= first && index - first < 0x100000 ? 0x10000 + (index - first) : 0;
          if (code != expected) Fail("a four-byte code off the arithmetic", index);
        }
        if (b1 <= 0x84) std::printf("\n");
      }
    }
  }
  std::printf("};\n");
  // The first plane's encoding: the bytes of each code point, big-endian; 0 for the few
  // (private use) that glibc has no bytes for.
  std::printf("constexpr uint32_t kEncodings[0x10000] = {\n");
  for (uint32_t code = 0; code < 0x10000; ++code) {
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const uint32_t bytes = code < 0x80 || surrogate ? 0 : Encode(code);
    std::printf("%#x,", bytes);
    if (code % 16 == 15) std::printf("\n");
  }
  std::printf("};\n");
  // Past the first plane the arithmetic, but for the few code points glibc writes with
  // other bytes (the two-byte codes GB18030-2022 gave them).
  std::printf("struct Exception { uint32_t code, bytes; };\n");
  std::printf("constexpr Exception kEncodingExceptions[] = {\n");
  for (uint32_t code = 0x10000; code <= 0x10FFFF; ++code) {
    uint32_t index = FourByteIndex(0x90, 0x30, 0x81, 0x30) + (code - 0x10000);
    const uint32_t b4 = 0x30 + index % 10;
    index /= 10;
    const uint32_t b3 = 0x81 + index % 126;
    index /= 126;
    const uint32_t b2 = 0x30 + index % 10;
    const uint32_t b1 = 0x81 + index / 10;
    const uint32_t bytes = Encode(code);
    if (bytes != (b1 << 24 | b2 << 16 | b3 << 8 | b4)) std::printf("{%#x, %#x},\n", code, bytes);
  }
  std::printf("};\n");
  iconv_close(g_decoder);
  iconv_close(g_encoder);
  return 0;
}
