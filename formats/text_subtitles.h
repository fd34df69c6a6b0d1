// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the text subtitle formats of today's players (SRT, WebVTT, ASS):
// clock texts and the subtitle's lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// "hh:mm:ss<separator>fff" for a time in 1/units_per_second seconds (10, 100 or 1000),
// hours with at least `hour_digits` digits: (3723456, 1000, 2, ',') gives
// "01:02:03,456", (372345, 100, 1, '.') gives "1:02:03.45".
std::string ClockText(int64_t units, int64_t units_per_second, int hour_digits, char separator);

// The record's text, template lines joined by `line_break`. A line that is empty or
// all blanks becomes one no-break space (U+00A0): a blank line would end the cue in
// SRT and WebVTT. Raises ConversionError like ExpandStampTemplate.
std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break);

}  // namespace tembrix
