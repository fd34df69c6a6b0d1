// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli subtitles LIST [options]: a date-time list becomes subtitles in one of the
// formats of the table (MicroDVD, a Sonic Scenarist script with its pictures, SRT, ...).

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/subtitle_options.h"
#include "core/base/errors.h"
#include "core/base/standard_input.h"
#include "core/base/system_files.h"
#include "formats/subtitle_formats.h"

namespace tembrix::cli {
namespace {

// "a (default), b or c" and ".sub, or .sst": the formats of the table in its order.
std::string Usage() {
  // The first format of the table is marked as the default, while the default actually used is the
  // initial format_id of SubtitleOptions; the two have to name the same format.
  std::string ids, extensions;
  const auto formats = SubtitleFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    const bool last = i + 1 == formats.size();
    ids += std::string(i == 0 ? ""
                       : last ? " or "
                              : ", ") +
           std::string(formats[i]->id) + (i == 0 ? " (default)" : "");
    extensions += std::string(i == 0 ? ""
                              : last ? ", or "
                                     : ", ") +
                  std::string(formats[i]->extension);
  }
  return "Usage: tembrix-cli subtitles LIST [options]\n"
         "\n"
         "Makes subtitles from a date-time list (.dvdt).\n"
         "\n"
         "  -o FILE                 the subtitle file (default: LIST with " +
         extensions +
         ")\n"
         "  --format FORMAT         " +
         ids + "\n";
}

// Multiplies before dividing, since 50 / 200 would already be 0 in whole numbers: 100 * 50 / 200
// gives 25. A total of 0 shows 0% instead of dividing by it. The carriage return rewrites the same
// terminal line, and the escape sequence at the end erases what a longer text left behind.
void ShowProgress(const Progress& progress) {
  const long long read = progress.Done();
  const long long total = progress.Total();
  const int percent = total > 0 ? static_cast<int>(100 * read / total) : 0;
  std::fprintf(stderr, "\r%3d%%  %lld/%lld records  %lld subtitles\033[K", percent, read, total,
               static_cast<long long>(progress.Count()));
  std::fflush(stderr);
}

const char* Plural(long long count) { return count == 1 ? "" : "s"; }

}  // namespace

// Parses the options into a job, runs it on a worker thread, waits, and then reports the outcome
// as messages and an exit code.
int RunSubtitlesCommand(int argc, char** argv) {
  bool help = false;
  bool options_output_is_stdout = false;
  SubtitleJob job;
  try {
    SubtitleOptions options = ParseSubtitleOptions(argc, argv, [&](ArgumentCursor& cursor) {
      if (cursor.Argument() != "--help" && cursor.Argument() != "-h") return false;
      // Only noted here, so parsing goes on and a bad option next to --help is still reported as
      // an error.
      help = true;
      return true;
    });
    // Comes before the count of positional arguments, so that help can be asked for without naming
    // a list.
    if (help) {
      std::printf("%s\n%s", Usage().c_str(), kSubtitleOptionsHelp);
      return kExitOk;
    }
    if (options.positional.size() != 1) {
      throw UsageError(options.positional.empty() ? "subtitles needs a date-time list"
                                                  : "subtitles takes one date-time list");
    }
    job.list_file = options.positional.front();
    job.subtitle_file = OutputPath(options.output);
    options_output_is_stdout = job.subtitle_file == "/dev/stdout";
    job.format_id = options.format_id;
    job.stamp = std::move(options.stamp);
    job.scenarist = std::move(options.scenarist);
    job.tv_type = options.tv_type;
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli subtitles --help'.\n", stderr);
    return kExitError;
  } catch (const Error& error) {
    return ReportError(error.what());
  }

  // The run goes on a worker; this thread shows its progress and turns Ctrl-C into a
  // cancel, after which the entries written so far stay in a closed file.
  const bool show_progress = sys::IsTerminal(2);
  InterruptHandlers interrupt_handlers;
  Progress progress;
  SubtitleJobResult result;
  std::exception_ptr error;
  std::atomic<bool> finished{false};
  std::thread worker = StartWorkerThread([&] {
    // An exception leaving the thread's function would end the program through std::terminate, so
    // it is kept and raised again on the main thread.
    try {
      result = RunSubtitleJob(job, &progress);
    } catch (...) {
      error = std::current_exception();
    }
    // Set before the wake-up, so that the woken watcher finds it true, and after the catch, so
    // that a failed job ends the wait as well.
    finished = true;
    WakeWatcher();
  });
  WatchWork([&] { return finished.load(); }, [&] { progress.Cancel(); },
            show_progress ? std::function<void()>([&] { ShowProgress(progress); }) : nullptr);
  // result and error are plain variables written by the worker; the join is what makes it valid to
  // read them below.
  worker.join();
  if (show_progress) std::fputs("\r\033[K", stderr);

  // The subtitles themselves may be going to standard output.
  std::FILE* const summary = options_output_is_stdout ? stderr : stdout;
  if (error) {
    try {
      // Thrown again only to sort it by type. The handler for std::exception stays last, as it
      // would otherwise take the more specific errors too.
      std::rethrow_exception(error);
    } catch (const Cancelled&) {
      // A cancelled job threw before result was assigned, so the count comes from progress and the
      // file name from the job.
      const long long written = progress.Count();
      std::fprintf(summary, "Stopped: %lld subtitle%s written to %s\n", written, Plural(written),
                   ShownFileName(SubtitleFileOf(job)).c_str());
      return kExitInterrupted;
    } catch (const SubtitleFileIsTheList& e) {
      return ReportError(std::string(e.what()) + "; name another one with -o");
    } catch (const std::exception& e) {
      return ReportError(e.what());
    }
  }
  if (result.standard_warning) {
    ReportWarning(*result.standard_warning);
  }
  for (const Message& warning : result.warnings) ReportWarning(warning);
  std::fprintf(summary, "%d subtitle%s written to %s\n", result.subtitles, Plural(result.subtitles),
               ShownFileName(result.subtitle_file).c_str());
  return kExitOk;
}

}  // namespace tembrix::cli
