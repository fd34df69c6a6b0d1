// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/integer_text.h"

#include "core/base/errors.h"
#include "core/base/text_codec.h"

namespace tembrix {

// Turns text into 32-bit integers, decimal or hexadecimal, and refuses a value out of range
// instead of clipping it. TryStrToInt holds the decimal rules; StrToInt and LocalStrToInt only
// turn its nullopt into a ConversionError, and TryStrToIntOrHex falls back on it when the text has
// no hexadecimal prefix.
std::optional<int32_t> TryStrToInt(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size()) return std::nullopt;
  if (text.size() - pos <= 9) {
    // Nine digits or fewer cannot overflow: the common case, kept short.
    int32_t value = 0;
    for (; pos < text.size(); ++pos) {
      // A character below '0' wraps to a huge unsigned number, so the one comparison refuses it as
      // well.
      const unsigned digit = static_cast<unsigned char>(text[pos]) - unsigned{'0'};
      if (digit > 9) return std::nullopt;
      value = value * 10 + static_cast<int32_t>(digit);
    }
    return negative ? -value : value;
  }
  int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // One more than INT32_MAX is let through so that "-2147483648" passes; the check after the
    // sign refuses it without the minus. Leaving at once also keeps int64_t from overflowing on a
    // long run of digits.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t StrToInt(std::string_view text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw ConversionError(text);
}

int32_t LocalStrToInt(std::string_view local_text) {
  if (auto value = TryStrToInt(local_text)) return *value;
  throw ConversionError(LocalToUtf8(local_text));
}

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
    // Passes on the whole text, since TryStrToInt reads the sign itself.
    return TryStrToInt(text);
  }
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > UINT32_MAX) return std::nullopt;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  // Negated as unsigned, where wrapping is defined: "-$1" becomes 0xFFFFFFFF, that is -1, and
  // "-$FFFFFFFF" becomes 1.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

}  // namespace tembrix
