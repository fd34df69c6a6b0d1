#include "core/base/errors.h"

namespace tembrix {

ConversionError::ConversionError(std::string_view text)
    : Error("'" + std::string(text) + "' is not a valid integer value") {}

FileError CannotOpenFile(std::string_view file_name) {
  return FileError("Cannot open file " + std::string(file_name));
}

FileError CannotCreateFile(std::string_view file_name) {
  return FileError("Cannot create file " + std::string(file_name));
}

FileError UnableToWrite(std::string_view file_name) {
  return FileError("Unable to write to " + std::string(file_name));
}

Error InvalidFileName(std::string_view file_name) {
  return Error("Invalid file name - " + std::string(file_name));
}

}  // namespace tembrix
