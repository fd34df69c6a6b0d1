// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  // A regular file takes its room once: no growth that holds the bytes twice.
  struct stat facts {};
  if (::fstat(fd.Get(), &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size > 0) {
    data.reserve(static_cast<size_t>(facts.st_size));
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
  if (buffer_.size() >= kBlockSize) {
    WriteThrough(buffer_);
    buffer_.clear();
  }
}

void OutputFile::WriteThrough(std::string_view bytes) {
  if (!fd_.WriteAll(bytes)) {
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
  if (fd_.IsValid() && ::fsync(fd_.Get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw UnableToWrite(file_name_, errno);  // EINVAL, EROFS: a device or pipe keeps no data
  }
}

void OutputFile::Close() {
  if (!fd_.IsValid()) return;
  int error = 0;
  if (!buffer_.empty() && !fd_.WriteAll(buffer_)) error = errno;
  buffer_.clear();
  if (!fd_.Close() && error == 0) error = errno;
  if (error != 0) throw UnableToWrite(file_name_, error);
}

void SetFileTime(const std::string& file_name, int64_t seconds) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, file_name.c_str(), times, 0);
}

}  // namespace tembrix
