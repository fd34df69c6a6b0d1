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

// A text that should hold an integer does not: "'%s' is not a valid integer value".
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
