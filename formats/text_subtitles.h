// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the text subtitle formats (MicroDVD, SRT, WebVTT, ASS): the
// subtitle's lines. Their times are TimeText's (core/base/time_notation.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// The length in bytes of the line end that starts at text[at], 0 for none: every
// character that one reader of subtitle files or another takes as the end of a line or
// record. CR LF (2), a lone CR or LF, VT, FF, FS, GS, RS, NEL (U+0085), LINE SEPARATOR
// (U+2028) and PARAGRAPH SEPARATOR (U+2029). Template lines, names and symbols may hold
// any of them (a preset line may hold a lone CR); a subtitle file holds none of them
// inside a text, or a reader would split it into other cues, events or lines.
size_t LineEndAt(std::string_view text, size_t at);

// `text` with each line end of LineEndAt written as `line_break` and each NUL, which
// readers take as the end of the text, left out; all else as it is.
std::string WithLineBreaks(std::string_view text, std::string_view line_break);
// The same, taking `text` over as it is when it holds no such character.
std::string WithLineBreaks(std::string&& text, std::string_view line_break);

// The record's text: its lines (template lines, and the parts of a line between line
// ends of LineEndAt), NULs left out, joined by `line_break`. A line that is empty or all
// blanks becomes one no-break space (U+00A0): a blank line would end the cue in SRT and
// WebVTT. Raises ConversionError like ExpandStampTemplate.
std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break);

}  // namespace tembrix
