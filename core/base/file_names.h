// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name helpers shared by every place that proposes a name.

#include <string>
#include <string_view>

namespace tembrix {

// Replaces the extension of a file name, or appends one. The extension starts at the
// last "." that comes after every folder separator ("\\", "/") and drive colon (":");
// a name without one gets the extension appended:
//   C:\video\tape1.dvdt -> C:\video\tape1.sub,  /a.b/tape -> /a.b/tape.sub
// `extension` includes its dot (".sub").
std::string ReplaceExtension(std::string_view file_name, std::string_view extension);

// The stem an output is named after, made from the stem of another file's name (what
// ReplaceExtension keeps of its last component): the stem itself, unless it names no
// file of its own in the folder or another folder ("", ".", "..", only dots and blanks,
// a folder separator "/" or "\\"): an empty stem is "_", each dot and blank of a stem
// of only dots and blanks is "_", and so is each separator:
//   tape -> tape,  .. (of "...dv") -> __,  "" (of ".dv") -> _,  a/b -> a_b,  ../x -> .._x
std::string SafeOutputStem(std::string_view stem);

// ReplaceExtension with the stem made safe by SafeOutputStem: the name of an output made
// from `file_name` that stays in the folder of `file_name` whatever that name is.
//   /d/tape.dv -> /d/tape.srt,  /d/...dv -> /d/__.srt,  /d/..dv with "" -> /d/_
std::string OutputFileName(std::string_view file_name, std::string_view extension);

// A name typed with enclosing double quotes, as a shell or a file manager may paste it.
// A name that begins with a double quote is taken up to its closing quote, a doubled
// quote inside standing for one ("a""b" gives a"b; a missing closing quote takes the
// rest). Any other name is returned unchanged.
std::string DequoteFileName(std::string_view name);

}  // namespace tembrix
