// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps that make the outputs of one file of an archive run, in order: its date-time
// list, one subtitle file per format, its Matroska copy. A worker of ArchiveRun runs
// them one after the other; the first that fails ends the file.
//
// A new kind of output is one more step: its outputs (named with OutputNameOf, each with
// the digest of the settings that shape it, so that a changed setting redoes the file
// and an unchanged one is passed over) and the work that writes them through a FileSink
// (core/base/file_sink.h), reading what the steps before left in FileWork.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_plan.h"
#include "archive/stamp_record.h"
#include "core/base/progress.h"
#include "core/dv/frame_source.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"
#include "media/matroska_writer.h"

namespace tembrix::archive {

// What the summary shows of one file; what its record keeps.
struct FileFacts {
  int64_t frames = -1;               // the list's end frame; -1 while not known
  int recordings = -1;               // -1 while not known
  std::string first, last;           // the first and last dated records, "2003-12-25 14:30:05"
  double seconds = -1.0;             // the video's length; -1 while not known
  std::vector<std::string> outputs;  // the outputs complete under their names, in order
  std::vector<Message> warnings;     // what was worked around or left out, one each
  Message reason;                    // why it failed or was passed over
};

// What the steps of one file share while a worker runs them.
struct FileWork {
  const ArchivePlan& plan;
  std::string input;      // as given, "-" for standard input
  std::string list_file;  // its date-time list, complete once the first step is done
  FrameRate rate;         // the video's frames per second
  std::vector<Recording> recordings;
  // The list, read once for every step that needs it (ListOf).
  std::optional<DateTimeList> list;
  ScenaristSettings scenarist;  // the plan's, with the video's own standard when automatic
  TvTypeChoice tv_type;
  FileFacts facts;  // the figures of its row; steps add outputs and warnings
  // The clips ("FOLDER/NAME.EXT") the record of the last complete run of this same input
  // lists: the clip step knows its own clips by them where older claims name another path.
  std::vector<std::string> recorded_clips;
  // Shows `facts` in the file's row (ArchiveRun::Row); steps call it when an output is done.
  std::function<void()> publish = [] {};
};

struct FileStep {
  std::string name;                   // "list", a format id, "mkv"
  double weight = 1.0;                // its share of the file's progress
  std::vector<WantedOutput> outputs;  // what it makes, each with its settings' digest
  // Writes the outputs: raises Error (the file fails), Cancelled after a cancel through
  // `progress`. An output is under its name only when it is complete.
  std::function<void(FileWork& work, Progress& progress)> run;
};

// Where a batch puts the pictures of a subtitle file: in a folder of the script's own
// beside it, SCRIPT.pictures ("tape.sst.pictures/031225143005.1.bmp"), so that two
// tapes or clips whose pictures have the same names (the date and the subtitle number)
// never share them. The script's Directory line (spumux's image paths) names that folder
// by its absolute path.
inline constexpr std::string_view kPicturesFolderSuffix = ".pictures";
struct PictureFolder {
  std::string folder;     // as the script's name gives it: "out/tape.sst.pictures"
  std::string extension;  // of the pictures: ".bmp", ".png"
};
// The folder of `subtitle_file`'s pictures; nullopt for a format without pictures.
std::optional<PictureFolder> PicturesOf(const std::string& subtitle_file);

// What the record keeps of a folder of pictures: a digest of the names and bytes of its
// pictures (SettingsDigest of each, in the order of their names) and how many there
// are. Nullopt when the folder cannot be read.
struct PicturesState {
  std::string digest;
  int64_t count = 0;
};
std::optional<PicturesState> StateOfPictures(const PictureFolder& pictures);

// The file's date-time list, read when a step first needs it and kept in work.list.
const DateTimeList& ListOf(FileWork& work);

// A subtitle file in `format_id` of `list` (read from `list_file`: the file's own list,
// or a clip's), with the file's Scenarist settings and video standard and `stamp`; a
// finished one takes its name, a cancelled or failed one leaves the older.
void WriteSubtitleFile(const FileWork& work, const DateTimeList& list, const std::string& list_file,
                       const StampSettings& stamp, const std::string& format_id,
                       const std::string& subtitle_file, Progress* progress);

// The date-time track of `list` (read from `list_file`) for a container: the ASS
// format's header (returned) and events, as its .ass file would hold them. With
// `script`, also that .ass file's bytes, for a picture with the date burned in.
std::string DateTrackOf(const FileWork& work, const DateTimeList& list,
                        const std::string& list_file, const StampSettings& stamp,
                        Progress& progress, std::vector<media::TrackEvent>& events,
                        std::string* script = nullptr);

// The steps of `input` under `plan`.
std::vector<FileStep> FileSteps(const ArchivePlan& plan, const std::string& input);

}  // namespace tembrix::archive
