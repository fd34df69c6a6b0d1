// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One subtitle job as the command line and the window fill it: which list, which file,
// which format, with which settings. A plain value: copy it to a worker thread and run
// it there with RunSubtitleJob (formats/subtitle_formats.h), watching a Progress.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"
#include "core/subtitles/subtitle_run.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {

struct SubtitleJob {
  std::string list_file;               // the date-time list to read
  std::string subtitle_file;           // "" = the list's name with the format's extension
  std::string format_id = "microdvd";  // a SubtitleFormatDescriptor::id
  StampSettings stamp;
  ScenaristSettings scenarist;             // read by formats with a Scenarist page only
  TvTypeChoice tv_type;                    // the video standard of every format
  StoppedRun stopped = StoppedRun::kKeep;  // what a cancelled run leaves
};

struct SubtitleJobResult {
  std::string subtitle_file;  // the file written
  int subtitles = 0;          // entries written
  // None or the warning that the list's one-second steps contradict the forced video
  // standard (VideoStandardWarning), or for the automatic standard that they are too
  // few to tell it (ResolveTvType); the run has gone on regardless.
  std::optional<Message> standard_warning;
  // Other things the user should know about a completed run, one message each: a list
  // that was not finished (UnfinishedListWarning), template text that is no placeholder
  // (TemplateWarning).
  std::vector<Message> warnings;
};

// The job's subtitle file names the list file itself: nothing is touched.
// "the subtitle file %s is the date-time list itself".
class SubtitleFileIsTheList : public Error {
 public:
  explicit SubtitleFileIsTheList(std::string_view subtitle_file);
};

// The file a job writes: its own subtitle file, or the list's name with `extension` in
// place of its extension (".../tape.dvdt" gives ".../tape.sub").
std::string SubtitleFileOf(const SubtitleJob& job, std::string_view extension);

// Runs `job` in `format`: resolves the subtitle file, refuses the list itself (raises
// SubtitleFileIsTheList), resolves the automatic video standard from the list
// (ResolveTvType), makes the writer from the job's settings and runs RunSubtitles,
// which see for the errors. A cancel through `progress` raises Cancelled, with the
// entries written so far kept in the file (job.stopped).
SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, const SubtitleFormatDescriptor& format,
                                 Progress* progress = nullptr);
// The same over the job's list already loaded (DateTimeList::Load of job.list_file): one
// reading of a list serves every format made from it.
SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, const DateTimeList& list,
                                 const SubtitleFormatDescriptor& format,
                                 Progress* progress = nullptr);

}  // namespace tembrix
