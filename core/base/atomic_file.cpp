// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/atomic_file.h"

#include <string>

#include "core/base/errors.h"
#include "core/base/file_sink.h"

namespace tembrix {

void ReplaceFileAtomically(const std::string& file_name, std::string_view bytes) {
  try {
    FileSink file(file_name, OutputFile::Buffering::kBlock);
    file.Write(bytes);
    file.Commit();
  } catch (const FileError& error) {
    // Told as a failed save, whichever step failed.
    constexpr std::string_view kCreate = "Cannot create file ";
    const std::string_view message = error.what();
    if (!message.starts_with(kCreate)) throw;
    throw FileError("Unable to write to " + std::string(message.substr(kCreate.size())));
  }
}

}  // namespace tembrix
