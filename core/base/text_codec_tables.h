// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converters behind text_codec.h, for text that is not all ASCII, with one rule for
// bytes that cannot be converted: each is skipped and the replacement written for it.
// text_codec_posix.cpp converts with glibc's iconv, text_codec_windows.cpp with the
// tables of text_codec_table.cpp, made from glibc's iconv when the program is built, so
// that both systems write and read the same bytes.

#include <string>
#include <string_view>

namespace tembrix {

std::string Gb18030FromUtf8(std::string_view utf8);
std::string Utf8FromGb18030(std::string_view local);

namespace table_codec {
std::string Gb18030FromUtf8(std::string_view utf8);
std::string Utf8FromGb18030(std::string_view local);
}  // namespace table_codec

}  // namespace tembrix
