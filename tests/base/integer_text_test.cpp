// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/integer_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/errors.h"

namespace tembrix {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct Accepted {
  const char* text;
  int32_t value;
};

TEST(StrToInt, AcceptsDecimalWithLeadingZerosAndSign) {
  const Accepted cases[] = {
      {"0", 0},
      {"07", 7},
      {"00000051", 51},
      {"-5", -5},
      {"+12", 12},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
  const char* refused[] = {"",  " 1", "1 ",  "1a",         "0x10",        "$10",
                           "-", "+",  "1.5", "2147483648", "-2147483649", "99999999999999999999",
                           "１"};
  for (const char* text : refused) {
    EXPECT_THAT([&] { StrToInt(text); },
                ThrowsMessage<ConversionError>(
                    StrEq("'" + std::string(text) + "' is not a valid integer value")))
        << text;
    EXPECT_FALSE(TryStrToInt(text).has_value()) << text;
  }
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A word of a crafted list can be megabytes long or hold escape sequences: the message
// shows a short, harmless form of it.
TEST(StrToInt, MessageCutsLongWordsAndEscapesControlCharacters) {
  const std::string sixty_four(64, '7');
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"\t7", "\\x097"},
      {"\x1B]0;pwned\x07\x1B[2J", "\\x1B]0;pwned\\x07\\x1B[2J"},
      {"1\x7F\r\n", "1\\x7F\\x0D\\x0A"},
      {"\xC2\x9B"
       "31m",
       "\\u009B31m"},  // the C1 control CSI in UTF-8
      {sixty_four, sixty_four},
      {sixty_four + "x", sixty_four + "..."},
      {std::string(10 << 20, 'x'), std::string(64, 'x') + "..."},
      // Cut between characters: 一 is three bytes, and the 21st after "00" ends at byte 65.
      {"00" + Repeat("一", 21), "00" + Repeat("一", 20) + "..."},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(
        [&] { StrToInt(c.text); },
        ThrowsMessage<ConversionError>(StrEq("'" + c.shown + "' is not a valid integer value")))
        << c.shown;
  }
}

}  // namespace
}  // namespace tembrix
