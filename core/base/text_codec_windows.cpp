// SPDX-License-Identifier: GPL-3.0-or-later
// GB18030 through the tables made from glibc's iconv (text_codec_table.cpp): Windows'
// code page 54936 is not the same in every version, nor under Wine.
#include "core/base/text_codec_tables.h"

namespace tembrix {

std::string Gb18030FromUtf8(std::string_view utf8) { return table_codec::Gb18030FromUtf8(utf8); }

std::string Utf8FromGb18030(std::string_view local) { return table_codec::Utf8FromGb18030(local); }

}  // namespace tembrix
