// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli extract: scans a DV file and writes its date-time list.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/standard_input.h"
#include "core/base/system_files.h"
#include "core/dv/extraction_run.h"
#include "core/list/recordings.h"
#include "media/dv_file_reader.h"

namespace tembrix::cli {
namespace {

// Runs one scan from arguments to exit status: the options are parsed, the list path is settled, a
// worker thread extracts while the calling thread waits in WatchWork, and then warnings and a
// summary are printed. Both threads use progress, run and finished during the scan; hand_over and
// start_error belong to the worker until join() returns. An interrupted scan that ends without an
// error takes the same way out as a complete one, with its own summary prefix and exit status.
constexpr const char* kExtractUsage =
    "Usage: tembrix-cli extract INPUT [-o LIST] [--quiet]\n"
    "\n"
    "INPUT - reads standard input (dvgrab - | tembrix-cli extract - -o tape.dvdt).\n"
    "Scans a DV file (AVI type 1 or 2, OpenDML AVI, raw .dv/.dif, .mov, .mkv) and writes\n"
    "its date-time list: one record at each frame where the recorded date and time\n"
    "changes, then the end frame.\n"
    "\n"
    "  -o LIST       the list to write (default: INPUT with the extension .dvdt)\n"
    "  -q, --quiet   print only errors\n"
    "  --sequential-read\n"
    "                read the whole file in order instead of only the frame heads (for\n"
    "                a rotating disk that seeks slowly; also TEMBRIX_SEQUENTIAL_READ=1)\n"
    "  -h, --help    show this help\n"
    "\n"
    "Ctrl-C stops the scan and leaves a complete list (exit status 130).\n";

// An empty list means that no name was given, and RunExtractCommand then derives one from input.
struct ExtractOptions {
  std::string input;
  std::string list;
  bool quiet = false;
  bool sequential_read = false;
  bool help = false;
};

// Raises UsageError for arguments that do not make a command.
ExtractOptions ParseArguments(int argc, char** argv) {
  ExtractOptions options;
  // Set by "--", after which each argument counts as a file name: "-- -q" reads a file called
  // "-q".
  bool options_end = false;
  bool have_input = false;
  for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
    // Options that take no value are matched as typed: "--quiet=1" is unknown.
    const std::string_view arg = cursor.Argument();
    if (!options_end && (arg == "-h" || arg == "--help")) {
      options.help = true;
    } else if (!options_end && (arg == "-q" || arg == "--quiet")) {
      options.quiet = true;
    } else if (!options_end && arg == "--sequential-read") {
      options.sequential_read = true;
    } else if (!options_end && arg == "-o") {
      // Value() takes the next argument whatever it looks like, so "-o -q" names the list "-q".
      // Its error is replaced to give the message this command's prefix.
      try {
        options.list = cursor.Value();
      } catch (const UsageError&) {
        throw UsageError("extract: -o needs a file name");
      }
    } else if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is only one character long, so it does not end here but becomes the input,
      // which stands for standard input.
      throw UsageError("extract: unknown option '" + std::string(arg) + "'");
    } else if (!have_input) {
      options.input = std::string(arg);
      have_input = true;
    } else {
      throw UsageError("extract: more than one INPUT file ('" + std::string(arg) + "')");
    }
  }
  // Help needs no input, but the loop does not stop at --help, so an unknown option after it is
  // still an error.
  if (!options.help && !have_input) throw UsageError("extract: no INPUT file given");
  return options;
}

// Redraws one terminal line in place: "\r" returns to its start and "\033[K" erases what is left
// of a longer earlier text. With 250 of 1000 frames done after 10 seconds it shows 25% and 25 fps.
// While the total is still 0 the percentage stays "?%", which also avoids a division by zero.
void ShowProgress(const tembrix::Progress& progress, const tembrix::ExtractionStatus& status,
                  double seconds) {
  const int64_t frames = progress.Done();
  const int64_t total = progress.Total();
  char percent[16] = "   ?%";
  if (total > 0)
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(100 * frames / total));
  const double fps = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
  const std::string shown = status.shown ? tembrix::RecordingDateTimeText(*status.shown) : "";
  std::fprintf(stderr, "\r%s  %lld/%lld frames  %.0f fps  %s\033[K", percent,
               static_cast<long long>(frames), static_cast<long long>(total), fps, shown.c_str());
  std::fflush(stderr);
}

}  // namespace

