#pragma once
// Subtitle text from a date-time record and the user's template.

#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// Expands the template lines of `settings` for one record, joining the lines with
// `separator` ("|" for MicroDVD, "\r\n" for pictures). UTF-8 in and out.
// Raises ConversionError for a record text that is not an integer, quoting it in UTF-8.
std::string ExpandStampTemplate(const TsDateTimeStamp& stamp, std::string_view separator,
                                const StampSettings& settings);

}  // namespace tembrix
