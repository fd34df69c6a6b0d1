// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle formats the program writes, in the order of the window's type list
// ("MicroDVD (*.sub)" first). Everything that offers a choice of format reads this
// table: the command line's --format, its help and default file name, and the window's
// type list, save dialog and Scenarist page.
//
// A new format is one file in this folder defining its SubtitleFormatDescriptor (see
// microdvd.cpp) and one line in the table of subtitle_formats.cpp.

#include <span>
#include <string>
#include <string_view>

#include "core/subtitles/subtitle_format.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/subtitle_run.h"

namespace tembrix {

// All formats; an index into this is an index of the type list.
std::span<const SubtitleFormatDescriptor* const> SubtitleFormats();

// The format with this id, or nullptr.
const SubtitleFormatDescriptor* FindSubtitleFormat(std::string_view id);

// The format a job names; raises Error "unknown subtitle format '%s'" for an id that is
// not in the table.
const SubtitleFormatDescriptor& SubtitleFormatOf(const SubtitleJob& job);

// The file the job writes: its own subtitle file, or the list's name with the extension
// of its format.
std::string SubtitleFileOf(const SubtitleJob& job);

// Runs the job in its format (see the core's RunSubtitleJob for what it raises). Any
// thread; `progress` may be watched and cancelled from another one while it runs.
//
//   Progress progress;                               // outlives the worker
//   std::thread worker([&] { RunSubtitleJob(job, &progress); });  // catch in there
//   ... progress.Fraction(), progress.Count() on a timer ...
//   progress.Cancel();                               // stop: Cancelled is raised
SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, Progress* progress = nullptr);

}  // namespace tembrix
