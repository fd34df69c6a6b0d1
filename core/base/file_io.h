// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thin layer that touches the disk. Every failure raises the user's message with
// the file name and the system's reason: "Cannot open file %s (reason)", "Cannot create
// file %s (reason)", "Unable to write to %s (reason)".

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/unique_fd.h"

namespace tembrix {

// Reads a whole file. Raises "Cannot open file %s" when it cannot be opened or read.
std::string ReadWholeFile(const std::string& file_name);

// Sets a regular file's access and modification times to `seconds` since 1970; anything
// else (a device, a missing file) is left alone.
void SetFileTime(const std::string& file_name, int64_t seconds);

// A file created (or truncated) for writing.
class OutputFile {
 public:
  enum class Buffering {
    kNone,   // every Write goes to the operating system at once (readers see it grow)
    kBlock,  // writes are gathered in memory and handed over in large blocks
  };

  OutputFile() = default;
  // Creates the file, truncating an existing one. Raises "Cannot create file %s (reason)".
  OutputFile(const std::string& file_name, Buffering buffering);
  // The same for a file that messages name as `shown_name` (a scratch file written for
  // the file of that name).
  OutputFile(const std::string& file_name, Buffering buffering, const std::string& shown_name);
  ~OutputFile();  // closes; errors on this path are swallowed, call Close() to see them
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return fd_.IsValid(); }
  const std::string& FileName() const { return file_name_; }

  // Appends bytes. Raises "Unable to write to %s (reason)" when the system refuses them.
  void Write(std::string_view bytes);
  // Hands buffered bytes to the system.
  void Flush();
  // Hands buffered bytes to the system and waits until they are on the disk (a device
  // or a pipe has nothing to wait for).
  void Sync();
  // Hands buffered bytes to the system, then closes. Raises "Unable to write to %s (reason)".
  // Closing a file that is not open does nothing.
  void Close();

 private:
  void WriteThrough(std::string_view bytes);

  UniqueFd fd_;
  std::string file_name_;
  Buffering buffering_ = Buffering::kNone;
  std::string buffer_;
};

}  // namespace tembrix
