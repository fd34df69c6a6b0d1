// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_io.h"

#include <fcntl.h>

#include <utility>

#include "core/base/errors.h"

namespace tembrix {
namespace {
constexpr size_t kBlockSize = 256 * 1024;
}

std::string ReadWholeFile(const std::string& file_name) {
  const UniqueFd fd = UniqueFd::Open(file_name.c_str(), O_RDONLY);
  if (!fd.IsValid()) throw CannotOpenFile(file_name);
  std::string data;
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = fd.Read(chunk, sizeof chunk);
    if (n < 0) throw CannotOpenFile(file_name);  // a folder, or an I/O error while reading
    if (n == 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  return data;
}

OutputFile::OutputFile(const std::string& file_name, Buffering buffering)
    : file_name_(file_name), buffering_(buffering) {
  fd_ = UniqueFd::Open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (!fd_.IsValid()) throw CannotCreateFile(file_name);
  if (buffering_ == Buffering::kBlock) buffer_.reserve(kBlockSize);
}

OutputFile::~OutputFile() {
  try {
    Close();
  } catch (...) {
  }
}

OutputFile::OutputFile(OutputFile&& other) noexcept = default;

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    try {
      Close();
    } catch (...) {
    }
    fd_ = std::move(other.fd_);
    file_name_ = std::move(other.file_name_);
    buffering_ = other.buffering_;
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

void OutputFile::Write(std::string_view bytes) {
  if (!fd_.IsValid()) throw UnableToWrite(file_name_);
  if (buffering_ == Buffering::kNone) {
    WriteThrough(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kBlockSize) {
    WriteThrough(buffer_);
    buffer_.clear();
  }
}

void OutputFile::WriteThrough(std::string_view bytes) {
  if (!fd_.WriteAll(bytes)) {
    buffer_.clear();
    throw UnableToWrite(file_name_);
  }
}

void OutputFile::Close() {
  if (!fd_.IsValid()) return;
  bool failed = false;
  try {
    if (!buffer_.empty()) WriteThrough(buffer_);
  } catch (const FileError&) {
    failed = true;
  }
  buffer_.clear();
  if (!fd_.Close()) failed = true;
  if (failed) throw UnableToWrite(file_name_);
}

}  // namespace tembrix
