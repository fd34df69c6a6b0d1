// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces every tembrix-cli command shares.

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/base/message.h"
#include "core/base/worker_thread.h"
#include "core/dv/read_warnings.h"

namespace tembrix::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitInterrupted = 130;

// Set when SIGINT or SIGTERM arrived while InterruptHandlers were in place.
extern volatile sig_atomic_t g_interrupted;

// SIGINT and SIGTERM (Windows: Ctrl-C, Ctrl-Break and closing the console) stop a run
// like the window's stop button: while an object of this class lives they only set
// g_interrupted; the previous handlers come back after it. interrupts_posix.cpp and
// interrupts_windows.cpp.
class InterruptHandlers {
 public:
  InterruptHandlers();
  ~InterruptHandlers();
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

// The one loop of the commands that run their work on a worker thread: waits on this
// thread until `finished()` holds, turns SIGINT and SIGTERM (g_interrupted) into one call
// of `cancel()`, and calls `show()` every quarter of a second while the work runs, when
// it is given.
void WatchWork(const std::function<bool()>& finished, const std::function<void()>& cancel,
               const std::function<void()>& show = nullptr);
// Called by the worker once `finished()` holds: WatchWork returns at once instead of at
// its next look (a hundredth of a second later).
void WakeWatcher();

// Messages reach the terminal with their control characters escaped as ShownFileName
// escapes them, whatever a part of them quotes: a crafted file name cannot steer the
// terminal.
//
// A Message is printed in its English text (English).
//
// Prints "tembrix-cli: <message>" on stderr and returns kExitError.
int ReportError(std::string_view message);
int ReportError(const Message& message);

// Prints "tembrix-cli: warning: <input>: <message>" on stderr.
void ReportWarning(std::string_view input, std::string_view message);
void ReportWarning(std::string_view input, const Message& message);
// Prints "tembrix-cli: warning: <message>" on stderr.
void ReportWarning(std::string_view message);
void ReportWarning(const Message& message);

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

// Walks argv from argv[1] on. An option's value is the next argument ("--am AM"), or for
// a long option the text after its first "=" ("--am=AM"), as GNU tools take them.
class ArgumentCursor {
 public:
  ArgumentCursor(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool Done() const { return index_ >= argc_; }
  // The current argument as it was typed.
  std::string_view Argument() const { return argv_[index_]; }
  // The current option's name: the argument, but only up to the "=" of "--name=value".
  std::string_view Current() const;
  // True for "--name=value": the option carries its value.
  bool HasAttachedValue() const { return Current().size() != Argument().size(); }
  void Advance() { ++index_; }
  // The current option's value: the text after its "=", or else the argument after it
  // (which is then taken). Raises UsageError when there is none.
  std::string Value();

 private:
  int argc_;
  char** argv_;
  int index_ = 1;
};

// Parses a whole number in [low, high]; raises UsageError naming the option otherwise.
int ParseRangedInt(std::string_view option, std::string_view text, int low, int high);

// The seconds of --chapter-gap: a finite number, 0 or more; raises UsageError otherwise.
double ParseChapterGap(const std::string& text);
// The default chapter gap as the help shows it ("1").
std::string DefaultChapterGapText();

}  // namespace tembrix::cli
