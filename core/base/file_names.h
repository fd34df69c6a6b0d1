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

// A name typed with enclosing double quotes, as a shell or a file manager may paste it.
// A name that begins with a double quote is taken up to its closing quote, a doubled
// quote inside standing for one ("a""b" gives a"b; a missing closing quote takes the
// rest). Any other name is returned unchanged.
std::string DequoteFileName(std::string_view name);

}  // namespace tembrix
