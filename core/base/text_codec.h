// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text inside Tembrix is UTF-8. Files are written and read in the Chinese code page,
// GB18030, a superset of GBK: every GBK byte sequence stays the same, ASCII stays ASCII.

#include <string>
#include <string_view>

namespace tembrix {

// UTF-8 to GB18030. Bytes that are not valid UTF-8 are written as "?".
std::string Utf8ToLocal(std::string_view utf8);

// GB18030 to UTF-8. Byte sequences that are not valid GB18030 become U+FFFD.
std::string LocalToUtf8(std::string_view local);

// True when the text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace tembrix
