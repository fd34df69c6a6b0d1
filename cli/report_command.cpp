// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli report TAPE [-o FILE] [--format html|json]: what a tape holds, recording by
// recording, as a page to look at or as JSON.
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/progress.h"
#include "core/list/recordings.h"
#include "report/tape_reading.h"
#include "report/tape_report.h"

namespace tembrix::cli {
namespace {

// Reads a DV video once and writes what it holds as an HTML page or JSON. After the arguments are
// checked, a worker thread runs the reading while the calling thread watches for an interrupt and
// passes it on as a cancel. The two share the progress object, the finished flag, the reading and
// a slot for an exception. Once the worker is joined, the calling thread rethrows its exception or
// builds the report, formats it and writes it to standard output or a file.
std::string Usage() {
  return "Usage: tembrix-cli report TAPE [-o FILE] [--format html|json] [options]\n"
         "\n"
         "Reads every frame of a DV video once and reports what the tape holds: its size,\n"
         "standard, aspect, audio, frames and duration, whether the date-time list beside it\n"
         "(TAPE.dvdt) matches the video, then each recording with a picture, its start and\n"
         "end date and time, duration, timecode range, damage (video blocks the camcorder\n"
         "concealed or marked in error, audio error samples) and what began it: a jump of\n"
         "the recorded time or the camcorder's recording-start flag, as `recordings` cuts.\n"
         "The page is one file (pictures and style inside, no script) to open offline or\n"
         "print.\n"
         "\n"
         "  -o FILE                 the report to write (default: standard output)\n"
         "  --format html|json      a page (default; json when FILE ends in .json) or JSON\n"
         "                          (docs/report.schema.json)\n"
         "  --list LIST             the date-time list to compare (default: TAPE.dvdt)\n"
         "  --chapter-gap SECONDS   the gap of a date jump (default " +
         DefaultChapterGapText() +
         ")\n"
         "  --no-thumbnails         no pictures\n"
         "  -h, --help              show this help\n";
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. For "a.json" and ".json" the comparison starts at 6 - 5 = 1.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares the files themselves and not their names, so two spellings or a link to one file match.
// A file that does not exist yet sets the error code and counts as different, which is the usual
// case for a new report.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

int RunReportCommand(int argc, char** argv) {
  std::string tape_file;
  std::string output;
  std::string list_file;
  bool list_given = false;
  int format = -1;  // -1 from the output's name, 0 html, 1 json
  report::ReportOptions options;
  try {
    for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
      const std::string option(cursor.Current());
      if (option == "-h" || option == "--help") {
        std::fputs(Usage().c_str(), stdout);
        return kExitOk;
      } else if (option == "-o" || option == "--output") {
        output = cursor.Value();
      } else if (option == "--format") {
        const std::string value = cursor.Value();
        if (value == "html")
          format = 0;
        else if (value == "json")
          format = 1;
        else
          throw UsageError("option --format takes html|json, not '" + value + "'");
      } else if (option == "--list") {
        list_file = cursor.Value();
        list_given = true;
      } else if (option == "--chapter-gap") {
        options.gap_seconds = ParseChapterGap(cursor.Value());
      } else if (option == "--no-thumbnails") {
        options.thumbnails = false;
      } else if (option.size() > 1 && option[0] == '-') {
        throw UsageError("unknown option " + option);
      } else if (tape_file.empty()) {
        tape_file = option;
      } else {
        throw UsageError("report takes one video");
      }
    }
    if (tape_file.empty()) throw UsageError("report needs a DV video");
    // Checked before any reading starts, since writing the report would replace the tape. "-"
    // means standard output here and has no file to compare.
    if (!output.empty() && output != "-" && SameFile(output, tape_file))
      throw UsageError("the report " + output + " would be the video itself");
    if (!output.empty() && list_given && SameFile(output, list_file))
      throw UsageError("the report " + output + " would be the date-time list");
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli report --help'.\n", stderr);
    return kExitError;
  }
  // An explicit --format wins over the name. With no output name the test fails, and the report is
  // HTML.
  if (format < 0) format = EndsWith(output, ".json") ? 1 : 0;
  if (!list_given) list_file = report::ListBesideVideo(tape_file);

  // The reading runs on a worker thread so that an interrupt ends it.
  Progress progress;
  std::atomic<bool> finished{false};
  // The worker writes error and tape without a lock; this thread may read them only after the
  // join.
  std::exception_ptr error;
  report::TapeReading tape;
  // The handlers are set up before the worker starts, so that the reading runs with them in place.
  InterruptHandlers interrupts;
  std::thread worker([&] {
    try {
      tape = report::ReadTape(tape_file, &progress);
    } catch (...) {
      // An exception that left the thread's function would end the whole program, so it is carried
      // over to the calling thread.
      error = std::current_exception();
    }
    // The flag is set before the wake-up: a watcher woken first could find the work unfinished and
    // go on waiting.
    finished = true;
    WakeWatcher();
  });
  // The first callback tells whether the worker is done; the second cancels the progress object
  // that ReadTape was given.
  WatchWork([&] { return finished.load(); }, [&] { progress.Cancel(); });
  worker.join();
  try {
    // Rethrown inside this try block, so errors of the reading and of the writing end in the same
    // handlers.
    if (error) std::rethrow_exception(error);
    const report::TapeReport made = report::MakeTapeReport(tape, list_file, options);
    const std::string text = format == 1 ? report::ReportJson(made) : report::ReportHtml(made);
    if (output.empty() || output == "-") {
      // The flush belongs to the test, because buffered output can fail only when it is really
      // written, as on a full disk.
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
          std::fflush(stdout) != 0)
        return ReportError("Unable to write to standard output");
    } else {
      ReplaceFileAtomically(output, text);
    }
  } catch (const Cancelled&) {
    // An interrupt has its own exit status and prints no error; its handler has to precede the
    // general one.
    return kExitInterrupted;
  } catch (const std::exception& e) {
    return ReportError(e.what());
  }
  return kExitOk;
}

}  // namespace tembrix::cli
