// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an archive run is asked to do: which inputs, where their outputs go, which
// subtitle formats, whether a Matroska copy is made and how, with which settings, and how
// many files at once. A plain value, filled by the command line's `stamp` and by the
// window's archive page, and run by ArchiveRun (archive/archive_run.h).

#include <string>
#include <vector>

#include "archive/shards.h"
#include "archive/stamp_record.h"
#include "archive/time_zone.h"
#include "core/list/recordings.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/video_standard.h"

namespace tembrix::archive {

// The Matroska copy of each input: every stream unchanged, a date-time subtitle track
// and a chapter per recording.
struct MatroskaChoices {
  bool write = false;              // make NAME.mkv (NAME.dated.mkv for a Matroska input)
  bool subtitles_default = false;  // the date-time track is shown without being chosen
  bool checksums = false;          // a CRC-32 in every Matroska element
  std::string language = "und";    // the track's ISO 639-2 language
};

// The MP4 for sharing of each input (or each clip): H.264 and AAC, a mov_text date
// track, a chapter per recording, NAME.vtt beside it.
struct Mp4Choices {
  bool write = false;
  int crf = 20;                   // x264's constant rate factor, 0 to 51
  std::string preset = "medium";  // x264's speed preset
  // The date drawn into the picture (libass, as the ASS preview draws it) instead of a
  // date track and NAME.vtt.
  bool burn_in = false;
};

struct ArchivePlan {
  // DV files, folders (the DV files in them, found by their content) and "-" (standard
  // input, read once: no Matroska copy).
  std::vector<std::string> inputs;
  std::string out_dir;               // "" = beside each input
  std::vector<std::string> formats;  // subtitle format ids ("microdvd", "srt", ...), in order
  MatroskaChoices mkv;
  // A recording (a chapter of the Matroska copy, a row's count of recordings) starts
  // where the recorded time jumps forward by more than this, or goes back.
  double chapter_gap = kDefaultChapterGapSeconds;
  StampSettings stamp = ArchiveStampSettings();
  ScenaristSettings scenarist;
  // The video standard; when not forced, each file gets its video's own.
  TvTypeChoice tv_type;
  // A clip per recording (archive/clip_split.h) instead of one file per tape: its list,
  // subtitle files, Matroska copy (unless only an MP4 is asked for) and MP4.
  bool split = false;
  Mp4Choices mp4;
  // The zone the tapes were filmed in: the recording date written into each video file.
  TimeZoneChoice time_zone;
  // Only the files of this shard (archive/shards.h); the others are left to the other
  // tasks of a job array. Needs an explicit time zone: cluster nodes usually run in UTC.
  Shard shard;
  // A folder of the inputs stands for the DV files of its subfolders too (not those of
  // hidden folders, of a tape's clips or pictures, or of the output folder); with out_dir
  // their outputs go into the same subfolders under it.
  bool subfolders = false;
  int jobs = 1;        // files worked on at once
  bool force = false;  // redo files whose outputs are up to date

  // True when video files are written (a Matroska copy, an MP4, clips): the outputs that
  // carry the recording date in their metadata and read their input a second time.
  bool WritesVideo() const { return mkv.write || mp4.write || split; }

  // The stamp settings an archive starts from: its outputs are watched rather than
  // edited, so a dropout keeps the subtitle before it instead of showing a date of zeros.
  static StampSettings ArchiveStampSettings();
};

// Refuses a plan that cannot run, before anything is read or written: raises Error "the
// output folder X does not exist", "unknown subtitle format 'x'", "no inputs", a language
// that is no ISO 639-2 code, standard input with video files to write, and a shard that
// writes video files without a time zone.
void CheckPlan(const ArchivePlan& plan);

// What the user should know about the plan before it runs, one message each (template
// text that is no placeholder): every file's subtitles share the template.
std::vector<Message> PlanWarnings(const ArchivePlan& plan);

// Where the output of `input` with `extension` (".dvdt", ".srt") goes: named after it,
// beside it or in plan.out_dir ("stdin.dvdt" for standard input).
std::string OutputNameOf(const ArchivePlan& plan, const std::string& input,
                         std::string_view extension);
// The folder the outputs of `input` go into: "" beside it, plan.out_dir, or with
// plan.subfolders the subfolder of plan.out_dir that is to it what the folder of the
// inputs it was found in is to the input's folder.
std::string OutputFolderOf(const ArchivePlan& plan, const std::string& input);
// Its Matroska copy: NAME.mkv, or NAME.dated.mkv for a Matroska input.
std::string MatroskaNameOf(const ArchivePlan& plan, const std::string& input);
// The record of its outputs, NAME.tembrix beside its list.
std::string RecordNameOf(const ArchivePlan& plan, const std::string& input);

// The extensions of every output a file may have had from a run, whatever its plan:
// files of a folder named after a DV file with one of them are outputs, not inputs.
std::vector<std::string> OutputExtensions();

// Every output the plan makes of `input`, in order (the list, the subtitle files, the
// Matroska copy), with the digest of the settings that shaped it.
std::vector<WantedOutput> WantedOutputs(const ArchivePlan& plan, const std::string& input);

}  // namespace tembrix::archive
