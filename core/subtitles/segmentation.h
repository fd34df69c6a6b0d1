// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a subtitle ends: the next record whose date and time differ from the subtitle's
// first record in the chosen unit of change.

#include "core/list/date_time_list.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// Searches the records after `current_index` (the last line of the list is the
// end-frame line) for the first change against `stamp`, the
// record the subtitle started at, in `unit`.
// Returns true and sets *next_index when found; false, leaving it untouched, otherwise.
// Raises ListWordError (a ConversionError) for a word that is not an integer, quoting it
// in UTF-8; a word of `stamp` counts as one of the line at `current_index`.
bool FindNextChange(const DateTimeList& list, int current_index, const RecordTexts& stamp,
                    UnitOfChange unit, int* next_index);

}  // namespace tembrix
