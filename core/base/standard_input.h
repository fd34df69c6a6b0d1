// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "-" as an input file stands for standard input, as an output file for standard output,
// as with GNU tools.

#include <string>

namespace tembrix {

inline bool IsStandardInput(const std::string& input) { return input == "-"; }

// The name to open for an input: /dev/stdin for "-", the name itself otherwise.
inline std::string InputPath(const std::string& input) {
  return IsStandardInput(input) ? "/dev/stdin" : input;
}

// The name to write an output to: /dev/stdout for "-" (written in place, never
// renamed), the name itself otherwise.
inline std::string OutputPath(const std::string& output) {
  return output == "-" ? "/dev/stdout" : output;
}

// The name output files are named after: "stdin" for "-", the input otherwise.
inline std::string OutputBaseName(const std::string& input) {
  return IsStandardInput(input) ? "stdin" : input;
}

}  // namespace tembrix
