// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "-" as an input file stands for standard input, as with GNU tools.

#include <string>

namespace tembrix::cli {

inline bool IsStandardInput(const std::string& input) { return input == "-"; }

// The name to open for an input: /dev/stdin for "-", the name itself otherwise.
inline std::string InputPath(const std::string& input) {
  return IsStandardInput(input) ? "/dev/stdin" : input;
}

// The name output files are named after: "stdin" for "-", the input otherwise.
inline std::string OutputBaseName(const std::string& input) {
  return IsStandardInput(input) ? "stdin" : input;
}

}  // namespace tembrix::cli
