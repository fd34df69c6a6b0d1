// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/errors.h"

#include <utility>

#include "core/base/text_codec.h"

namespace tembrix {

namespace {

// Builds the program's exceptions from a message id and its arguments, and makes file names and
// words fit to be shown inside them. The factory functions pass each file name through
// ShownFileName first, so control characters in a name reach the user as visible escapes. Error
// then keeps the structured message next to its English text.
constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscapedByte(std::string& shown, unsigned char c) {
  shown += "\\x";
  shown += kHex[c >> 4];
  shown += kHex[c & 0xF];
}

}  // namespace

// Walks the name one character at a time. Printable ASCII and valid UTF-8 are copied; control
// characters and bytes that are not UTF-8 become escapes, so a newline is shown as \x0A.
std::string ShownFileName(std::string_view file_name) {
  std::string shown;
  shown.reserve(file_name.size());
  size_t i = 0;
  while (i < file_name.size()) {
    const auto c = static_cast<unsigned char>(file_name[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) {
        AppendEscapedByte(shown, c);
      } else {
        shown += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // One UTF-8 character, or a byte that starts none.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    const std::string_view character = file_name.substr(i, length);
    // substr stops at the end of the name, so a shorter piece means a character cut off there.
    // Only its first byte is escaped and the scan resumes at the next one: a final E2 82 becomes
    // \xE2\x82.
    if (length == 1 || character.size() != length || !IsValidUtf8(character)) {
      AppendEscapedByte(shown, c);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F) {  // C1
      const auto code = static_cast<unsigned char>(character[1]);
      shown += "\\u00";
      shown += kHex[code >> 4];
      shown += kHex[code & 0xF];
      i += 2;
    } else {
      shown += character;
      i += length;
    }
  }
  return shown;
}

std::string ShownWord(std::string_view word) {
  // Only words above the limit are cut, so word[end] below is within the word on the first test.
  const bool cut = word.size() > kShownWordBytes;
  if (cut) {
    size_t end = kShownWordBytes;
    // Not inside a UTF-8 character: back off its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
    word = word.substr(0, end);
  }
  std::string shown;
  shown.reserve(word.size() + 3);
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // At the last byte next is 0, which is outside the range tested below, so a final C2 is copied
    // as it is.
    const auto next = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F
      shown += "\\u00";
      shown += kHex[next >> 4];
      shown += kHex[next & 0xF];
      // Skips the second byte of the pair, on top of the loop's own step.
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (cut) shown += "...";
  return shown;
}

// The base class is initialized before message_, so English reads the message before it is moved
// from.
Error::Error(Message message)
    : std::runtime_error(English(message)), message_(std::move(message)) {}

ConversionError::ConversionError(std::string_view text)
    : Error(Message(MessageId::kNotAnInteger, {ShownWord(text)})) {}

FileError CannotOpenFile(std::string_view file_name) {
  return FileError(Message(MessageId::kCannotOpenFile, {ShownFileName(file_name)}));
}

FileError CannotCreateFile(std::string_view file_name) {
  return FileError(Message(MessageId::kCannotCreateFile, {ShownFileName(file_name)}));
}

FileError UnableToWrite(std::string_view file_name) {
  return FileError(Message(MessageId::kUnableToWrite, {ShownFileName(file_name)}));
}

// The overloads with an error number use the "Because" ids, whose second argument carries the
// system's reason.
FileError CannotOpenFile(std::string_view file_name, int error_number) {
  return FileError(Message(MessageId::kCannotOpenFileBecause,
                           {ShownFileName(file_name), MessageArg::SystemError(error_number)}));
}

FileError CannotCreateFile(std::string_view file_name, int error_number) {
  return FileError(Message(MessageId::kCannotCreateFileBecause,
                           {ShownFileName(file_name), MessageArg::SystemError(error_number)}));
}

FileError UnableToWrite(std::string_view file_name, int error_number) {
  return FileError(Message(MessageId::kUnableToWriteBecause,
                           {ShownFileName(file_name), MessageArg::SystemError(error_number)}));
}

FileError CannotCreateFile(std::string_view file_name, Message reason) {
  return FileError(
      Message(MessageId::kCannotCreateFileBecause, {ShownFileName(file_name), std::move(reason)}));
}

FileError UnableToWrite(std::string_view file_name, MessageArg reason) {
  return FileError(
      Message(MessageId::kUnableToWriteBecause, {ShownFileName(file_name), std::move(reason)}));
}

Error InvalidFileName(std::string_view file_name) {
  return Error(Message(MessageId::kInvalidFileName, {ShownFileName(file_name)}));
}

}  // namespace tembrix
