/*
 * Strips the enclosing quotes in one left-to-right pass; text after the closing quote is dropped,
 * so "a"b gives a.
 */
#include "core/quoted_file_name.h"

namespace tembrix {

std::string DequoteFileName(std::string_view name) {
  if (name.empty() || name.front() != '"') return std::string(name);
  std::string result;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] != '"') {
      result += name[i];
    } else if (i + 1 < name.size() && name[i + 1] == '"') {
      result += '"';
      // Steps over the second quote of the pair, which would otherwise count as the closing one.
      ++i;
    } else {
      break;  // the closing quote
    }
  }
  return result;
}

}  // namespace tembrix
