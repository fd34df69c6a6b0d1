// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli recordings LIST: the recordings of a date-time list, as a table, CSV,
// FFmpeg chapters or dvdauthor chapter times.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/list/recordings.h"
#include "core/subtitles/video_standard.h"
#include "report/tape_reading.h"

namespace tembrix::cli {
namespace {

// Turns a date-time list, and optionally its DV video, into a listing of recordings on standard
// output. The argument loop only gathers choices; the work then loads the list, reads the video if
// one is named, settles the frame rate, finds the recordings and formats them. The rate comes from
// the first source that applies: --rate, a named --tv-type, the video, the list's own steps, and
// at last PAL. Wrong usage ends with a hint to the help, while a failure of the work prints its
// message without one.
std::string Usage() {
  return "Usage: tembrix-cli recordings LIST [options]\n"
         "\n"
         "Lists the recordings of a date-time list: number, first frame, start and end\n"
         "date/time, duration. A recording starts where the recorded time jumps forward by\n"
         "more than the gap or goes back; frames without a date never start one, nor\n"
         "does a misread of under a second when the recording goes on after it. With the\n"
         "video, a recording also starts where the camcorder flags one (REC ST, as dvgrab\n"
         "-autosplit splits), also within steady dates.\n"
         "\n"
         "  --video FILE            the DV video of the list, read whole for the camcorder's\n"
         "                          recording-start flags, its frame rate and the timecode\n"
         "                          range of each recording (a column of the table, two\n"
         "                          fields of CSV)\n"
         "  --format FORMAT         table (default), csv, ffmetadata (FFmpeg's chapter file:\n"
         "                          ffmpeg -i in -i chapters.txt -map_chapters 1 ...) or\n"
         "                          dvdauthor (the chapter times of <vob chapters=\"...\">)\n"
         "  --chapter-gap SECONDS   the gap (default " +
         DefaultChapterGapText() +
         ")\n"
         "  --tv-type auto|pal|ntsc the video standard: 25 or 30000/1001 frames per second;\n"
         "                          auto (default): the one the list's one-second steps tell,\n"
         "                          PAL for a list too short to tell (with a warning)\n"
         "  --rate FPS              frames per second of the video, over --tv-type: 25,\n"
         "                          30000/1001 or another N or N/D from 1 to 240\n"
         "                          (N, D up to 1000000)\n"
         "  -h, --help              show this help\n";
}

constexpr long long kMaxRateTerm = 1000000;
// The bound is tested as num <= 240 * den, without a division; with den at its limit the product
// is 240000000, far inside 64 bits.
constexpr long long kMaxFramesPerSecond = 240;
// dvdauthor takes at most this many chapters a title.
constexpr size_t kDvdauthorMaxChapters = 99;

// Accepts N or N/D and refuses anything left over. For "30000/1001" the slash is at index 5, num
// becomes 30000 and den 1001, and 30000 lies between 1001 and 240 * 1001 = 240240, so the rate
// passes. "241" fails the upper bound and "1/2" the lower one, as the rate must be at least 1.
FrameRate ParseRate(const std::string& text) {
  const size_t slash = text.find('/');
  char* end = nullptr;
  const long long num = std::strtoll(text.c_str(), &end, 10);
  long long den = 1;
  // strtoll leaves end at the start when it finds no number. A number too large for it comes back
  // as the greatest long long, which the term limit below refuses.
  bool good = end != text.c_str() && num > 0;
  if (slash != std::string::npos) {
    // The numerator must stop exactly at the slash, so "25x/1" is refused.
    good = good && end == text.c_str() + slash;
    char* den_end = nullptr;
    den = std::strtoll(text.c_str() + slash + 1, &den_end, 10);
    // An empty denominator, as in "25/", parses as 0 and fails on den > 0.
    good = good && *den_end == '\0' && den > 0;
  } else {
    good = good && *end == '\0';
  }
  // Terms and rate bounded so that frame times stay exact in 64 bits and mean a video.
  good = good && num <= kMaxRateTerm && den <= kMaxRateTerm && num >= den &&
         num <= kMaxFramesPerSecond * den;
  if (!good)
    throw UsageError(
        "option --rate takes frames per second, 25 or 30000/1001 (from 1 to 240), "
        "not '" +
        text + "'");
  return {num, den};
}

}  // namespace

int RunRecordingsCommand(int argc, char** argv) {
  std::string list;
  std::string video;
  RecordingsFormat format = RecordingsFormat::kTable;
  RecordingOptions options;
  // True once options.rate holds a final value, from --rate or from the video; the choice by video
  // standard is then passed over.
  bool rate_given = false;
  int tv_type = -1;  // -1 automatic
  try {
    for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
      const std::string option(cursor.Current());
      if (option == "-h" || option == "--help") {
        std::fputs(Usage().c_str(), stdout);
        // Help ends the command at once: arguments after it are not looked at, and no list is
        // needed.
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
      } else if (option == "--video") {
        video = cursor.Value();
      } else if (option == "--chapter-gap") {
        options.gap_seconds = ParseChapterGap(cursor.Value());
      } else if (option == "--rate") {
        options.rate = ParseRate(cursor.Value());
        rate_given = true;
      } else if (option == "--tv-type") {
        const std::string value = cursor.Value();
        if (value == "auto")
          tv_type = -1;
        else if (value == "pal")
          tv_type = kTvPal;
        else if (value == "ntsc")
          tv_type = kTvNtsc;
        else
          throw UsageError("option --tv-type takes auto|pal|ntsc, not '" + value + "'");
      } else if (option.size() > 1 && option[0] == '-') {
        throw UsageError("unknown option " + option);
      } else if (list.empty()) {
        // A lone "-" also gets here, since the test for options asks for more than one character,
        // and is taken as the list's name.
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
    const DateTimeList lines = DateTimeList::Load(list);
    std::optional<Message> standard_warning;  // told once the list has proved good
    std::vector<int64_t> camera_starts;
    std::optional<report::TapeReading> tape;
    if (!video.empty()) {
      // The video is read even when --rate or --tv-type settles the rate, because its recording
      // starts and timecodes are wanted as well.
      tape = report::ReadTape(video);
      camera_starts = tape->camera_starts;
      // The video's own rate counts only when neither --rate nor a named standard was given; with
      // --tv-type pal, tv_type is no longer negative and the block below sets the rate.
      if (!rate_given && tv_type < 0) {
        options.rate = tape->rate;
        rate_given = true;
      }
    }
    if (!rate_given) {
      if (tv_type < 0) {
        // The result is empty when the list does not tell its standard. PAL is then assumed, and
        // the warning is kept back until FindRecordings has returned, so a list that fails there
        // gives its error alone.
        const std::optional<int> measured = MeasuredTvType(MeasuredFrameRate(lines));
        if (!measured) standard_warning = PalAssumedWarning(list);
        tv_type = measured.value_or(kTvPal);
      }
      const VideoStandard& standard = VideoStandardOf(tv_type);
      options.rate = standard.rate;
    }
    // With no video, camera_starts is empty and the recorded times alone decide the cuts.
    const auto recordings = FindRecordings(lines, options, camera_starts);
    if (standard_warning) {
      ReportWarning(*standard_warning);
    }
    if (lines.Shape() == ListShape::kUnfinished) {
      ReportWarning(UnfinishedListWarning(list));
    }
    if (format == RecordingsFormat::kDvdauthor && recordings.size() > kDvdauthorMaxChapters) {
      // A warning only: the chapters are still written in full, and it goes to standard error so
      // that piped output stays usable.
      std::fprintf(stderr,
                   "tembrix-cli: warning: %zu chapters: dvdauthor takes at most %zu a title; "
                   "split the video or raise --chapter-gap\n",
                   recordings.size(), kDvdauthorMaxChapters);
    }
    if (tape) {
      std::vector<RecordingTimecodes> timecodes;
      for (const Recording& r : recordings) {
        const auto [first, last] = tape->TimecodeRange(r.first_frame, r.last_frame);
        // A recording without timecodes gets an empty entry instead of none, which keeps timecodes
        // at one entry per recording, in the same order.
        timecodes.push_back(first
                                ? RecordingTimecodes{DvTimecodeText(*first), DvTimecodeText(*last)}
                                : RecordingTimecodes{});
      }
      std::fputs(FormatRecordings(recordings, format, options.rate, timecodes).c_str(), stdout);
    } else {
      std::fputs(FormatRecordings(recordings, format, options.rate).c_str(), stdout);
    }
  } catch (const NotADateTimeList& error) {
    // The handlers from here down to the video's print the error's own text; only the last one
    // puts the list's name in front, so the special cases have to come before it.
    return ReportError(error.what());
  } catch (const ListLineError& error) {  // names the file and the line
    return ReportError(error.what());
  } catch (const SourceError& error) {  // names the video
    return ReportError(error.what());
  } catch (const Error& error) {
    return ReportError(list + ": " + error.what());
  }
  return kExitOk;
}

}  // namespace tembrix::cli
