// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the text subtitle formats of today's players (SRT, WebVTT, ASS): the
// subtitle's lines. Their times are TimeText's (core/base/time_notation.h).

#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// The record's text, template lines joined by `line_break`. A line that is empty or
// all blanks becomes one no-break space (U+00A0): a blank line would end the cue in
// SRT and WebVTT. Raises ConversionError like ExpandStampTemplate.
std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break);

}  // namespace tembrix
