// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitle text from a date-time record and the user's template.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// The longest text of one subtitle. No real subtitle comes near it, but a name or symbol
// that holds its own placeholder (an AM symbol "{AM}{AM}") doubles the text with every
// template line.
inline constexpr size_t kMaxStampTextBytes = 64 * 1024;

// The error for a subtitle text longer than kMaxStampTextBytes. It names the first
// symbol or name that holds a placeholder, since that is what makes the text grow.
Error StampTextTooLong(const StampSettings& settings);

// Expands the template lines of `settings` for one record, joining the lines with
// `separator` ("|" for MicroDVD, "\r\n" for pictures). UTF-8 in and out.
// Raises ConversionError for a record text that is not an integer, quoting it in UTF-8,
// and StampTextTooLong's error when the text would pass kMaxStampTextBytes.
std::string ExpandStampTemplate(const RecordTexts& stamp, std::string_view separator,
                                const StampSettings& settings);

// What in the template lines is no placeholder although it looks like one: a "{name}"
// that names none, or a "{" without a "}" after it on its line. Such text stays in the
// subtitles as written; the front ends warn once. Returns "" when there is nothing, else
// "the template holds unknown placeholder {Q}, unclosed brace in '{HH'; they are shown as
// written" (each problem once, the template text quoted as ShownWord shows it). A brace
// that is followed by a placeholder before any "}" ("{{SS}}") is a literal brace.
std::optional<Message> TemplateWarning(const std::vector<std::string>& template_lines);

}  // namespace tembrix
