// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/atomic_file.h"

#include <string>

#include "core/base/errors.h"
#include "core/base/file_sink.h"

namespace tembrix {

// Writes the bytes through a FileSink and commits them, turning an error that says the file cannot
// be created into one that says it cannot be written.
void ReplaceFileAtomically(const std::string& file_name, std::string_view bytes) {
  try {
    FileSink file(file_name, OutputFile::Buffering::kBlock);
    file.Write(bytes);
    file.Commit();
  } catch (const FileError& error) {
    // Told as a failed save, whichever step failed.
    Message message = error.message();
    if (message.id == MessageId::kCannotCreateFile) {
      message.id = MessageId::kUnableToWrite;
    } else if (message.id == MessageId::kCannotCreateFileBecause) {
      message.id = MessageId::kUnableToWriteBecause;
    } else {
      // Other file errors pass through unchanged.
      throw;
    }
    // Only the id was swapped; the file name and any reason stay in the message's arguments.
    throw FileError(std::move(message));
  }
}

}  // namespace tembrix
