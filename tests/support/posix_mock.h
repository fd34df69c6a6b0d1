// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <optional>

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

// The next step of a script, or nullopt when the call is to go to the system. A failing
// step sets errno and gives -1 in `result`.
inline std::optional<Step> NextStep(Script& script, ssize_t& result) {
  ++script.calls;
  if (script.steps.empty()) return std::nullopt;
  const Step step = script.steps.front();
  script.steps.pop_front();
  if (step.error != 0) {
    errno = step.error;
    result = -1;
  }
  return step;
}

inline size_t Limited(size_t size, const Step& step) {
  return std::min(size, static_cast<size_t>(step.count));
}

// A write that fails, or hands the system at most the scripted count: a short write.
inline ssize_t write(int fd, const void* data, size_t size) {
  ssize_t result = 0;
  const std::optional<Step> step = NextStep(write_script, result);
  if (!step) return ::write(fd, data, size);
  if (step->error != 0 || Limited(size, *step) == 0) return result;
  return ::write(fd, data, Limited(size, *step));
}

inline ssize_t read(int fd, void* data, size_t size) {
  ssize_t result = 0;
  const std::optional<Step> step = NextStep(read_script, result);
  if (!step) return ::read(fd, data, size);
  if (step->error != 0) return result;
  return ::read(fd, data, Limited(size, *step));
}

// A close that fails still releases the descriptor, as Linux does.
inline int close(int fd) {
  const int closed = ::close(fd);
  ssize_t result = 0;
  const std::optional<Step> step = NextStep(close_script, result);
  return step && step->error != 0 ? -1 : closed;
}

inline int open(const char* file_name, int flags, mode_t mode) {
  return ::open(file_name, flags, mode);
}

}  // namespace tembrix::testing::posix_mock

#define TEMBRIX_SYSTEM_CALL(call) ::tembrix::testing::posix_mock::call
