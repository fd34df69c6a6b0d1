#pragma once
// Integers as preset files and font parameter strings hold them: decimal, or hexadecimal
// after a leading "$" or "0x".

#include <cstdint>
#include <optional>
#include <string_view>

namespace tembrix {

// An optional "+" or "-", then decimal digits within the signed 32-bit range, or "$",
// "0x" or "0X" followed by at most 32 bits of hexadecimal digits ("$FFFFFFFF" is -1,
// "$80000008" is the 32-bit pattern 0x80000008). nullopt for anything else.
std::optional<int32_t> TryStrToIntOrHex(std::string_view text);

}  // namespace tembrix
