// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <string>
#include <vector>

#include "cli/program_arguments.h"
#include "core/base/wide_names.h"

namespace tembrix::cli {

// Switches the console to UTF-8 output and returns the arguments of the UTF-16 command line as
// UTF-8, held in static vectors that outlive the call; argv itself comes back when the split fails
// or its count differs.
char** ProgramArguments(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) return argv;
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  for (int i = 0; i < count; ++i) texts.push_back(sys::Utf8Name(wide[i]));
  LocalFree(wide);
  // Pointers are taken only once texts has stopped growing, because a reallocation would move the
  // strings.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

}  // namespace tembrix::cli
