// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli stamp INPUT... : from DV files to their date-time lists, subtitle files and
// (with --mkv) Matroska files with a date-time track and a chapter per recording.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "archive/clip_split.h"
#include "archive/stamp_inputs.h"
#include "archive/stamp_record.h"
#include "archive/time_zone.h"
#include "cli/ass_track.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/standard_input.h"
#include "cli/subtitle_options.h"
#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/file_sink.h"
#include "core/base/integer_text.h"
#include "core/dv/extraction_run.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"
#include "core/presets/presets.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"
#include "media/dv_file_reader.h"
#include "media/matroska_writer.h"
#include "media/mp4_encoder.h"

namespace tembrix::cli {
namespace {

namespace fs = std::filesystem;

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

std::string Usage() {
  const std::string ids = SubtitleFormatIdList();
  return "Usage: tembrix-cli stamp INPUT... [options]\n"
         "\n"
         "For each DV file (a folder stands for the DV files in it, found by their content;\n"
         "- reads standard input): its date-time list, its subtitle files and, with --mkv,\n"
         "a Matroska file with a date/time subtitle track and a chapter per recording:\n"
         "NAME.dvdt, NAME.sub, ... and NAME.mkv, or NAME.dated.mkv for a Matroska input.\n"
         "One file that fails does not stop the others; a summary ends the run (exit\n"
         "status 1 when any file failed, 130 after Ctrl-C, which leaves the current list\n"
         "complete and nothing half-written under a final name). It accounts for every\n"
         "file of a folder: other videos are passed over (\"not DV video\"), a video file\n"
         "that cannot be read fails, the rest is counted (\"N other files ignored\").\n"
         "A file whose outputs were all made from the same input with the same settings\n"
         "is passed over (\"up to date\"; NAME.tembrix beside the list records them).\n"
         "\n"
         "  -d DIR                  write everything into DIR (default: beside each input)\n"
         "  --format FORMAT         " +
         ids +
         " (repeatable; default microdvd)\n"
         "  --mkv                   also write NAME.mkv: every stream copied unchanged, an ASS\n"
         "                          date/time track and a chapter per recording\n"
         "  --mkv-subtitles-default show the date/time track without being chosen\n"
         "  --mkv-checksums         a CRC-32 in every Matroska element, so damage can be found\n"
         "                          later (the copy takes about half as long again)\n"
         "  --mkv-language CODE     the track's ISO 639-2 language (default und)\n"
         "  --chapter-gap SECONDS   a recording starts where the recorded time jumps forward\n"
         "                          by more than this, or goes back (default " +
         DefaultChapterGapText() +
         ": within\n"
         "                          a recording the time keeps step with the frames to within\n"
         "                          a second; capture tools split tapes by the same rule)\n"
         "  --split                 one clip per recording instead of one file per tape, named\n"
         "                          by its start (2003-12-25_14-30-05.mkv with its own .dvdt\n"
         "                          and subtitle files) in a folder named after the tape; the\n"
         "                          clips are copies cut at frame boundaries\n"
         "  --mp4                   also write NAME.mp4 for sharing: H.264 and AAC (a second\n"
         "                          stereo pair only when it has sound), deinterlaced, a\n"
         "                          date/time track (mov_text, shown on demand), a chapter per\n"
         "                          recording, the index first; and NAME.vtt beside it for\n"
         "                          browsers\n"
         "  --crf N                 the MP4's quality, x264's CRF 0-51 (default 20)\n"
         "  --encoder-preset NAME   x264's speed preset, ultrafast to veryslow (default medium)\n"
         "  --time-zone ZONE        where the tape was filmed, for the recording date written\n"
         "                          into each video file and its modification time: an offset\n"
         "                          (+08:00) or a zone name (Asia/Shanghai); default: this\n"
         "                          machine's zone on that date\n"
         "  -j N                    read N files at once (default 1; with --mkv, -j 2 pays on\n"
         "                          two cores even on one disk: one copy is worked on while\n"
         "                          the disk takes another's)\n"
         "  --force                 redo files that are up to date\n"
         "  -q, --quiet             no progress, no summary unless a file failed\n"
         "  --tv-type auto|pal|ntsc as below; auto (default): the standard of each video\n"
         "  -h, --help              show this help\n";
}

struct StampOptions {
  std::vector<std::string> inputs;
  std::string out_dir;
  std::vector<std::string> formats;
  bool mkv = false;
  bool mkv_subtitles_default = false;
  bool mkv_checksums = false;
  bool split = false;
  bool mp4 = false;
  int crf = 20;
  std::string encoder_preset = "medium";
  archive::TimeZoneChoice time_zone;
  std::string mkv_language = "und";
  double chapter_gap = kDefaultChapterGapSeconds;
  int jobs = 1;
  bool quiet = false;
  bool force = false;
  bool help = false;
  SubtitleOptions subtitles;
};

// One input file of the batch, what became of it, and its progress (written by its
// worker, read by the terminal loop).
struct FileTask {
  std::string input;    // as given, "-" for standard input
  std::string error;    // set before the batch when the file cannot be taken
  std::string skipped;  // why it is passed over: "not DV video", "up to date"
  int64_t size = 1;     // weight in the batch's progress