int RunExtractCommand(int argc, char** argv) {
  ExtractOptions options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs(kExtractUsage, stderr);
    return kExitError;
  }
  if (options.help) {
    std::fputs(kExtractUsage, stdout);
    return kExitOk;
  }
  if (options.list.empty())
    options.list = tembrix::ReplaceExtension(OutputBaseName(options.input), ".dvdt");
  // Has to come before the summary stream is chosen, because that choice compares the resulting
  // path with "/dev/stdout".
  options.list = OutputPath(options.list);
  // The list itself may be going to standard output.
  std::FILE* const summary = options.list == "/dev/stdout" ? stderr : stdout;
  // The progress line goes to stderr, so descriptor 2 is the one asked; a redirected stderr gets
  // no carriage returns or escape sequences.
  const bool show_progress = !options.quiet && sys::IsTerminal(2);

  // In place before the worker starts, so an early Ctrl-C is kept in the flag until WatchWork
  // looks at it. The constructor also clears a flag left from before.
  InterruptHandlers interrupt_handlers;
  // The option wins over the environment, which is asked only when the option is absent.
  const tembrix::media::ReadMode read_mode = options.sequential_read
                                                 ? tembrix::media::ReadMode::kSequential
                                                 : tembrix::media::ReadModeFromEnvironment();
  tembrix::ExtractionRun run([read_mode](const std::string& file_name) {
    return tembrix::media::OpenDvFileWithMode(file_name, read_mode);
  });
  // The worker holds references to this and the following locals, so the function must not return
  // before the join.
  tembrix::Progress progress;
  tembrix::ExtractionHandOver hand_over;
  std::exception_ptr start_error;
  std::atomic<bool> finished{false};
  const auto started = std::chrono::steady_clock::now();
  std::thread worker = StartWorkerThread([&] {
    // An exception that leaves a thread's function ends the program, so it is carried over to the
    // calling thread instead.
    try {
      hand_over = tembrix::RunExtraction(run, InputPath(options.input), options.list, progress);
    } catch (...) {
      start_error = std::current_exception();
    }
    // Set after the results are stored and before the wake-up. Woken first, WatchWork could find
    // the flag still false and sleep for another poll interval.
    finished = true;
    WakeWatcher();
  });
  WatchWork([&] { return finished.load(); }, [&] { progress.Cancel(); },
            show_progress ? std::function<void()>([&] {
              const auto now = std::chrono::steady_clock::now();
              ShowProgress(progress, run.Status(),
                           std::chrono::duration<double>(now - started).count());
            })
                          : nullptr);
  // From here on hand_over and start_error can be read without a lock, since the worker has ended.
  worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (show_progress) std::fputs("\r\033[K", stderr);
  // An error handed over by the run takes precedence; start_error counts only when there is none.
  if (!hand_over.error) hand_over.error = start_error;
  if (hand_over.error) {
    // Rethrown only to reach the message. A failed run returns here, before any warning or
    // summary, and with kExitError even if it was interrupted.
    try {
      std::rethrow_exception(hand_over.error);
    } catch (const std::exception& e) {
      return ReportError(e.what());
    }
  }

  const tembrix::ReadProblems& problems = hand_over.problems;
  for (const tembrix::Message& warning : tembrix::ExtractionWarnings(hand_over, progress.Done()))
    ReportWarning(options.input, warning);
  if (!options.quiet) {
    std::string unreadable;
    if (problems.unreadable_frames > 0) {
      unreadable = ", " + std::to_string(problems.unreadable_frames) + " could not be read";
    }
    const auto records = static_cast<long long>(progress.Count());
    const auto frames = static_cast<long long>(progress.Done());
    // The time is the scan's, not the video's length.
    std::fprintf(summary, "%s%s: %lld record%s, %lld frame%s%s, scanned in %.2f s\n",
                 g_interrupted ? "Stopped: " : "",
                 tembrix::ShownFileName(hand_over.list_file).c_str(), records,
                 records == 1 ? "" : "s", frames, frames == 1 ? "" : "s", unreadable.c_str(),
                 seconds);
  }
  return g_interrupted ? kExitInterrupted : kExitOk;
}

}  // namespace tembrix::cli
