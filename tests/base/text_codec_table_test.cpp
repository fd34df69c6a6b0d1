// SPDX-License-Identifier: GPL-3.0-or-later
// The GB18030 tables of the Windows build against glibc's iconv, which the Linux build
// converts with: the same bytes for every code, and for damaged text the same
// replacements.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/base/text_codec_tables.h"

namespace tembrix {
namespace {

std::string Utf8Of(uint32_t code) {
  std::string out;
  if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code & 0x3F));
  return out;
}

TEST(TextCodecTable, WritesEveryCodePointAsIconvDoes) {
  for (uint32_t code = 0x80; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string text = "a" + Utf8Of(code) + "b";
    ASSERT_EQ(table_codec::Gb18030FromUtf8(text), Gb18030FromUtf8(text)) << std::hex << code;
  }
}

TEST(TextCodecTable, ReadsEveryTwoAndFourByteCodeAsIconvDoes) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int second = 0x00; second <= 0xFF; ++second) {
      std::string text = {'a', static_cast<char>(lead), static_cast<char>(second)};
      ASSERT_EQ(table_codec::Utf8FromGb18030(text), Utf8FromGb18030(text)) << lead << ' ' << second;
      if (second < 0x30 || second > 0x39) continue;
      for (int third = 0x80; third <= 0xFF; ++third) {
        for (const int fourth : {0x2F, 0x30, 0x35, 0x39, 0x3A}) {
          const std::string four = text + static_cast<char>(third) + static_cast<char>(fourth);
          ASSERT_EQ(table_codec::Utf8FromGb18030(four), Utf8FromGb18030(four))
              << lead << ' ' << second << ' ' << third << ' ' << fourth;
        }
      }
    }
  }
}

// Damaged text both ways: cut sequences, stray bytes, GB18030 read as UTF-8 and back.
TEST(TextCodecTable, ReplacesWhatCannotBeConvertedAsIconvDoes) {
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const int size = length(random);
    for (int i = 0; i < size; ++i) {
      const int k = kind(random);
      // Bytes from the ranges the codes are made of, more often than by chance.
      const int value = k == 0   ? 0x30 + byte(random) % 10
                        : k == 1 ? 0x80 + byte(random) % 0x80
                                 : byte(random);
      text += static_cast<char>(value);
    }
    ASSERT_EQ(table_codec::Utf8FromGb18030(text), Utf8FromGb18030(text))
        << ::testing::PrintToString(text);
    ASSERT_EQ(table_codec::Gb18030FromUtf8(text), Gb18030FromUtf8(text))
        << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace tembrix