  // Progress, 0 to 1: `done` up to the Matroska copy, which then takes the rest as its
  // bytes are read.
  std::atomic<double> done{0.0};
  std::atomic<bool> copying{false};
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> cancelled{false};
  std::deque<SubtitleProgress> subtitle_progress;  // one per subtitle run, made up front
  media::MatroskaProgress mkv_progress;

  // Results, read after the worker ended.
  int64_t frames = -1;
  int recordings = -1;
  std::string first, last;  // dated records
  double seconds = -1.0;
  std::vector<std::string> outputs;
  std::vector<std::string> warnings;  // what was worked around or left out
  bool interrupted = false;

  double Progress() const {
    if (finished.load()) return 1.0;
    const double before_copy = done.load();
    const int64_t total = mkv_progress.bytes_total.load();
    if (!copying.load() || total <= 0) return before_copy;
    const double copied = std::min(1.0, double(mkv_progress.bytes_read.load()) / double(total));
    return before_copy + (1.0 - before_copy) * copied;
  }
};

// Parses the arguments; raises UsageError.
StampOptions ParseArguments(int argc, char** argv) {
  StampOptions options;
  // Its outputs are watched rather than edited: a dropout keeps the subtitle before it
  // instead of showing a date of zeros.
  StampSettings defaults;
  defaults.records.undated_frames = UndatedFrames::kCarry;
  options.subtitles = ParseSubtitleOptions(defaults, argc, argv, [&](ArgumentCursor& cursor) {
    const std::string_view option = cursor.Current();
    if (option == "-h" || option == "--help") {
      options.help = true;
    } else if (option == "-q" || option == "--quiet") {
      options.quiet = true;
    } else if (option == "--force") {
      options.force = true;
    } else if (option == "-d") {
      options.out_dir = cursor.Value();
    } else if (option == "--format") {
      const std::string id = ParseSubtitleFormat(option, cursor.Value());
      if (std::find(options.formats.begin(), options.formats.end(), id) == options.formats.end()) {
        options.formats.push_back(id);
      }
    } else if (option == "--mkv") {
      options.mkv = true;
    } else if (option == "--mkv-subtitles-default") {
      options.mkv_subtitles_default = true;
    } else if (option == "--mkv-checksums") {
      options.mkv_checksums = true;
    } else if (option == "--mp4") {
      options.mp4 = true;
    } else if (option == "--crf") {
      options.crf = ParseRangedInt("--crf", cursor.Value(), 0, 51);
    } else if (option == "--encoder-preset") {
      static constexpr const char* kPresets[] = {"ultrafast", "superfast", "veryfast",
                                                 "faster",    "fast",      "medium",
                                                 "slow",      "slower",    "veryslow"};
      const std::string value(cursor.Value());
      if (std::find(std::begin(kPresets), std::end(kPresets), value) == std::end(kPresets)) {
        throw UsageError("option --encoder-preset: '" + value +
                         "' is not an x264 preset (ultrafast, superfast, veryfast, faster, fast, "
                         "medium, slow, slower, veryslow)");
      }
      options.encoder_preset = value;
    } else if (option == "--split") {
      options.split = true;
    } else if (option == "--time-zone") {
      try {
        options.time_zone = archive::ParseTimeZone(cursor.Value());
      } catch (const Error& error) {
        throw UsageError(error.what());
      }
    } else if (option == "--mkv-language") {
      options.mkv_language = cursor.Value();
    } else if (option == "--chapter-gap") {
      options.chapter_gap = ParseChapterGap(cursor.Value());
    } else if (option == "-j") {
      options.jobs = ParseRangedInt("-j", cursor.Value(), 1, 64);
    } else if (option == "-o" || option == "--output") {
      throw UsageError("stamp writes beside each input or into -d DIR; it takes no " +
                       std::string(option));
    } else {
      return false;
    }
    return true;
  });
  options.inputs = options.subtitles.positional;
  if (options.formats.empty()) options.formats.push_back("microdvd");
  if (!options.help && options.inputs.empty()) throw UsageError("stamp needs at least one INPUT");
  return options;
}

// Where an output of `input` goes: beside it or in `out_dir`, named after it.
std::string OutputName(const StampOptions& options, const std::string& input,
                       std::string_view extension) {
  return archive::OutputName(OutputBaseName(input), extension, options.out_dir);
}

std::string MatroskaName(const StampOptions& options, const std::string& input) {
  return archive::MatroskaOutputName(OutputBaseName(input), options.out_dir);
}

// The extensions of every output a file may have had from a run, whatever its options.
std::vector<std::string> OutputExtensions() {
  std::vector<std::string> extensions = {".dvdt", std::string(archive::kStampRecordExtension)};
  for (const SubtitleFormatDescriptor* format : SubtitleFormats())
    extensions.emplace_back(format->extension);
  return extensions;
}

// The settings that shape each output, as the digests the record keeps. The version is
// part of each: a new program may read or write a file differently.
std::string SubtitleSettingsText(const StampOptions& options) {
  return PresetText(options.subtitles.stamp, options.subtitles.scenarist) +
         "\npictures=" + options.subtitles.scenarist.pictures_folder +
         "\ntv-type-forced=" + (options.subtitles.scenarist.tv_type_forced ? "1" : "0") + "\n";
}

std::string ZoneSettingsText(const StampOptions& options) {
  return "time-zone=" + options.time_zone.text + "\n";
}

std::string Mp4SettingsText(const StampOptions& options) {
  return "mp4\ncrf=" + std::to_string(options.crf) + "\npreset=" + options.encoder_preset +
         "\ndefault=" + (options.mkv_subtitles_default ? "1" : "0") +
         "\nlanguage=" + options.mkv_language + "\n";
}

std::string SplitSettingsText(const StampOptions& options) {
  std::string text = "split\nformats=";
  for (const std::string& id : options.formats) text += id + ",";
  char mkv[128];
  std::snprintf(mkv, sizeof mkv, "\nchapter-gap=%.17g\ndefault=%d\nlanguage=", options.chapter_gap,
                options.mkv_subtitles_default ? 1 : 0);
  return text + mkv + options.mkv_language + "\n" + ZoneSettingsText(options) +
         (options.mkv || !options.mp4 ? "mkv\n" : "") +
         (options.mp4 ? Mp4SettingsText(options) : "");
}

std::vector<archive::WantedOutput> WantedOutputs(const StampOptions& options,
                                                 const std::string& input) {
  const std::string version = "tembrix " TEMBRIX_VERSION "\n";
  std::vector<archive::WantedOutput> wanted;
  const std::string subtitles = SubtitleSettingsText(options);
  if (options.split) {
    // The clips are known from the list only: the list's digest stands for them all, and
    // the record names each clip file made.
    wanted.push_back({OutputName(options, input, ".dvdt"),
                      archive::SettingsDigest(version + SplitSettingsText(options) + subtitles)});
    return wanted;
  }
  wanted.push_back({OutputName(options, input, ".dvdt"), archive::SettingsDigest(version)});
  for (const std::string& format_id : options.formats) {
    wanted.push_back({OutputName(options, input, FindSubtitleFormat(format_id)->extension),
                      archive::SettingsDigest(version + "format=" + format_id + "\n" + subtitles)});
  }
  if (options.mp4) {
    wanted.push_back({OutputName(options, input, ".mp4"),
                      archive::SettingsDigest(version + Mp4SettingsText(options) +
                                              ZoneSettingsText(options) + subtitles)});
    wanted.push_back({OutputName(options, input, ".vtt"),
                      archive::SettingsDigest(version + "format=webvtt\n" + subtitles)});
  }
  if (options.mkv) {
    char mkv[256];
    std::snprintf(mkv, sizeof mkv, "mkv\nchapter-gap=%.17g\ndefault=%d\nchecksums=%d\nlanguage=",
                  options.chapter_gap, options.mkv_subtitles_default ? 1 : 0,
                  options.mkv_checksums ? 1 : 0);
    wanted.push_back({MatroskaName(options, input),
                      archive::SettingsDigest(version + mkv + options.mkv_language + "\n" +
                                              ZoneSettingsText(options) + subtitles)});
  }
  return wanted;
}

std::string ClockText(double seconds) { return seconds < 0 ? "-" : DurationText(seconds); }

// A finished subtitle file takes its name; a cancelled or failed one leaves the older.
void RunSubtitleFile(SubtitleJob job, const std::string& final_name, SubtitleProgress* progress) {
  job.subtitle_file = final_name;
  job.stopped = StoppedRun::kDrop;
  RunSubtitleJob(job, progress);
}

// The recording's start as the clock correction gives it, for names and metadata.
struct DatedRecording {
  Recording recording;
  std::optional<CivilTime> start;  // corrected, full year; none without a date
};

// The tape's recordings with their corrected starts. A clock correction that cannot be
// applied raises its error, as the subtitle runs would.
std::vector<DatedRecording> DateRecordings(const StampOptions& options,
                                           const std::vector<std::string>& lines,
                                           const std::vector<Recording>& recordings,
                                           FrameRate rate) {
  const int start_year = options.subtitles.stamp.start_year;
  std::vector<Recording> corrected = recordings;
  const std::string& correction = options.subtitles.stamp.records.clock_correction;
  if (!correction.empty()) {
    std::vector<std::string> shifted = lines;
    CorrectClock(shifted, ParseClockCorrection(correction), start_year);
    std::vector<Recording> found =
        FindRecordings(shifted, {.gap_seconds = options.chapter_gap, .rate = rate});
    if (found.size() == recordings.size()) corrected = std::move(found);
  }
  std::vector<DatedRecording> dated;
  for (size_t i = 0; i < recordings.size(); ++i) {
    dated.push_back({recordings[i], archive::RecordingStart(corrected[i], start_year)});
  }
  return dated;
}

// The clock correction as an offset: each clip's own list starts elsewhere, so a
// correction given as the first record's true time would mean another thing there.
std::string ClipClockCorrection(const StampOptions& options,
                                const std::vector<DatedRecording>& dated) {
  const std::string& correction = options.subtitles.stamp.records.clock_correction;
  if (correction.empty() || !ParseClockCorrection(correction).first_record) return correction;
  for (const DatedRecording& d : dated) {
    const auto raw = archive::RecordingStart(d.recording, options.subtitles.stamp.start_year);
    if (raw && d.start) {
      return ClockCorrectionText({false, SecondsSinceEpoch(*d.start) - SecondsSinceEpoch(*raw)});
    }
  }
  return correction;
}

// Sets the recording date of a Matroska job from a recording's corrected start.
void DateMatroska(const StampOptions& options, const std::optional<CivilTime>& start,
                  media::MatroskaJob& mkv) {
  if (!start) return;
  const archive::RecordingInstant instant = archive::ToInstant(*start, options.time_zone);
  mkv.creation_time = archive::UtcText(instant);
  mkv.date_recorded = archive::LocalText(instant);
  mkv.file_time = instant.utc_seconds;
}

void DateMp4(const StampOptions& options, const std::optional<CivilTime>& start,
             media::Mp4Job& mp4) {
  if (!start) return;
  const archive::RecordingInstant instant = archive::ToInstant(*start, options.time_zone);
  mp4.creation_time = archive::UtcText(instant);
  const std::string local = archive::LocalText(instant);  // "...T14:30:05+08:00"
  mp4.creation_date =
      local.substr(0, local.size() - 6) + archive::OffsetText(instant.offset_seconds, false);
  mp4.file_time = instant.utc_seconds;
}

// NAME.mp4 and NAME.vtt beside it (browsers show WebVTT, not the MP4's own text track).
// `job` is the subtitle job of the list the file's frames are counted in.
void WriteSharingMp4(const StampOptions& options, FileTask& task, SubtitleJob job,
                     const std::string& base, const Recording* clip,
                     const std::vector<media::MatroskaChapter>& chapters,
                     const std::optional<CivilTime>& start) {
  job.format_id = "webvtt";
  RunSubtitleFile(job, base + ".vtt", nullptr);
  task.outputs.push_back(base + ".vtt");
  media::Mp4Job mp4;
  mp4.input = task.input;
  mp4.output = base + ".mp4";
  if (clip) {
    mp4.first_frame = clip->first_frame;
    mp4.last_frame = clip->last_frame;
  }
  mp4.crf = options.crf;
  mp4.preset = options.encoder_preset;
  SubtitleProgress track_progress;
  AssTrack track = MakeAssTrack(job, mp4.output + ".ass", &track_progress);
  mp4.ass_header = std::move(track.header);
  mp4.events = std::move(track.events);
  mp4.subtitles_default = options.mkv_subtitles_default;
  mp4.subtitle_language = options.mkv_language;
  mp4.chapters = chapters;
  DateMp4(options, start, mp4);
  for (std::string& note : media::WriteMp4(mp4, &task.mkv_progress))
    task.warnings.push_back(fs::path(mp4.output).filename().string() + ": " + note);
  task.outputs.push_back(mp4.output);
}

void WriteTextFile(const std::string& file_name, const std::string& text) {
  FileSink sink(file_name, FileSink::Buffering::kBlock);
  sink.Write(text);
  sink.Commit();
}

// A clip per recording in the folder named after the tape: its list, its subtitle
// files and its Matroska copy, each named by the recording's start.
void StampClips(const StampOptions& options, FileTask& task, const SubtitleJob& tape_job,
                const std::vector<std::string>& lines, const std::vector<DatedRecording>& dated,
                double clip_share) {
  if (IsStandardInput(task.input)) {
    throw Error("standard input is read once: --split needs a file");
  }
  const std::string folder = OutputName(options, task.input, "");
  std::error_code error;
  fs::create_directory(folder, error);
  if (error || !fs::is_directory(folder)) throw CannotCreateFile(folder, error.value());
  const std::string owner = fs::absolute(task.input).lexically_normal().string();
  const std::string correction = ClipClockCorrection(options, dated);
  const std::string folder_name = fs::path(folder).filename().string();
  std::vector<std::string> taken;
  for (const DatedRecording& d : dated) {
    if (task.cancelled.load()) throw Cancelled();
    const std::string name =
        archive::ClaimClipName(folder, archive::ClipBaseName(d.start), owner, taken);
    const std::string base = folder + "/" + name;
    WriteTextFile(base + ".dvdt", archive::ClipListText(lines, d.recording));
    task.outputs.push_back(base + ".dvdt");
    SubtitleJob job = tape_job;
    job.list_file = base + ".dvdt";
    job.stamp.records.clock_correction = correction;
    for (const std::string& format_id : options.formats) {
      job.format_id = format_id;
      const std::string subtitle_file =
          base + std::string(FindSubtitleFormat(format_id)->extension);
      RunSubtitleFile(job, subtitle_file, nullptr);
      task.outputs.push_back(subtitle_file);
    }
    if (options.mp4) {
      WriteSharingMp4(options, task, job, base, &d.recording,
                      {{1, d.recording.Frames(), RecordingDateTimeText(d.recording.start)}},
                      d.start);
    }
    if (options.mp4 && !options.mkv) {
      task.done = task.done + clip_share / double(dated.size());
      continue;
    }
    media::MatroskaJob mkv;
    mkv.input = task.input;
    mkv.output = base + ".mkv";
    mkv.first_frame = d.recording.first_frame;
    mkv.last_frame = d.recording.last_frame;
    SubtitleProgress track_progress;
    AssTrack track = MakeAssTrack(job, mkv.output + ".ass", &track_progress);
    mkv.ass_header = std::move(track.header);
    mkv.events = std::move(track.events);
    mkv.chapters.push_back({1, d.recording.Frames(), RecordingDateTimeText(d.recording.start)});
    mkv.subtitle_language = options.mkv_language;
    mkv.subtitle_title = "Date/time";
    mkv.subtitles_default = options.mkv_subtitles_default;
    DateMatroska(options, d.start, mkv);
    for (std::string& left_out : media::WriteMatroska(mkv, &task.mkv_progress))
      task.warnings.push_back(folder_name + "/" + name + ".mkv: " + left_out);
    task.outputs.push_back(mkv.output);
    task.done = task.done + clip_share / double(dated.size());
  }
}

// Everything for one file, on a worker thread. Errors land in task.error.
void StampFile(const StampOptions& options, FileTask& task) {
  const bool standard_input = IsStandardInput(task.input);
  const double extract_share = options.mkv || options.split || options.mp4 ? 0.15 : 0.9;
  const double subtitle_share = options.mkv ? 0.05 : 0.1;
  const std::string list_file = OutputName(options, task.input, ".dvdt");

  // 1. The date-time list.
  FrameRate rate;
  ExtractionRun run([&](const std::string& file_name) {
    auto reader = media::OpenDvFile(file_name);
    rate = reader->Rate();
    return reader;
  });
  std::mutex mutex;
  std::condition_variable finished_changed;
  bool finished = false;
  run.Start(InputPath(task.input), list_file, [&] {
    std::lock_guard lock(mutex);
    finished = true;
    finished_changed.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    while (!finished && !task.cancelled.load()) {
      finished_changed.wait_for(lock, kPollInterval);
      const ExtractionStatus status = run.Status();
      if (status.progress_max > 0) {
        task.done =
            extract_share * std::min(1.0, double(status.frames_read) / double(status.progress_max));
      }
    }
  }
  const ExtractionHandOver hand_over = run.Stop(".sub");
  // A failed scan leaves the older list (or none): there is nothing of this run to read.
  if (hand_over.error) std::rethrow_exception(hand_over.error);
  task.outputs.push_back(list_file);
  const std::vector<std::string> lines = LoadDateTimeList(list_file);
  task.frames = lines.empty() ? 0 : TryStrToInt(ListWord(lines.back(), 1)).value_or(0);
  task.warnings = ReadProblemWarnings(hand_over.problems);
  if (task.cancelled.load()) {
    task.interrupted = true;
    return;
  }

  const std::vector<Recording> recordings =
      FindRecordings(lines, {.gap_seconds = options.chapter_gap, .rate = rate});
  task.recordings = static_cast<int>(recordings.size());
  for (const Recording& r : recordings) {
    if (r.start != DvDateTime{} && task.first.empty()) task.first = RecordingDateTimeText(r.start);
    if (r.end != DvDateTime{}) task.last = RecordingDateTimeText(r.end);
  }
  task.seconds = FramesToSeconds(task.frames, rate);
  task.done = extract_share;

  // 2. The subtitle files.
  SubtitleJob job;
  job.list_file = list_file;
  job.stamp = options.subtitles.stamp;
  job.scenarist = options.subtitles.scenarist;
  if (!job.scenarist.tv_type_forced) {  // the video's own standard
    SetTvType(job.scenarist, rate.num == 30000 && rate.den == 1001 ? kTvNtsc : kTvPal);
    job.scenarist.tv_type_forced = true;
  }
  const std::vector<DatedRecording> dated = DateRecordings(options, lines, recordings, rate);
  if (options.split) {
    StampClips(options, task, job, lines, dated, 1.0 - extract_share);
    return;
  }
  size_t run_index = 0;
  for (const std::string& format_id : options.formats) {
    job.format_id = format_id;
    const std::string subtitle_file =
        OutputName(options, task.input, FindSubtitleFormat(format_id)->extension);
    RunSubtitleFile(job, subtitle_file, &task.subtitle_progress[run_index++]);
    task.outputs.push_back(subtitle_file);
    task.done = task.done + subtitle_share / double(options.formats.size());
  }

  std::optional<CivilTime> tape_start;
  for (const DatedRecording& d : dated) {
    if (!d.start) continue;
    tape_start = d.start;
    break;
  }
  std::vector<media::MatroskaChapter> chapters;
  for (const Recording& r : recordings) {
    chapters.push_back({r.first_frame, r.last_frame, RecordingDateTimeText(r.start)});
  }
  if (options.mp4) {
    if (standard_input) throw Error("standard input is read once: --mp4 needs a file");
    task.copying = true;
    WriteSharingMp4(options, task, job, OutputName(options, task.input, ""), nullptr, chapters,
                    tape_start);
  }

  // 3. The Matroska file.
  if (!options.mkv) return;
  const std::string mkv_file = MatroskaName(options, task.input);
  if (standard_input) {
    throw Error("standard input is read once: --mkv needs a file (" + mkv_file + " not written)");
  }
  media::MatroskaJob mkv;
  mkv.input = task.input;
  mkv.output = mkv_file;
  AssTrack track = MakeAssTrack(job, mkv_file + ".ass", &task.subtitle_progress[run_index]);
  mkv.ass_header = std::move(track.header);
  mkv.events = std::move(track.events);
  mkv.chapters = chapters;
  mkv.subtitle_language = options.mkv_language;
  mkv.subtitle_title = "Date/time";
  mkv.subtitles_default = options.mkv_subtitles_default;
  mkv.checksums = options.mkv_checksums;
  DateMatroska(options, tape_start, mkv);  // the tape's first dated recording
  task.copying = true;
  for (std::string& left_out : media::WriteMatroska(mkv, &task.mkv_progress))
    task.warnings.push_back(std::move(left_out));
  task.outputs.push_back(mkv_file);
}

std::string RecordName(const StampOptions& options, const std::string& input) {
  return OutputName(options, input, archive::kStampRecordExtension);
}

// The record of a file whose outputs are all complete, for the next run to compare.
void RecordOutputs(const StampOptions& options, FileTask& task,
                   const archive::InputIdentity& input) {
  archive::StampRecord record;
  record.input = input;
  record.frames = task.frames;
  record.recordings = task.recordings;
  record.first = task.first;
  record.last = task.last;
  record.seconds = task.seconds;
  record.warnings = task.warnings;
  for (const archive::WantedOutput& output : WantedOutputs(options, task.input)) {
    const auto made = archive::IdentifyInput(output.path);
    if (!made) return;  // not all there: nothing to record
    record.outputs.push_back(
        {fs::path(output.path).filename().string(), output.digest, made->size});
  }
  if (options.split) {  // every clip file, as FOLDER/NAME beside the record
    const fs::path folder = fs::path(RecordName(options, task.input)).parent_path();
    for (const std::string& output : task.outputs) {
      const fs::path path(output);
      if (path.parent_path().parent_path() != folder) continue;
      const auto made = archive::IdentifyInput(output);
      if (!made) return;
      record.outputs.push_back(
          {(path.parent_path().filename() / path.filename()).string(), "clip", made->size});
    }
  }
  const std::string record_file = RecordName(options, task.input);
  try {
    archive::WriteStampRecord(record_file, record);
  } catch (const Error& error) {
    task.warnings.push_back(std::string(error.what()) + ": the next run will redo this file");
  }
}

void RunTask(const StampOptions& options, FileTask& task) {
  task.started = true;
  // Taken before the input is read: a file that changes during the run is redone.
  std::optional<archive::InputIdentity> input;
  if (!IsStandardInput(task.input)) {
    input = archive::IdentifyInput(task.input);
    // Gone before any output is touched: a run that stops half-way leaves no record.
    std::error_code ignored;
    fs::remove(RecordName(options, task.input), ignored);
  }
  try {
    StampFile(options, task);
  } catch (const Cancelled&) {
    task.interrupted = true;
  } catch (const std::exception& e) {
    task.error = e.what();
  }
  if (input && task.error.empty() && !task.interrupted) RecordOutputs(options, task, *input);
  task.done = 1.0;
  task.finished = true;
}

// True when the file's outputs are all there, made from this input with these settings;
// fills in the figures of its summary line from the record.
bool UpToDate(const StampOptions& options, FileTask& task) {
  if (IsStandardInput(task.input)) return false;
  const auto input = archive::IdentifyInput(task.input);
  if (!input) return false;
  const std::string record_file = RecordName(options, task.input);
  const auto record = archive::ReadStampRecord(record_file);
  const std::vector<archive::WantedOutput> wanted = WantedOutputs(options, task.input);
  if (!record || !archive::IsUpToDate(record_file, *record, *input, wanted)) return false;
  std::vector<std::string> clips;
  if (options.split) {  // and every clip file it names, as it was made
    const fs::path folder = fs::path(record_file).parent_path();
    for (const archive::RecordedOutput& output : record->outputs) {
      if (output.digest != "clip") continue;
      const auto present = archive::IdentifyInput((folder / output.name).string());
      if (!present || present->size != output.size) return false;
      clips.push_back((folder / output.name).string());
    }
  }
  task.frames = record->frames;
  task.recordings = record->recordings;
  task.first = record->first;
  task.last = record->last;
  task.seconds = record->seconds;
  task.warnings = record->warnings;  // the outputs are still what they describe
  for (const archive::WantedOutput& output : wanted) task.outputs.push_back(output.path);
  for (std::string& clip : clips) task.outputs.push_back(std::move(clip));
  return true;
}

void ShowProgress(const std::vector<std::unique_ptr<FileTask>>& tasks, double elapsed) {
  double total = 0, done = 0;
  const FileTask* current = nullptr;
  int running = 0;
  size_t index = 0, current_index = 0;
  for (const auto& task : tasks) {
    ++index;
    const double weight = double(std::max<int64_t>(task->size, 1));
    total += weight;
    done += weight * task->Progress();
    if (task->started && !task->finished) {
      ++running;
      if (!current) {
        current = task.get();
        current_index = index;
      }
    }
  }
  const double batch = total > 0 ? done / total : 0.0;
  std::string left = "";
  if (batch > 0.01 && elapsed > 1.0)
    left = "  " + ClockText(elapsed * (1.0 - batch) / batch).substr(0, 7) + " left";
  std::string file;
  if (current) {
    file = "[" + std::to_string(current_index) + "/" + std::to_string(tasks.size()) + "] " +
           ShownFileName(fs::path(current->input).filename().string()) + " " +
           std::to_string(static_cast<int>(100 * current->Progress())) + "%";
    if (running > 1) file += " (+" + std::to_string(running - 1) + ")";
  }
  std::fprintf(stderr, "\r%s  batch %d%%%s\033[K", file.c_str(), static_cast<int>(100 * batch),
               left.c_str());
  std::fflush(stderr);
}

void PrintSummary(const std::vector<std::unique_ptr<FileTask>>& tasks, size_t other_files) {
  // Names as ShownFileName shows them: a crafted name cannot steer the terminal.
  size_t width = 4;
  for (const auto& task : tasks) width = std::max(width, ShownFileName(task->input).size());
  std::printf("%-*s  %8s  %10s  %-19s  %-19s  %12s  %s\n", static_cast<int>(width), "file",
              "frames", "recordings", "first", "last", "duration", "outputs / error");
  for (const auto& task : tasks) {
    std::string outcome;
    for (const std::string& output : task->outputs)
      outcome += (outcome.empty() ? "" : " ") + ShownFileName(output);
    if (!task->error.empty())
      outcome = "error: " + task->error;
    else if (task->skipped == "up to date")
      outcome = "up to date: " + outcome;
    else if (!task->skipped.empty())
      outcome = "skipped: " + task->skipped;
    else if (task->interrupted)
      outcome = "stopped; kept: " + outcome;
    else if (!task->started)
      outcome = "not started";
    std::printf("%-*s  %8s  %10s  %-19s  %-19s  %12s  %s\n", static_cast<int>(width),
                ShownFileName(task->input).c_str(),
                task->frames < 0 ? "-" : std::to_string(task->frames).c_str(),
                task->recordings < 0 ? "-" : std::to_string(task->recordings).c_str(),
                task->first.empty() ? "-" : task->first.c_str(),
                task->last.empty() ? "-" : task->last.c_str(), ClockText(task->seconds).c_str(),
                outcome.c_str());
  }
  if (other_files > 0) {
    std::printf("%zu other %s ignored\n", other_files, other_files == 1 ? "file" : "files");
  }
}

}  // namespace

int RunStampCommand(int argc, char** argv) {
  StampOptions options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli stamp --help'.\n", stderr);
    return kExitError;
  } catch (const Error& error) {
    return ReportError(error.what());
  }
  if (options.help) {
    std::printf("%s\n%s", Usage().c_str(), kSubtitleOptionsHelp);
    return kExitOk;
  }
  if (!options.out_dir.empty() && !fs::is_directory(options.out_dir)) {
    return ReportError("the output folder " + ShownFileName(options.out_dir) + " does not exist");
  }
  // Once for the batch: every file's subtitles and date track share the template.
  if (const std::string warning = TemplateWarning(options.subtitles.stamp.template_lines);
      !warning.empty()) {
    std::fprintf(stderr, "tembrix-cli: warning: %s\n", warning.c_str());
  }

