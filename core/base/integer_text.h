// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between text and integers as the list, template and script code need them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tembrix {

// Strict decimal conversion: an optional "+" or "-", then one or more ASCII digits
// (leading zeros allowed), nothing else, within the signed 32-bit range.
// Anything else raises ConversionError naming the text.
int32_t StrToInt(std::string_view text);

// The same for a word of a file in the local code page (GB18030), as the words of a
// date-time list are: the error quotes the word converted to UTF-8, so that it shows the
// same characters as the file.
int32_t LocalStrToInt(std::string_view local_text);

// The same test without raising: nullopt for text that StrToInt would refuse.
std::optional<int32_t> TryStrToInt(std::string_view text);

// An optional "+" or "-", then decimal digits within the signed 32-bit range, or "$",
// "0x" or "0X" followed by at most 32 bits of hexadecimal digits ("$FFFFFFFF" is -1,
// "$80000008" is the 32-bit pattern 0x80000008). nullopt for anything else.
std::optional<int32_t> TryStrToIntOrHex(std::string_view text);

}  // namespace tembrix
