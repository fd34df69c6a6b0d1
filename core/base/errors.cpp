// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/errors.h"

namespace tembrix {

// Builds the texts that errors carry. ShownWord first cuts an overlong word, then escapes control
// characters, so the escapes can make the result longer than the cut length; ConversionError
// passes its text through it, while the file errors join a fixed phrase and the name as given.
std::string ShownWord(std::string_view word) {
  const bool cut = word.size() > kShownWordBytes;
  if (cut) {
    size_t end = kShownWordBytes;
    // Not inside a UTF-8 character: back off its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
    word = word.substr(0, end);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(word.size() + 3);
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    const auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F
      shown += "\\u00";
      shown += kHex[next >> 4];
      shown += kHex[next & 0xF];
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (cut) shown += "...";
  return shown;
}

// The quotes are added after the cut, so a shortened text still has both.
ConversionError::ConversionError(std::string_view text)
    : Error(ShownWord(text).insert(0, 1, '\'') + "' is not a valid integer value") {}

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
