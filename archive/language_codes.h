// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The languages a date track may be tagged with: the codes of ISO 639-2, as Matroska's
// Language element and the MP4 track header take them. Both forms of the twenty codes
// that have two are taken (the bibliographic "ger", "chi", "fre" and the terminology
// "deu", "zho", "fra"), as are the special codes (und, mul, mis, zxx) and the local-use
// codes qaa to qtz; the table comes from Debian's iso-codes, built into the program.

#include <optional>
#include <string>
#include <string_view>

#include "core/base/message.h"

namespace tembrix::archive {

// True for a code of ISO 639-2: three lowercase letters of the table.
bool IsIso6392Code(std::string_view code);

// "'X' is not an ISO 639-2 language code: ..." for a code that is not one (none when it
// is).
std::optional<Message> LanguageCodeFault(std::string_view code);

}  // namespace tembrix::archive
