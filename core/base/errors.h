// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors carry the message the user reads, as what it is (an id and its arguments,
// core/base/message.h). Commands raise them; the command line prints what(), the
// message in English; the window shows message() in the user's language.

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/message.h"

namespace tembrix {

class Error : public std::runtime_error {
 public:
  explicit Error(Message message);
  // A text told as it stands (Message::Verbatim), in English in the window too.
  explicit Error(const std::string& text) : Error(Message::Verbatim(text)) {}
  explicit Error(const char* text) : Error(Message::Verbatim(text)) {}
  const Message& message() const { return message_; }

 private:
  Message message_;
};

// A word of a file (a list, a preset) as an error message shows it: cut after
// kShownWordBytes bytes, between two UTF-8 characters, with "..." after it when cut, and
// control characters (C0, DEL, C1) written as \xNN or \u00NN, so that a crafted file can
// neither flood the message nor send escape sequences to the terminal.
inline constexpr size_t kShownWordBytes = 64;
std::string ShownWord(std::string_view word);

// A file name as a message shows it: whole, but with control characters (C0, DEL, C1)
// and bytes that are not UTF-8 written as \xNN or \u00NN, so that a crafted name
// cannot send escape sequences to the terminal or the window.
std::string ShownFileName(std::string_view file_name);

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

// The file's name is shown as ShownFileName shows it. With `error_number` (an errno
// value) the system's reason follows in brackets: "Unable to write to %s (No space left
// on device)".
FileError CannotOpenFile(std::string_view file_name);    // "Cannot open file %s"
FileError CannotCreateFile(std::string_view file_name);  // "Cannot create file %s"
FileError UnableToWrite(std::string_view file_name);     // "Unable to write to %s"
FileError CannotOpenFile(std::string_view file_name, int error_number);
FileError CannotCreateFile(std::string_view file_name, int error_number);
FileError UnableToWrite(std::string_view file_name, int error_number);
// With a reason of the core's or the media reader's own: "Cannot create file %s (a
// symbolic link: ...)", "Unable to write to %s (Invalid data found when processing input)".
FileError CannotCreateFile(std::string_view file_name, Message reason);
FileError UnableToWrite(std::string_view file_name, MessageArg reason);
Error InvalidFileName(std::string_view file_name);  // "Invalid file name - %s"

}  // namespace tembrix
