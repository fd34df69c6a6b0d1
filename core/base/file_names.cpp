// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_names.h"

namespace tembrix {

// Makes output names out of other names by working on the text alone, without looking at the disk;
// both slashes and the drive colon end a folder on every system. OutputFileName splits a name into
// folder and stem and passes the stem through SafeOutputStem, while ReplaceExtension keeps the
// stem as it stands.
std::string ReplaceExtension(std::string_view file_name, std::string_view extension) {
  const size_t last = file_name.find_last_of(".\\:/");
  std::string result(file_name);
  if (last != std::string_view::npos && file_name[last] == '.') result.resize(last);
  result += extension;
  return result;
}

std::string SafeOutputStem(std::string_view stem) {
  const auto names_no_file = [](char c) { return c == '.' || c == ' ' || c == '\t'; };
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  bool only_dots_and_blanks = true;
  bool separators = false;
  for (const char c : stem) {
    if (!names_no_file(c)) only_dots_and_blanks = false;
    if (separator(c)) separators = true;
  }
  if (stem.empty()) return "_";
  if (!only_dots_and_blanks && !separators) return std::string(stem);
  std::string safe(stem);
  for (char& c : safe) {
    // A separator does not count as a dot or blank, so in "../" only the slash changes, giving
    // ".._".
    if (separator(c) || (only_dots_and_blanks && names_no_file(c))) c = '_';
  }
  return safe;
}

std::string OutputFileName(std::string_view file_name, std::string_view extension) {
  const size_t folder_end = file_name.find_last_of("\\:/") + 1;  // 0 without a folder
  std::string_view stem = file_name.substr(folder_end);
  // The last dot is the one cut at: "...dv" leaves "..", and ".dv" leaves an empty stem.
  if (const size_t dot = stem.rfind('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
  return std::string(file_name.substr(0, folder_end)) + SafeOutputStem(stem) +
         std::string(extension);
}

std::string DequoteFileName(std::string_view name) {
  if (name.empty() || name.front() != '"') return std::string(name);
  std::string result;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] != '"') {
      result += name[i];
    } else if (i + 1 < name.size() && name[i + 1] == '"') {
      result += '"';
      // Skips the second quote of the pair, which would otherwise be taken for the closing one.
      ++i;
    } else {
      break;  // the closing quote
    }
  }
  return result;
}

}  // namespace tembrix
