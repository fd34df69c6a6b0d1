// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli recordings LIST: the recordings of a date-time list, as a table, CSV,
// FFmpeg chapters or dvdauthor chapter times.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"

namespace tembrix::cli {
namespace {

std::string Usage() {
  return "Usage: tembrix-cli recordings LIST [options]\n"
         "\n"
         "Lists the recordings of a date-time list: number, first frame, start and end\n"
         "date/time, duration. A recording starts where the recorded time jumps forward by\n"
         "more than the gap or goes back; frames without a date never start one.\n"
         "\n"
         "  --format FORMAT         table (default), csv, ffmetadata (FFmpeg's chapter file:\n"
         "                          ffmpeg -i in -i chapters.txt -map_chapters 1 ...) or\n"
         "                          dvdauthor (the chapter times of <vob chapters=\"...\">)\n"
         "  --chapter-gap SECONDS   the gap (default " +
         DefaultChapterGapText() +
         ")\n"
         "  --rate FPS              frames per second of the video: 25 (default), 30000/1001\n"
         "  -h, --help              show this help\n";
}

FrameRate ParseRate(const std::string& text) {
  const size_t slash = text.find('/');
  char* end = nullptr;
  const long long num = std::strtoll(text.c_str(), &end, 10);
  long long den = 1;
  bool good = end != text.c_str() && num > 0;
  if (slash != std::string::npos) {
    good = good && end == text.c_str() + slash;
    char* den_end = nullptr;
    den = std::strtoll(text.c_str() + slash + 1, &den_end, 10);
    good = good && *den_end == '\0' && den > 0;
  } else {
    good = good && *end == '\0';
  }
  if (!good)
    throw UsageError("option --rate takes frames per second, 25 or 30000/1001, not '" + text + "'");
  return {num, den};
}

}  // namespace

int RunRecordingsCommand(int argc, char** argv) {
  std::string list;
  RecordingsFormat format = RecordingsFormat::kTable;
  RecordingOptions options;
  try {
    for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
      const std::string option(cursor.Current());
      if (option == "-h" || option == "--help") {
        std::fputs(Usage().c_str(), stdout);
        return kExitOk;
      } else if (option == "--format") {
        const std::string value = cursor.Value();
        if (value == "table")
          format = RecordingsFormat::kTable;
        else if (value == "csv")
          format = RecordingsFormat::kCsv;
        else if (value == "ffmetadata")
          format = RecordingsFormat::kFfmetadata;
        else if (value == "dvdauthor")
          format = RecordingsFormat::kDvdauthor;
        else
          throw UsageError("option --format takes table|csv|ffmetadata|dvdauthor, not '" + value +
                           "'");
      } else if (option == "--chapter-gap") {
        options.gap_seconds = ParseChapterGap(cursor.Value());
      } else if (option == "--rate") {
        options.rate = ParseRate(cursor.Value());
      } else if (option.size() > 1 && option[0] == '-') {
        throw UsageError("unknown option " + option);
      } else if (list.empty()) {
        list = option;
      } else {
        throw UsageError("recordings takes one date-time list");
      }
    }
    if (list.empty()) throw UsageError("recordings needs a date-time list");
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli recordings --help'.\n", stderr);
    return kExitError;
  }
  try {
    const auto recordings = FindRecordings(LoadDateTimeList(list), options);
    std::fputs(FormatRecordings(recordings, format, options.rate).c_str(), stdout);
  } catch (const Error& error) {
    return ReportError(list + ": " + error.what());
  }
  return kExitOk;
}

}  // namespace tembrix::cli
