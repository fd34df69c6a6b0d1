// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thin layer that touches the disk. Every failure raises the user's message with
// the file name: "Cannot open file %s", "Cannot create file %s", "Unable to write to %s".

#include <string>
#include <string_view>

#include "core/base/unique_fd.h"

namespace tembrix {

// Reads a whole file. Raises "Cannot open file %s" when it cannot be opened or read.
std::string ReadWholeFile(const std::string& file_name);

// A file created (or truncated) for writing.
class OutputFile {
 public:
  enum class Buffering {
    kNone,   // every Write goes to the operating system at once (readers see it grow)
    kBlock,  // writes are gathered in memory and handed over in large blocks
  };

  OutputFile() = default;
  // Creates the file, truncating an existing one. Raises "Cannot create file %s".
  OutputFile(const std::string& file_name, Buffering buffering);
  ~OutputFile();  // closes; errors on this path are swallowed, call Close() to see them
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return fd_.IsValid(); }
  const std::string& FileName() const { return file_name_; }

  // Appends bytes. Raises "Unable to write to %s" when the system refuses them.
  void Write(std::string_view bytes);
  // Hands buffered bytes to the system, then closes. Raises "Unable to write to %s".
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
