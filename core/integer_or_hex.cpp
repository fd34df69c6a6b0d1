/*
 * Peels a sign and a hexadecimal prefix off the text and reads the digits here; text without that
 * prefix is left to TryStrToInt.
 */
#include "core/integer_or_hex.h"

#include "core/integer_text.h"

namespace tembrix {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> TryStrToIntOrHex(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.starts_with('$')) {
    digits.remove_prefix(1);
  } else if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
  } else {
    // Passes on the untouched text, because digits has already lost its sign.
    return TryStrToInt(text);
  }
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    // Checked after every digit, so the 64-bit value cannot wrap, however long the text.
    if (value > UINT32_MAX) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  // Unsigned negation wraps by definition: "-$1" becomes 0xFFFFFFFF, which is returned as -1.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

}  // namespace tembrix
