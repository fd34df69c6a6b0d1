// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_names.h"

namespace tembrix {

// Edits names purely as text, without looking at the disk: one search finds the last dot or
// separator, whichever comes later, and one scan undoes quoting.
std::string ReplaceExtension(std::string_view file_name, std::string_view extension) {
  const size_t last = file_name.find_last_of(".\\:/");
  std::string result(file_name);
  if (last != std::string_view::npos && file_name[last] == '.') result.resize(last);
  result += extension;
  return result;
}

std::string DequoteFileName(std::string_view name) {
  if (name.empty() || name.front() != '"') return std::string(name);
  std::string result;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] != '"') {
      result += name[i];
    } else if (i + 1 < name.size() && name[i + 1] == '"') {
      result += '"';
      ++i;
    } else {
      // Text after the closing quote is dropped: "a"b gives a.
      break;  // the closing quote
    }
  }
  return result;
}

}  // namespace tembrix
