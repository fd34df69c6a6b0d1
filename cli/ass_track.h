// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date-time subtitle track of a Matroska file, made by an ASS writer of the table of
// formats from a date-time list.

#include <string>
#include <vector>

#include "core/subtitles/subtitle_job.h"
#include "media/matroska_writer.h"

namespace tembrix::cli {

struct AssTrack {
  std::string header;  // the script up to and including the [Events] Format line
  std::vector<media::MatroskaSubtitleEvent> events;
};

// Runs the ASS format of the table over `job` (its stamp and Scenarist settings) and
// `list`, the job's list as loaded,
// into a scratch file named after `scratch_name` and removed afterwards, and keeps each event with
// the frames it covers (one per subtitle). Raises what RunSubtitleJob raises.
AssTrack MakeAssTrack(const SubtitleJob& job, const DateTimeList& list,
                      const std::string& scratch_name, SubtitleProgress* progress);

// "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,text" -> "0,Default,,0,0,0,,text":
// the event as Matroska stores it, without its times. Empty for a line that is no event.
std::string MatroskaEventFields(std::string_view dialogue_line);

}  // namespace tembrix::cli
