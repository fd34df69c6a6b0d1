#pragma once
// The subtitle run: a date-time list becomes one subtitle file.

#include <string>

#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

struct SubtitleRunResult {
  int subtitles = 0;  // entries written
};

// Loads the list (raises "Cannot open file %s"; the subtitle file is then not touched),
// creates the subtitle file (raises "Cannot create file %s"), writes the format's header
// and one entry per subtitle. An error during the loop ends the run at that subtitle:
// the earlier entries stay, the file is closed, and the error propagates.
// A failed write raises "Unable to write to %s".
SubtitleRunResult RunSubtitles(const std::string& list_file, const std::string& subtitle_file,
                               const StampSettings& stamp, SubtitleFormat& format);

}  // namespace tembrix
