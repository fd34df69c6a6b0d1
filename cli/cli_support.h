#pragma once
// Small pieces every tembrix-cli command shares.

#include <signal.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tembrix::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitInterrupted = 130;

// Set when SIGINT or SIGTERM arrived while InterruptHandlers were in place.
extern volatile sig_atomic_t g_interrupted;

// SIGINT and SIGTERM stop a run like the window's stop button: while an object of this
// class lives they only set g_interrupted; the previous handlers come back after it.
class InterruptHandlers {
 public:
  InterruptHandlers();
  ~InterruptHandlers();
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

// Starts a thread that SIGINT and SIGTERM never reach: they go to the thread that watches
// g_interrupted, and cut none of the worker's system calls short.
std::thread StartWorkerThread(std::function<void()> work);

// Prints "tembrix-cli: <message>" on stderr and returns kExitError.
int ReportError(std::string_view message);

// A command-line usage mistake: reported like an error, with a hint to --help.
class UsageError : public std::exception {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text typed by the user (an argument or a file's content) as UTF-8: kept when it is
// UTF-8, converted when it is not (GB18030, as a Chinese code-page terminal sends it).
std::string UserText(std::string text);

// Reads a text file of lines (UTF-8; a GB18030 file is converted; a UTF-8 byte-order
// mark is skipped). A break at the very end adds no empty line. Raises
// "Cannot open file %s".
std::vector<std::string> ReadTextLines(const std::string& file_name);

// Walks argv; Next() hands out the value of an option that takes one.
class ArgumentCursor {
 public:
  ArgumentCursor(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool Done() const { return index_ >= argc_; }
  std::string_view Current() const { return argv_[index_]; }
  void Advance() { ++index_; }
  // The argument after the current option; raises UsageError when it is missing.
  std::string Value();

 private:
  int argc_;
  char** argv_;
  int index_ = 1;
};

// Parses a whole number in [low, high]; raises UsageError naming the option otherwise.
int ParseRangedInt(std::string_view option, std::string_view text, int low, int high);

}  // namespace tembrix::cli
