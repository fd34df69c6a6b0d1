// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tembrix {
namespace {

TEST(SplitLines, BreaksAtCrLfLoneCrAndLoneLf) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"00000001 03 12 25 14 30 05\r\n00000250", {"00000001 03 12 25 14 30 05", "00000250"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},  // a break at the very end adds no line
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"\r\n00000000", {"", "00000000"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(NextSpaceWord, WalksTheWordsOfALineAndEndsWithEmptyText) {
  const std::string_view line = "  00000026   03 12\t25  ";
  size_t pos = 0;
  EXPECT_EQ(NextSpaceWord(line, pos), "00000026");
  EXPECT_EQ(NextSpaceWord(line, pos), "03");
  EXPECT_EQ(NextSpaceWord(line, pos), "12\t25");  // a tab is part of a word
  EXPECT_EQ(NextSpaceWord(line, pos), "");
  EXPECT_EQ(pos, line.size());
  EXPECT_EQ(NextSpaceWord(line, pos), "");  // and stays there
}

TEST(IsUtf8ContinuationByte, TellsContinuationBytesFromCharacterStarts) {
  const std::string text = "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80";  // a, é, 一, 😀
  std::string kinds;
  for (const char c : text) kinds += IsUtf8ContinuationByte(c) ? 'c' : 's';
  EXPECT_EQ(kinds, "sscsccsccc");
}

TEST(FormatText, FormatsShortAndLongTexts) {
  EXPECT_EQ(FormatText("%.2d:%.2d:%.2d", 1, 2, 3), "01:02:03");
  EXPECT_EQ(FormatText("Pixel_Area (%d %lld)", 2, -1LL), "Pixel_Area (2 -1)");
  // Longer than the stack buffer: the whole text, not a cut.
  const std::string long_word(300, 'x');
  EXPECT_EQ(FormatText("<%s>", long_word.c_str()), "<" + long_word + ">");
  EXPECT_EQ(FormatText("%s", ""), "");
}

}  // namespace
}  // namespace tembrix
