// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One owner for a file descriptor, and the loops every reader and writer of one needs:
// a call interrupted by a signal (EINTR) is made again, a short write goes on with the
// bytes that are left.

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace tembrix {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();  // closes; an error on this path is not reported, call Close() to see it
  UniqueFd(UniqueFd&& other) noexcept;
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  // Opens a file (open(2) with O_CLOEXEC added; see system_files.h); an empty name or a refused
  // open gives a descriptor that is not valid, with errno telling why.
  static UniqueFd Open(const char* file_name, int flags, mode_t mode = 0);

  bool IsValid() const { return fd_ >= 0; }
  int Get() const { return fd_; }

  // Hands over all the bytes, however many calls it takes. False when the system takes
  // no more (errno tells why; a write that takes nothing reads as ENOSPC).
  bool WriteAll(std::string_view bytes) const;
  // Reads up to `size` bytes: the count read, 0 at the end of the file, -1 on an error
  // (errno tells which).
  ssize_t Read(void* data, size_t size) const;
  // Closes now. False when the system reports an error; an interrupted close has still
  // released the descriptor on Linux and counts as done. Closing nothing is true.
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace tembrix
