// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors carry the message the user reads. Commands raise them; the window and the
// command line show what() as it stands.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tembrix {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A word of a file (a list, a preset) as an error message shows it: cut after
// kShownWordBytes bytes, between two UTF-8 characters, with "..." after it when cut, and
// control characters (C0, DEL, C1) written as \xNN or \u00NN, so that a crafted file can
// neither flood the message nor send escape sequences to the terminal.
inline constexpr size_t kShownWordBytes = 64;
std::string ShownWord(std::string_view word);

// A text that should hold an integer does not: "'%s' is not a valid integer value", the
// text as ShownWord shows it.
class ConversionError : public Error {
 public:
  explicit ConversionError(std::string_view text);
};

// A file that cannot be opened, created or written.
class FileError : public Error {
 public:
  using Error::Error;
};

// The user cancelled a command: not an error, nothing is shown.
class Cancelled {};

FileError CannotOpenFile(std::string_view file_name);    // "Cannot open file %s"
FileError CannotCreateFile(std::string_view file_name);  // "Cannot create file %s"
FileError UnableToWrite(std::string_view file_name);     // "Unable to write to %s"
Error InvalidFileName(std::string_view file_name);       // "Invalid file name - %s"

}  // namespace tembrix
