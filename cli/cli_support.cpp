// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_support.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/integer_text.h"
#include "core/base/text_codec.h"
#include "core/base/text_support.h"
#include "core/list/recordings.h"

namespace tembrix::cli {

// Gives the commands their shared plumbing: waiting for a worker thread, printing errors and
// warnings, and turning typed text into checked values. A command starts its work on another
// thread and stays in WatchWork, which polls g_interrupted and otherwise sleeps on the condition
// variable that WakeWatcher signals. The parsers throw UsageError and leave the printing to their
// caller, while the report functions pass their text through ShownFileName before it reaches
// stderr.
volatile sig_atomic_t g_interrupted = 0;

namespace {

std::mutex g_watch_mutex;
std::condition_variable g_watch_wake;
// Guarded by g_watch_mutex. It keeps a wake-up that arrives while WatchWork is busy outside its
// wait, so the next wait returns at once.
bool g_watch_woken = false;

}  // namespace

void WatchWork(const std::function<bool()>& finished, const std::function<void()>& cancel,
               const std::function<void()>& show) {
  constexpr auto kPollInterval = std::chrono::milliseconds(10);
  constexpr auto kShowInterval = std::chrono::milliseconds(250);
  auto next_show = std::chrono::steady_clock::now();
  bool cancelled = false;
  {
    std::lock_guard lock(g_watch_mutex);
    g_watch_woken = false;  // finished() is asked before any wait
  }
  while (!finished()) {
    // The signal handler only sets the flag and wakes nobody, so an interrupt is noticed at the
    // next poll. After cancel() the loop still runs until finished() holds, which gives the worker
    // time to wind up.
    if (g_interrupted && !cancelled) {
      cancel();
      cancelled = true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (show && now >= next_show) {
      show();
      next_show = now + kShowInterval;
    }
    std::unique_lock lock(g_watch_mutex);
    g_watch_wake.wait_for(lock, kPollInterval, [] { return g_watch_woken; });
    g_watch_woken = false;
  }
}

void WakeWatcher() {
  {
    std::lock_guard lock(g_watch_mutex);
    g_watch_woken = true;
  }
  g_watch_wake.notify_all();
}

int ReportError(std::string_view message) {
  std::fprintf(stderr, "tembrix-cli: %s\n", ShownFileName(message).c_str());
  return kExitError;
}

int ReportError(const Message& message) { return ReportError(English(message)); }

std::string UserText(std::string text) { return IsValidUtf8(text) ? text : LocalToUtf8(text); }

std::vector<std::string> ReadTextLines(const std::string& file_name) {
  std::string text = ReadWholeFile(file_name);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return SplitLines(UserText(std::move(text)));
}

// "--am=AM" gives "--am". Without an "=" find returns npos and substr keeps the whole argument; a
// short option such as "-o=x" is not cut.
std::string_view ArgumentCursor::Current() const {
  const std::string_view argument = Argument();
  if (!argument.starts_with("--")) return argument;
  return argument.substr(0, argument.find('='));
}

std::string ArgumentCursor::Value() {
  const std::string option(Current());
  // "--am=" counts as an attached, empty value, so the next argument is not taken for it.
  if (HasAttachedValue()) return std::string(Argument().substr(option.size() + 1));
  if (index_ + 1 >= argc_) throw UsageError("option " + option + " needs a value");
  // Steps onto the value, so that the caller's own Advance() then moves past it.
  ++index_;
  return argv_[index_];
}

int ParseRangedInt(std::string_view option, std::string_view text, int low, int high) {
  const auto value = TryStrToInt(text);
  if (!value || *value < low || *value > high) {
    throw UsageError("option " + std::string(option) + " takes a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                     std::string(text) + "'");
  }
  return *value;
}

void ReportWarning(std::string_view input, std::string_view message) {
  const std::string shown = ShownFileName(input);
  std::fprintf(stderr, "tembrix-cli: warning: %s: %s\n", shown.c_str(),
               ShownFileName(message).c_str());
}

void ReportWarning(std::string_view message) {
  std::fprintf(stderr, "tembrix-cli: warning: %s\n", ShownFileName(message).c_str());
}

void ReportWarning(std::string_view input, const Message& message) {
  ReportWarning(input, English(message));
}

void ReportWarning(const Message& message) { ReportWarning(English(message)); }

double ParseChapterGap(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The negated comparison also catches NaN, for which "seconds < 0.0" would be false. The test of
  // *end refuses trailing text, as in "1.5s", and isfinite refuses "inf" and overflow such as
  // "1e999".
  if (text.empty() || *end != '\0' || !(seconds >= 0.0) || !std::isfinite(seconds)) {
    throw UsageError("option --chapter-gap takes a number of seconds, not '" + text + "'");
  }
  return seconds;
}

std::string DefaultChapterGapText() {
  char text[32];
  std::snprintf(text, sizeof text, "%g", kDefaultChapterGapSeconds);
  return text;
}

}  // namespace tembrix::cli