  // The files of the batch, folders opened up; names that would collide are refused.
  std::vector<std::unique_ptr<FileTask>> tasks;
  size_t other_files = 0;
  const auto add = [&](const std::string& input, std::string error, std::string skipped = "") {
    auto task = std::make_unique<FileTask>();
    task->input = input;
    task->error = std::move(error);
    task->skipped = std::move(skipped);
    struct stat info {};
    if (!IsStandardInput(input) && ::stat(input.c_str(), &info) == 0) task->size = info.st_size;
    tasks.push_back(std::move(task));
  };
  for (const std::string& input : options.inputs) {
    std::error_code ignored;
    if (!IsStandardInput(input) && fs::is_directory(input, ignored)) {
      archive::FolderScan scan;
      try {
        scan = archive::ScanFolder(input, OutputExtensions());
      } catch (const Error& error) {
        add(input, error.what());
        continue;
      }
      if (scan.dv_files.empty()) add(input, "no DV files in this folder");
      // In the order of their names, whatever became of them.
      std::vector<std::pair<std::string, std::pair<std::string, std::string>>> rows;
      for (const std::string& file : scan.dv_files) rows.push_back({file, {"", ""}});
      for (const std::string& file : scan.not_dv_videos)
        rows.push_back({file, {"", "not DV video"}});
      for (const auto& [file, reason] : scan.unreadable) rows.push_back({file, {reason, ""}});
      std::sort(rows.begin(), rows.end());
      for (const auto& [file, outcome] : rows) add(file, outcome.first, outcome.second);
      other_files += scan.other_files.size();
    } else {
      add(input, "");
    }
  }
  std::map<std::string, std::string> list_owners;
  for (auto& task : tasks) {
    if (!task->error.empty() || !task->skipped.empty()) continue;
    const std::string list =
        fs::absolute(OutputName(options, task->input, ".dvdt")).lexically_normal().string();
    const auto [owner, fresh] = list_owners.emplace(list, task->input);
    if (!fresh)
      task->error = "its outputs would overwrite those of " + ShownFileName(owner->second);
    for (size_t i = 0; i <= options.formats.size(); ++i) task->subtitle_progress.emplace_back();
    if (task->error.empty() && !options.force && UpToDate(options, *task)) {
      task->skipped = "up to date";
    }
  }
  for (auto& task : tasks) {
    if (task->error.empty() && task->skipped.empty()) continue;
    task->done = 1.0;
    task->finished = true;
  }

