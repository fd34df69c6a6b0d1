#include "core/base/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/base/errors.h"

namespace tembrix {
namespace {
constexpr size_t kBlockSize = 256 * 1024;
}

std::string ReadWholeFile(const std::string& file_name) {
  const int fd = file_name.empty() ? -1 : ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CannotOpenFile(file_name);
  std::string data;
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw CannotOpenFile(file_name);  // a folder, or an I/O error while reading
    }
    if (n == 0) break;
    data.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

OutputFile::OutputFile(const std::string& file_name, Buffering buffering)
    : file_name_(file_name), buffering_(buffering) {
  fd_ = file_name.empty() ? -1
                          : ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw CannotCreateFile(file_name);
  if (buffering_ == Buffering::kBlock) buffer_.reserve(kBlockSize);
}

OutputFile::~OutputFile() {
  try {
    Close();
  } catch (...) {
  }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      file_name_(std::move(other.file_name_)),
      buffering_(other.buffering_),
      buffer_(std::move(other.buffer_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    try {
      Close();
    } catch (...) {
    }
    fd_ = std::exchange(other.fd_, -1);
    file_name_ = std::move(other.file_name_);
    buffering_ = other.buffering_;
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw UnableToWrite(file_name_);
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
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      buffer_.clear();
      throw UnableToWrite(file_name_);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  bool failed = false;
  try {
    if (!buffer_.empty()) WriteThrough(buffer_);
  } catch (const FileError&) {
    failed = true;
  }
  buffer_.clear();
  if (::close(fd_) != 0 && errno != EINTR) failed = true;
  fd_ = -1;
  if (failed) throw UnableToWrite(file_name_);
}

}  // namespace tembrix
