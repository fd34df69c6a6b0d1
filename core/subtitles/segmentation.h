// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a subtitle ends: the next record whose date and time differ from the subtitle's
// first record in the chosen unit of change.

#include <string>
#include <vector>

#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// Searches the record lines after `current_index` (lines 0 to size-2 of a loaded list;
// the last line is the end-frame line) for the first change against `stamp`, the
// record the subtitle started at, in `unit`.
// Returns true and sets *next_index when found; false, leaving it untouched, otherwise.
// Raises ConversionError for a word that is not an integer, quoting it in UTF-8.
bool FindNextChange(const std::vector<std::string>& lines, int current_index,
                    const RecordTexts& stamp, UnitOfChange unit, int* next_index);

}  // namespace tembrix
