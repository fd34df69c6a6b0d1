// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows only (the edge of system_files_windows.cpp and the other Windows files): file
// names from UTF-8 to the UTF-16 the wide-character calls take, and back.

#include <string>

namespace tembrix::sys {

// A name past MAX_PATH gets its full "\\?\" form, which the system takes up to 32,767
// characters long (its '/' become '\', as that form needs).
std::wstring WideName(const char* utf8);
std::wstring WideText(const std::string& utf8);
std::string Utf8Name(const wchar_t* wide);
// errno's value for a GetLastError() code.
int ErrnoOf(unsigned long error);

}  // namespace tembrix::sys
