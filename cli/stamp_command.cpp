// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli stamp INPUT... : from DV files to their date-time lists, subtitle files and
// (with --mkv) Matroska files with a date-time track and a chapter per recording. The
// work is the archive library's (archive/archive_run.h); this file reads the arguments,
// shows the progress line and prints the summary.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_run.h"
#include "archive/language_codes.h"
#include "archive/shards.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/subtitle_options.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/system_files.h"
#include "core/base/time_notation.h"
#include "core/base/utf8_path.h"
#include "core/list/recordings.h"
#include "formats/subtitle_formats.h"

namespace tembrix::cli {
namespace {

namespace fs = std::filesystem;

// Takes DV inputs through a whole archive run and reports on it. The arguments become a plan,
// which is checked before anything is started; the run then works on the files while the calling
// thread draws the progress line and turns an interrupt into a cancel. Progress and summary are
// both made from the rows the run hands out, one per file, so the functions that print share no
// state of their own. The summary is printed after the run has been waited for, and the exit
// status follows from the interrupt flag first and the failures second.
std::string Usage() {
  const std::string ids = SubtitleFormatIdList();
  return "Usage: tembrix-cli stamp INPUT... [options]\n"
         "\n"
         "For each DV file (a folder stands for the DV files in it, found by their content;\n"
         "- reads standard input): its date-time list, its subtitle files and, with --mkv,\n"
         "a Matroska file with a date/time subtitle track and a chapter per recording:\n"
         "NAME.dvdt, NAME.srt, ... and NAME.mkv, or NAME.dated.mkv for a Matroska input.\n"
         "Frames without a date (tape dropouts) carry the date before (--undated carry).\n"
         "One file that fails does not stop the others; a summary ends the run (exit\n"
         "status 1 when any file failed, 130 after Ctrl-C, which leaves the current list\n"
         "complete and nothing half-written under a final name). It accounts for every\n"
         "file of a folder: other videos are passed over (\"not DV video\"), a video file\n"
         "that cannot be read fails, the rest is counted (\"N other files ignored\").\n"
         "A file whose outputs were all made from the same input with the same settings\n"
         "is passed over (\"up to date\"; NAME.tembrix beside the list records them).\n"
         "The pictures of a Scenarist or spumux script go into a folder of its own beside\n"
         "it, NAME.sst.pictures or NAME.xml.pictures: stamp takes no --pictures.\n"
         "\n"
         "  -d DIR                  write everything into DIR (default: beside each input)\n"
         "  --format FORMAT         " +
         ids +
         "\n"
         "                          (repeatable; default srt, which players load beside\n"
         "                          NAME.mkv or NAME.mp4 and show at the video's times;\n"
         "                          microdvd only when asked for: mpv and FFmpeg load it\n"
         "                          beside the video too and read its frames at a rate of\n"
         "                          their own)\n"
         "  --mkv                   also write NAME.mkv: every stream copied unchanged, an ASS\n"
         "                          date/time track and a chapter per recording\n"
         "  --mkv-subtitles-default show the date/time track without being chosen\n"
         "  --mkv-checksums         a CRC-32 in every Matroska element, so damage can be found\n"
         "                          later (the copy takes about half as long again)\n"
         "  --mkv-language CODE     the track's ISO 639-2 language, three lowercase letters,\n"
         "                          either form where it has two (ger or deu); default und\n"
         "  --chapter-gap SECONDS   a recording starts where the recorded time jumps forward\n"
         "                          by more than this, or goes back (default " +
         DefaultChapterGapText() +
         ": within\n"
         "                          a recording the time keeps step with the frames to within\n"
         "                          a second; capture tools split tapes by the same rule)\n"
         "  --subfolders            a folder stands for the DV files of its subfolders too\n"
         "                          (not hidden ones, nor a tape's clip or pictures folders);\n"
         "                          with -d their outputs go into the same subfolders of DIR\n"
         "  --split                 one clip per recording instead of one file per tape, named\n"
         "                          by its start (2003-12-25_14-30-05.mkv with its own .dvdt\n"
         "                          and subtitle files) in a folder named after the tape; the\n"
         "                          clips are copies cut at frame boundaries\n"
         "  --mp4                   also write NAME.mp4 for sharing: H.264 and AAC (a second\n"
         "                          stereo pair only when it has sound), deinterlaced, a\n"
         "                          date/time track (mov_text, shown on demand), a chapter per\n"
         "                          recording, the index first; and NAME.vtt beside it for\n"
         "                          browsers (with --split and without --mkv: MP4 clips only)\n"
         "  --crf N                 the MP4's quality, x264's CRF 0-51 (default 20)\n"
         "  --encoder-preset NAME   x264's speed preset, ultrafast to veryslow (default medium)\n"
         "  --burn-in               draw the date into the MP4's picture instead of a track\n"
         "                          (no mov_text track, no NAME.vtt): libass draws it through\n"
         "                          FFmpeg's ass filter from the .ass file of the same\n"
         "                          settings, at the stored size, as the ASS preview, mpv and\n"
         "                          VLC draw that file; needs --mp4\n"
         "  --time-zone ZONE        where the tape was filmed, for the recording date written\n"
         "                          into each video file and its modification time: an offset\n"
         "                          (+08:00) or a zone name (Asia/Shanghai); default: this\n"
         "                          machine's zone on that date; unknown: the local date\n"
         "                          without an offset, no creation time\n"
         "  --shard K/N             only the K-th of N parts of the files, for the tasks of a\n"
         "                          job array (Slurm, Kubernetes): a file's part follows from\n"
         "                          the SHA-256 of its path within the folder given, the same\n"
         "                          on every node; with --mkv, --mp4 or --split it needs\n"
         "                          --time-zone\n"
         "  -j N                    read N files at once (default 1; with --mkv, -j 2 pays on\n"
         "                          two cores even on one disk: one copy is worked on while\n"
         "                          the disk takes another's)\n"
         "  --force                 redo files that are up to date\n"
         "  -q, --quiet             no progress, no summary unless a file failed\n"
         "  --tv-type auto|pal|ntsc as below; auto (default): the standard of each video\n"
         "  -h, --help              show this help\n";
}

// The plan is what the run works from; quiet and help concern this command alone.
struct StampOptions {
  archive::ArchivePlan plan;
  bool quiet = false;
  bool help = false;
};

// Parses the arguments; raises UsageError.
StampOptions ParseArguments(int argc, char** argv) {
  StampOptions options;
  // A reference into options, so what the callback below stores is part of the result returned.
  archive::ArchivePlan& plan = options.plan;
  // The callback sees the arguments first and handles those of this command. Returning true marks
  // an option as taken, false leaves it to the parser shared with the subtitle options, whose
  // results are copied into the plan afterwards.
  const SubtitleOptions subtitles = ParseSubtitleOptions(
      archive::ArchivePlan::ArchiveStampSettings(), argc, argv, [&](ArgumentCursor& cursor) {
        const std::string_view option = cursor.Current();
        if (option == "-h" || option == "--help") {
          // Only noted here: parsing goes on, and the checks after it are skipped when help is
          // wanted, so a bare --help is not answered with a missing INPUT.
          options.help = true;
        } else if (option == "-q" || option == "--quiet") {
          options.quiet = true;
        } else if (option == "--force") {
          plan.force = true;
        } else if (option == "-d") {
          plan.out_dir = cursor.Value();
        } else if (option == "--format") {
          const std::string id = ParseSubtitleFormat(option, cursor.Value());
          // A format named twice is kept once, in the place of its first mention.
          if (std::find(plan.formats.begin(), plan.formats.end(), id) == plan.formats.end()) {
            plan.formats.push_back(id);
          }
        } else if (option == "--mkv") {
          plan.mkv.write = true;
        } else if (option == "--mkv-subtitles-default") {
          plan.mkv.subtitles_default = true;
        } else if (option == "--mkv-checksums") {
          plan.mkv.checksums = true;
        } else if (option == "--mkv-language") {
          plan.mkv.language = cursor.Value();
          // The check returns a fault for a bad code and nothing for a good one, so a wrong code
          // stops the command here, before any file is touched.
          if (const auto fault = archive::LanguageCodeFault(plan.mkv.language))
            throw UsageError("option --mkv-language: " + English(*fault));
        } else if (option == "--subfolders") {
          plan.subfolders = true;
        } else if (option == "--split") {
          plan.split = true;
        } else if (option == "--mp4") {
          plan.mp4.write = true;
        } else if (option == "--burn-in") {
          plan.mp4.burn_in = true;
        } else if (option == "--crf") {
          plan.mp4.crf = ParseRangedInt("--crf", cursor.Value(), 0, 51);
        } else if (option == "--encoder-preset") {
          static constexpr const char* kPresets[] = {"ultrafast", "superfast", "veryfast",
                                                     "faster",    "fast",      "medium",
                                                     "slow",      "slower",    "veryslow"};
          const std::string value(cursor.Value());
          // The whole name must match: "slow" is found, while "Slow" or "slo" is refused.
          if (std::find(std::begin(kPresets), std::end(kPresets), value) == std::end(kPresets)) {
            throw UsageError("option --encoder-preset: '" + value +
                             "' is not an x264 preset (ultrafast, superfast, veryfast, faster, "
                             "fast, medium, slow, slower, veryslow)");
          }
          plan.mp4.preset = value;
        } else if (option == "--shard") {
          // ParseShard reports a bad value as a general Error. It is raised again as a UsageError
          // so that the user also gets the hint to the help; the time zone below is treated the
          // same way.
          try {
            plan.shard = archive::ParseShard(cursor.Value());
          } catch (const Error& error) {
            throw UsageError(error.what());
          }
        } else if (option == "--time-zone") {
          try {
            plan.time_zone = archive::ParseTimeZone(cursor.Value());
          } catch (const Error& error) {
            throw UsageError(error.what());
          }
        } else if (option == "--chapter-gap") {
          plan.chapter_gap = ParseChapterGap(cursor.Value());
        } else if (option == "-j") {
          // At least one file is read at a time and at most 64; a value such as 0 is refused, not
          // adjusted.
          plan.jobs = ParseRangedInt("-j", cursor.Value(), 1, 64);
        } else if (option == "-o" || option == "--output") {
          // Refused by name, since one output file does not fit a command that makes several per
          // input.
          throw UsageError("stamp writes beside each input or into -d DIR; it takes no " +
                           std::string(option));
        } else {
          // Not an option of this command: the shared parser decides what it is.
          return false;
        }
        return true;
      });
  // The shared parser knows --pictures, so the option has to be turned down here, after parsing.
  // One folder could not serve the scripts of several inputs.
  if (!options.help && !subtitles.scenarist.pictures_folder.empty()) {
    throw UsageError(
        "stamp puts each script's pictures into a folder of its own beside it "
        "(NAME.sst.pictures); it takes no --pictures");
  }
  // These fields are filled from the shared parser's result, which is complete only after it
  // returns.
  plan.inputs = subtitles.positional;
  plan.stamp = subtitles.stamp;
  plan.scenarist = subtitles.scenarist;
  plan.tv_type = subtitles.tv_type;
  // The default is added after parsing, so that a named format replaces it: --format ass gives ass
  // alone, not srt and ass.
  if (plan.formats.empty()) plan.formats.push_back("srt");
  // Tested after all arguments are known, so --burn-in may stand before --mp4 on the command line.
  if (!options.help && plan.mp4.burn_in && !plan.mp4.write)
    throw UsageError("--burn-in draws the date into the MP4's picture: it needs --mp4");
  if (!options.help && plan.inputs.empty()) throw UsageError("stamp needs at least one INPUT");
  return options;
}

// A negative number of seconds means that no duration is known, and shows as a dash.
std::string ClockText(double seconds) {
  return seconds < 0 ? "-" : SecondsText(seconds, TimeNotation::kDuration);
}

// Draws one line over the last one: the first running file with its place in the batch, how many
// more are running, the share of the whole batch and an estimate of the time left. It works on the
// rows returned by one call of run.Rows(), so the position and the count agree with each other.
void ShowProgress(const archive::ArchiveRun& run, double elapsed) {
  const std::vector<archive::FileRow> rows = run.Rows();
  const archive::FileRow* current = nullptr;
  int running = 0;
  size_t index = 0, current_index = 0;
  for (const archive::FileRow& row : rows) {
    // Counted before the state is tested, so that files which are not running keep their numbers
    // and the first file is 1, not 0.
    ++index;
    if (row.state != archive::FileState::kRunning) continue;
    ++running;
    // Only the first running row is named; with -j 3 the others appear as "(+2)".
    if (!current) {
      current = &row;
      current_index = index;
    }
  }
  const double batch = run.BatchProgress().Fraction();
  std::string left = "";
  // The estimate assumes the rest goes at the pace so far: after 60 seconds with a quarter done,
  // 60 * 0.75 / 0.25 = 180 seconds are left. The thresholds keep the divisor away from zero and
  // hold back early guesses made from too little work.
  if (batch > 0.01 && elapsed > 1.0) {
    left = "  ";
    left += SecondsText(elapsed * (1.0 - batch) / batch, TimeNotation::kClock);
    left += " left";
  }
  std::string file;
  if (current) {
    file = "[";
    file += std::to_string(current_index);
    file += "/";
    file += std::to_string(rows.size());
    file += "] ";
    // The name goes through ShownFileName because it comes from the disk and is written straight
    // to the terminal, where control characters would act.
    file += ShownFileName(Utf8Path(current->input).filename().string());
    file += " ";
    file += std::to_string(static_cast<int>(100 * current->progress));
    file += "%";
    if (running > 1) {
      file += " (+";
      file += std::to_string(running - 1);
      file += ")";
    }
  }
  // The carriage return goes back to the start of the line, and the escape sequence at the end
  // erases what a longer earlier line left behind. No newline is written, so the line stays in
  // place.
  std::fprintf(stderr, "\r%s  batch %d%%%s\033[K", file.c_str(), static_cast<int>(100 * batch),
               left.c_str());
  std::fflush(stderr);
}

// Gives the last column of the summary. The output names are joined first because three of the
// states show them: up to date, stopped and done.
std::string Outcome(const archive::FileRow& row) {
  std::string outputs;
  for (const std::string& output : row.facts.outputs) {
    if (!outputs.empty()) outputs += ' ';
    outputs += ShownFileName(output);
  }
  switch (row.state) {
    case archive::FileState::kFailed:
      // The reason can contain a file name, so it is passed through ShownFileName as well.
      return "error: " + ShownFileName(English(row.facts.reason));
    case archive::FileState::kUpToDate:
      return "up to date: " + outputs;
    case archive::FileState::kSkipped:
      return "skipped: " + ShownFileName(English(row.facts.reason));
    case archive::FileState::kStopped:
      // The files named here were finished before the stop and stay on disk.
      return "stopped; kept: " + outputs;
    case archive::FileState::kWaiting:
    case archive::FileState::kRunning:
      return "not started";
    case archive::FileState::kDone:
      // A finished file leaves the switch and shows its outputs without a word in front.
      break;
  }
  return outputs;
}

// Prints one table row per file to standard output, then the counts of files passed over. Two
// passes are made over the rows, as the width of the first column must be known before the header
// is printed.
void PrintSummary(const std::vector<archive::FileRow>& rows, size_t other_files,
                  size_t other_shard_files) {
  // Names as ShownFileName shows them: a crafted name cannot steer the terminal.
  size_t width = 4;
  // Measured on the shown form of the name, which may differ in length from the stored one. The
  // starting width of 4 fits the heading "file".
  for (const archive::FileRow& row : rows) width = std::max(width, ShownFileName(row.input).size());
  std::printf("%-*s  %8s  %10s  %-19s  %-19s  %12s  %s\n", static_cast<int>(width), "file",
              "frames", "recordings", "first", "last", "duration", "outputs / error");
  for (const archive::FileRow& row : rows) {
    const archive::FileFacts& facts = row.facts;
    // Negative counts and empty dates stand for facts that are not known, and show as dashes. The
    // strings made by to_string live until the end of the whole call, so their c_str() pointers
    // remain valid while printf reads them.
    std::printf("%-*s  %8s  %10s  %-19s  %-19s  %12s  %s\n", static_cast<int>(width),
                ShownFileName(row.input).c_str(),
                facts.frames < 0 ? "-" : std::to_string(facts.frames).c_str(),
                facts.recordings < 0 ? "-" : std::to_string(facts.recordings).c_str(),
                facts.first.empty() ? "-" : facts.first.c_str(),
                facts.last.empty() ? "-" : facts.last.c_str(), ClockText(facts.seconds).c_str(),
                Outcome(row).c_str());
  }
  // Left out when it is zero, so an ordinary run ends with the table.
  if (other_files > 0) {
    std::printf("%zu other %s ignored\n", other_files, other_files == 1 ? "file" : "files");
  }
  if (other_shard_files > 0) {
    std::printf("%zu %s left to the other shards\n", other_shard_files,
                other_shard_files == 1 ? "file" : "files");
  }
}

}  // namespace

// Runs in a fixed order: parse, check the plan, warn, start, watch, wait, report. Until
// run.Start() is reached, every error returns directly with no work to stop.
int RunStampCommand(int argc, char** argv) {
  StampOptions options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli stamp --help'.\n", stderr);
    return kExitError;
  } catch (const Error& error) {
    // Other errors of parsing are printed without the hint, since the help would not explain them.
    return ReportError(error.what());
  }
  if (options.help) {
    // The help has two parts, this command's own options and those it shares with the other
    // subtitle commands.
    std::printf("%s\n%s", Usage().c_str(), kSubtitleOptionsHelp);
    return kExitOk;
  }
  try {
    // A plan whose settings cannot work together is refused here, before the run is built from it
    // and looks for files.
    archive::CheckPlan(options.plan);
  } catch (const Error& error) {
    return ReportError(error.what());
  }
  for (const Message& warning : archive::PlanWarnings(options.plan)) ReportWarning(warning);

