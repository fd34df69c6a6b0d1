// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered cues of SubRip, which WebVTT writes as well in its own style
// (formats/webvtt.cpp).

#include <memory>
#include <string>
#include <string_view>

#include "core/base/time_notation.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

// How SRT and WebVTT write their numbered cues: the number, "start --> end" in
// milliseconds, the text and a blank line, each line ended by `line_break`.
struct CueStyle {
  std::string_view header;      // written once at the start
  std::string_view line_break;  // "\r\n" or "\n"
  TimeNotation times;           // kSrt or kWebVtt
  // Appends the subtitle's text as the format holds it (as it is, or escaped).
  void (*append_text)(std::string& entry, std::string_view text);
};

// A writer of cues in `style`. Cue times are those of list frames first to last: from
// (first - 1) / rate to last / rate, truncated to the millisecond, so cues meet without
// gap or overlap.
std::unique_ptr<SubtitleFormat> MakeCueFormat(const CueStyle& style, StampSettings stamp,
                                              int tv_type);

}  // namespace tembrix
