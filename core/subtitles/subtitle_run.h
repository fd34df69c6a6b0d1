// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle run: a date-time list becomes one subtitle file.

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/progress.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

struct SubtitleRunResult {
  int subtitles = 0;  // entries written
  // Frames per second of the recording as the list's one-second steps tell it
  // (MeasuredFrameRate), to be checked against the chosen video standard.
  std::optional<double> measured_frame_rate;
  // The list has no end-frame line: its last record only ended it (UnfinishedListWarning).
  bool list_unfinished = false;
};

// What becomes of the subtitle file of a run stopped through its progress.
enum class StoppedRun {
  kKeep,  // the entries written so far, with the footer, take the file's name
  kDrop,  // the older file stays, as after an error
};

// Loads the list (raises "Cannot open file %s", or NotADateTimeList; the subtitle file is
// then not touched), checks the frame order for a format timed by frames (raises
// "LIST: line N: ..."), applies the stamp's record settings to it (PrepareRecords; a bad
// clock correction is raised before the subtitle file is touched), creates the subtitle
// file under its scratch name (FileSink; raises "Cannot create file %s (reason)"), writes
// the format's header and one entry per subtitle, and puts the file and its pictures under
// their names; with UndatedFrames::kHide the subtitles of undated records are left out.
// `progress` counts the record lines covered (Done() of Total()) and the subtitles
// written (Count()).
// An error ends the run at that subtitle and propagates; the file and its pictures then
// keep what they held before the run (or stay missing). A cancel through `progress` ends
// the run before the next subtitle, raising Cancelled, with what `stopped` says. A failed
// write raises "Unable to write to %s (reason)".
SubtitleRunResult RunSubtitles(const std::string& list_file, const std::string& subtitle_file,
                               const StampSettings& stamp, SubtitleFormat& format,
                               Progress* progress = nullptr,
                               StoppedRun stopped = StoppedRun::kKeep);

}  // namespace tembrix
