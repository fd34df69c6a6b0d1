// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cerrno>

#include "core/base/wide_names.h"

namespace tembrix::sys {

std::wstring WideText(const std::string& utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return std::wstring();
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::wstring WideName(const char* utf8) {
  std::wstring wide = WideText(utf8 != nullptr ? std::string(utf8) : std::string());
  // MAX_PATH is 260, so names of up to 247 characters pass unchanged, as do those already in the
  // long form, which would otherwise get the prefix twice.
  if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\")) return wide;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  // Without a buffer the call returns the size needed including the terminator; the second call
  // returns the length without it, hence the resize.
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  full.resize(written);
  // A network name swaps its two leading backslashes for the UNC prefix: \\server\share becomes
  // \\?\UNC\server\share.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string Utf8Name(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // With -1 as length the count includes the terminator: 1 means an empty name, 0 a failed
  // conversion, and both give empty text.
  if (length <= 1) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  // Drops the terminator the call wrote into the string.
  utf8.resize(static_cast<size_t>(length - 1));
  return utf8;
}

int ErrnoOf(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

}  // namespace tembrix::sys
