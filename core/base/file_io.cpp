// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_io.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "core/base/errors.h"
#include "core/base/system_files.h"

namespace tembrix {
namespace {
// Reads whole files and writes output files through a UniqueFd, turning failed opens, reads and
// writes into the user's errors. With kBlock, an OutputFile gathers bytes in buffer_ until a block
// is full, and Flush, Sync and Close hand over the rest; with kNone the buffer stays empty. A
// caller that must know whether the last bytes were taken calls Close or Sync itself, since the
// destructor and move assignment drop errors.
constexpr size_t kBlockSize = 256 * 1024;
}

std::string ReadWholeFile(const std::string& file_name) {
  const UniqueFd fd = UniqueFd::Open(file_name.c_str(), O_RDONLY);
  if (!fd.IsValid()) throw CannotOpenFile(file_name);
  std::string data;
  // A regular file takes its room once: no growth that holds the bytes twice.
  sys::FileFacts facts;
  // The size only serves to reserve room: the loop below reads until Read gives 0, so a file that
  // grows meanwhile is still read to its end.
  if (sys::DescriptorFacts(fd.Get(), facts) == 0 && facts.kind == sys::FileKind::kRegular &&
      facts.size > 0) {
    data.reserve(static_cast<size_t>(facts.size));
  }
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = fd.Read(chunk, sizeof chunk);
    // A folder, or an I/O error while reading.
    if (n < 0) throw CannotOpenFile(file_name);
    if (n == 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  return data;
}

OutputFile::OutputFile(const std::string& file_name, Buffering buffering)
    : OutputFile(file_name, buffering, file_name) {}

OutputFile::OutputFile(const std::string& file_name, Buffering buffering,
                       const std::string& shown_name)
    : file_name_(shown_name), buffering_(buffering) {
  fd_ = UniqueFd::Open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (!fd_.IsValid()) throw CannotCreateFile(shown_name, errno);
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
    // The file held until now is closed first, while buffer_ still has its unwritten bytes; the
    // moves below would lose them.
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
  if (!fd_.IsValid()) throw UnableToWrite(file_name_, EBADF);
  if (buffering_ == Buffering::kNone) {
    WriteThrough(bytes);
    return;
  }
  buffer_.append(bytes);
  // The size is tested after appending, so a block can be larger than kBlockSize: 200 KiB held
  // plus 100 KiB written go out as one 300 KiB block.
  if (buffer_.size() >= kBlockSize) {
    WriteThrough(buffer_);
    buffer_.clear();
  }
}

void OutputFile::WriteThrough(std::string_view bytes) {
  if (!fd_.WriteAll(bytes)) {
    // errno is kept before other calls can change it. The buffer is emptied so that a later Close
    // does not write the refused bytes again.
    const int error = errno;
    buffer_.clear();
    throw UnableToWrite(file_name_, error);
  }
}

void OutputFile::Flush() {
  if (!fd_.IsValid() || buffer_.empty()) return;
  std::string bytes = std::move(buffer_);
  buffer_ = std::string();
  WriteThrough(bytes);
}

void OutputFile::Sync() {
  Flush();
  // A device or pipe keeps no data: nothing to wait for.
  if (fd_.IsValid() && sys::Sync(fd_.Get()) != 0) throw UnableToWrite(file_name_, errno);
}

void OutputFile::Close() {
  if (!fd_.IsValid()) return;
  int error = 0;
  if (!buffer_.empty() && !fd_.WriteAll(buffer_)) error = errno;
  buffer_.clear();
  // The descriptor is closed even when the write failed, and the first error is the one reported.
  if (!fd_.Close() && error == 0) error = errno;
  if (error != 0) throw UnableToWrite(file_name_, error);
}

void SetFileTime(const std::string& file_name, int64_t seconds) {
  sys::FileFacts info;
  if (sys::Facts(file_name.c_str(), info) != 0 || info.kind != sys::FileKind::kRegular) return;
  sys::SetWriteTime(file_name.c_str(), seconds);
}

}  // namespace tembrix
