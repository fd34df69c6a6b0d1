// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/unique_fd.h"

#include <cerrno>
#include <utility>

#include "core/base/system_files.h"

// Every system call of this unit goes through this macro. A test defines it before
// including this file, to stand-ins that return EINTR or short counts on cue.
#ifndef TEMBRIX_SYSTEM_CALL
#define TEMBRIX_SYSTEM_CALL(call) ::tembrix::system_calls::call
namespace tembrix::system_calls {
inline int open(const char* file_name, int flags, mode_t mode) {
  return sys::Open(file_name, flags, static_cast<int>(mode));
}
inline ssize_t read(int fd, void* data, size_t size) { return sys::Read(fd, data, size); }
inline ssize_t write(int fd, const void* data, size_t size) { return sys::Write(fd, data, size); }
inline int close(int fd) { return sys::Close(fd); }
}  // namespace tembrix::system_calls
#endif

namespace tembrix {

UniqueFd::~UniqueFd() { Close(); }

// The source is left with -1, so its destructor closes nothing.
UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a move onto itself would close the descriptor and end up holding -1.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd UniqueFd::Open(const char* file_name, int flags, mode_t mode) {
  if (file_name == nullptr || *file_name == '\0') {
    // No system call is made for an empty name, so errno is set here.
    errno = ENOENT;
    return UniqueFd();
  }
  return UniqueFd(TEMBRIX_SYSTEM_CALL(open)(file_name, flags, mode));
}

bool UniqueFd::WriteAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = TEMBRIX_SYSTEM_CALL(write)(fd_, bytes.data(), bytes.size());
    // An interrupted write took nothing, so the same bytes are offered again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of 0 sets no errno and would keep this loop going forever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    // If 4 of 10 bytes were taken, the next round offers the other 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

ssize_t UniqueFd::Read(void* data, size_t size) const {
  while (true) {
    const ssize_t n = TEMBRIX_SYSTEM_CALL(read)(fd_, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool UniqueFd::Close() {
  if (fd_ < 0) return true;
  // The member becomes -1 before the call and stays so even if closing fails: a second Close() or
  // the destructor must not close a number the system may have given to another file by then.
  const int result = TEMBRIX_SYSTEM_CALL(close)(std::exchange(fd_, -1));
  return result == 0 || errno == EINTR;
}

}  // namespace tembrix
