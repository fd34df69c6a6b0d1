// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names inside Tembrix are UTF-8. A std::filesystem::path made from a narrow string
// takes it in the system's narrow code page (on Windows an ANSI code page, not UTF-8),
// so paths are made from names through this: the same bytes on Linux, the UTF-16 of the
// name on Windows. (path::string() gives UTF-8 back on both.)

#include <filesystem>
#include <string>
#include <string_view>

namespace tembrix {

inline std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace tembrix
