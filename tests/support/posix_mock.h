#pragma once
// Stand-ins for the system calls of core/base/unique_fd.cpp. A test includes this
// header and then that source file, whose calls then come here: each call takes the
// next scripted step of its kind, or goes to the system when none is left.
//
//   #include "tests/support/posix_mock.h"
//   #include "core/base/unique_fd.cpp"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <deque>

namespace tembrix::testing::posix_mock {

// What one call does: fail with `error`, or (error 0) take at most `count` bytes.
struct Step {
  ssize_t count = 0;
  int error = 0;
};

struct Script {
  std::deque<Step> steps;
  int calls = 0;
};

inline Script write_script;
inline Script read_script;
inline Script close_script;

inline void Reset() {
  write_script = {};
  read_script = {};
  close_script = {};
}

// A write that fails, or hands the system at most the scripted count: a short write.
inline ssize_t write(int fd, const void* data, size_t size) {
  ++write_script.calls;
  if (write_script.steps.empty()) return ::write(fd, data, size);
  const Step step = write_script.steps.front();
  write_script.steps.pop_front();
  if (step.error != 0) {
    errno = step.error;
    return -1;
  }
  const size_t taken = static_cast<size_t>(step.count) < size ? static_cast<size_t>(step.count) : size;
  return taken == 0 ? 0 : ::write(fd, data, taken);
}

inline ssize_t read(int fd, void* data, size_t size) {
  ++read_script.calls;
  if (read_script.steps.empty()) return ::read(fd, data, size);
  const Step step = read_script.steps.front();
  read_script.steps.pop_front();
  if (step.error != 0) {
    errno = step.error;
    return -1;
  }
  const size_t taken = static_cast<size_t>(step.count) < size ? static_cast<size_t>(step.count) : size;
  return ::read(fd, data, taken);
}

// A close that fails still releases the descriptor, as Linux does.
inline int close(int fd) {
  ++close_script.calls;
  const int result = ::close(fd);
  if (close_script.steps.empty()) return result;
  const Step step = close_script.steps.front();
  close_script.steps.pop_front();
  if (step.error != 0) {
    errno = step.error;
    return -1;
  }
  return result;
}

inline int open(const char* file_name, int flags, mode_t mode) {
  return ::open(file_name, flags, mode);
}

}  // namespace tembrix::testing::posix_mock

#define TEMBRIX_SYSTEM_CALL(call) ::tembrix::testing::posix_mock::call
