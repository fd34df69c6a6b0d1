// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle and Scenarist options shared by "subtitles" and "preset save".

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/video_standard.h"

namespace tembrix::cli {

struct SubtitleOptions {
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;                 // --tv-type
  std::string format_id = "microdvd";   // --format, an id of the table of formats
  std::string output;                   // -o
  std::vector<std::string> positional;  // arguments that are not options
};

// The ids of the subtitle format table joined by '|', as help and errors list them.
std::string SubtitleFormatIdList();
// A format id of the table; raises UsageError naming the option and the ids.
std::string ParseSubtitleFormat(std::string_view option, std::string_view text);

// Help lines for the options ParseSubtitleOptions understands.
extern const char* const kSubtitleOptionsHelp;

// Parses the arguments after the command word. The settings start from `defaults`, the
// command's own; a "--preset FILE.ini" is applied first (its subtitle and Scenarist
// items, each when the file holds it); every other option then overrides, in order.
// `extra` may take command-specific options: it is called first for every option and
// returns true when it consumed it.
// Raises UsageError for a bad option or value, tembrix::Error for unreadable files.
SubtitleOptions ParseSubtitleOptions(const StampSettings& defaults, int argc, char** argv,
                                     const std::function<bool(ArgumentCursor&)>& extra = {});
// The same from the settings' own defaults.
SubtitleOptions ParseSubtitleOptions(int argc, char** argv,
                                     const std::function<bool(ArgumentCursor&)>& extra = {});

}  // namespace tembrix::cli