  // The workers take the files in order; this thread shows the progress and turns Ctrl-C
  // into the run's cancel.
  const bool show_progress = !options.quiet && sys::IsTerminal(2);
  archive::ArchiveRun run(options.plan);  // the files of the batch, found and named
  // Set up before Start, so that an interrupt during the first file already finds its handler.
  InterruptHandlers interrupt_handlers;
  run.Start();
  const auto started = std::chrono::steady_clock::now();
  // Three callbacks: one tells when the run is over, one cancels it, and one draws the progress.
  // The last is nullptr with --quiet or when standard error is not a terminal, which keeps control
  // sequences out of log files.
  WatchWork([&] { return run.IsFinished(); }, [&] { run.Cancel(); },
            show_progress ? std::function<void()>([&] {
              const auto now = std::chrono::steady_clock::now();
              ShowProgress(run, std::chrono::duration<double>(now - started).count());
            })
                          : nullptr);
  // Waits for the run to end before its results are read; after a cancel this lets the work stop
  // in order.
  run.Wait();
  // Erases the progress line, so that the summary starts on an empty one.
  if (show_progress) std::fputs("\r\033[K", stderr);

  const std::vector<archive::FileRow> rows = run.Rows();
  const bool failed = run.Summary().failed > 0;
  // With --quiet the summary still appears when a file failed, so a failure is not passed over in
  // silence.
  if (!options.quiet || failed) PrintSummary(rows, run.OtherFiles(), run.OtherShardFiles());
  // Standard output is buffered when it goes to a file or pipe; flushing it here keeps the summary
  // ahead of the messages below when both streams end in the same place.
  std::fflush(stdout);
  // Warnings are told even with --quiet: an output is then not what a sound file gives.
  for (const archive::FileRow& row : rows) {
    for (const Message& warning : row.facts.warnings) ReportWarning(row.input, warning);
    // Failures already stand in the table and are repeated as errors, for a caller that keeps only
    // the error messages.
    if (row.state == archive::FileState::kFailed)
      ReportError(ShownFileName(row.input) + ": " + English(row.facts.reason));
  }
  // An interrupt decides the status even when files failed too, so a script can tell a stopped
  // batch from one that ran to its end.
  if (g_interrupted) return kExitInterrupted;
  return failed ? kExitError : kExitOk;
}

}  // namespace tembrix::cli
