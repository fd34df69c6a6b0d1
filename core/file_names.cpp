/*
 * Replaces everything from the last dot, unless a path separator follows it: "a.b/c" with ".txt"
 * gives "a.b/c.txt".
 */
#include "core/file_names.h"

namespace tembrix {

std::string ReplaceExtension(std::string_view file_name, std::string_view extension) {
  const size_t last = file_name.find_last_of(".\\:/");
  std::string result(file_name);
  if (last != std::string_view::npos && file_name[last] == '.') result.resize(last);
  result += extension;
  return result;
}

}  // namespace tembrix
