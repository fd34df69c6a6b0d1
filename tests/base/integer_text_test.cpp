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
      {"0", 0},          {"07", 7},         {"00000051", 51},         {"-5", -5},
      {"+12", 12},       {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"000000000000000000012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
  const char* refused[] = {"",   " 1", "1 ", "1a", "0x10", "$10", "-", "+", "1.5",
                           "\t7", "2147483648", "-2147483649", "99999999999999999999", "１"};
  for (const char* text : refused) {
    EXPECT_THAT([&] { StrToInt(text); },
                ThrowsMessage<ConversionError>(StrEq("'" + std::string(text) +
                                                     "' is not a valid integer value")))
        << text;
    EXPECT_FALSE(TryStrToInt(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace tembrix
