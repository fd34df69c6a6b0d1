// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <string>
#include <vector>

#include "cli/program_setup.h"
#include "core/base/wide_names.h"
#include "pictures/gui_fonts.h"

namespace tembrix::cli {

char** SetUpProgram(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  // Pictures are drawn on worker threads. Made on one (the first to draw), Qt Gui's
  // application object would belong to a thread that ends first, and with mingw-w64's
  // thread-local storage Qt's data of that thread is freed before Qt's own cleanup at
  // its end, which then crashes. Made here, it belongs to the thread that ends last.
  EnsureGuiApplication();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) return argv;
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  for (int i = 0; i < count; ++i) texts.push_back(sys::Utf8Name(wide[i]));
  LocalFree(wide);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

}  // namespace tembrix::cli
