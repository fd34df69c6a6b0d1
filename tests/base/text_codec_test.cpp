// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_codec.h"

#include <gtest/gtest.h>

namespace tembrix {
namespace {

TEST(TextCodec, WritesChineseAsGbkBytesAndReadsThemBack) {
  // 六月 is D6 C1 D4 C2 in GBK; GB18030 keeps every GBK sequence.
  EXPECT_EQ(Utf8ToLocal("六月"), "\xC1\xF9\xD4\xC2");
  EXPECT_EQ(Utf8ToLocal("星期日"), "\xD0\xC7\xC6\xDA\xC8\xD5");
  EXPECT_EQ(LocalToUtf8("\xC1\xF9\xD4\xC2"), "六月");
  EXPECT_EQ(Utf8ToLocal("{HH}:{MM} AM|x"), "{HH}:{MM} AM|x");
}

TEST(TextCodec, RoundTripsCharactersOutsideGbk) {
  const std::string text = "€ 𠀀 é";  // GB18030 four-byte sequences
  EXPECT_EQ(LocalToUtf8(Utf8ToLocal(text)), text);
}

TEST(TextCodec, ReplacesInvalidInputInsteadOfFailing) {
  EXPECT_EQ(Utf8ToLocal("a\xFF"
                        "b"),
            "a?b");
  EXPECT_EQ(LocalToUtf8("a\xFF"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(IsValidUtf8, TellsValidFromInvalid) {
  EXPECT_TRUE(IsValidUtf8("六月 abc"));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8("\xC1\xF9"));      // GBK bytes
  EXPECT_FALSE(IsValidUtf8("\xE5\x85"));      // cut short at the end
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
}

}  // namespace
}  // namespace tembrix