  // Workers take the files in order; this thread shows the progress and turns Ctrl-C
  // into a cancel of every running file.
  const bool show_progress = !options.quiet && ::isatty(STDERR_FILENO);
  InterruptHandlers interrupt_handlers;
  std::atomic<size_t> next{0};
  std::atomic<int> workers_left{std::min<int>(options.jobs, static_cast<int>(tasks.size()))};
  std::atomic<bool> stopping{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < workers_left.load(); ++w) {
    workers.push_back(StartWorkerThread([&] {
      while (!stopping.load()) {
        const size_t i = next.fetch_add(1);
        if (i >= tasks.size()) break;
        if (tasks[i]->error.empty() && tasks[i]->skipped.empty()) RunTask(options, *tasks[i]);
      }
      workers_left.fetch_sub(1);
    }));
  }
  const auto started = std::chrono::steady_clock::now();
  auto next_progress = started;
  while (workers_left.load() > 0) {
    std::this_thread::sleep_for(kPollInterval);
    if (g_interrupted && !stopping.load()) {
      stopping = true;
      for (auto& task : tasks) {
        task->cancelled = true;
        for (SubtitleProgress& progress : task->subtitle_progress) progress.Cancel();
        task->mkv_progress.cancelled = true;
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (show_progress && now >= next_progress) {
      ShowProgress(tasks, std::chrono::duration<double>(now - started).count());
      next_progress = now + kProgressInterval;
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (show_progress) std::fputs("\r\033[K", stderr);

  bool failed = false;
  for (const auto& task : tasks) failed = failed || !task->error.empty();
  if (!options.quiet || failed) PrintSummary(tasks, other_files);
  std::fflush(stdout);
  // Warnings are told even with --quiet: an output is then not what a sound file gives.
  for (const auto& task : tasks) {
    for (const std::string& warning : task->warnings) ReportWarning(task->input, warning);
    if (!task->error.empty()) ReportError(ShownFileName(task->input) + ": " + task->error);
  }
  if (g_interrupted) return kExitInterrupted;
  return failed ? kExitError : kExitOk;
}

}  // namespace tembrix::cli
