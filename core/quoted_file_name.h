#pragma once
// File names typed with enclosing double quotes, as a shell or a file manager may paste them.

#include <string>
#include <string_view>

namespace tembrix {

// A name that begins with a double quote is taken up to its closing quote, a doubled
// quote inside standing for one ("a""b" gives a"b; a missing closing quote takes the
// rest). Any other name is returned unchanged.
std::string DequoteFileName(std::string_view name);

}  // namespace tembrix
