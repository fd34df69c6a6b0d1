// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The digest of the settings that shape each output of a stamped file, all made here:
// what an output's record compares to tell whether it is up to date. Each is the
// SettingsDigest of a text of the program's version and the settings of that output,
// one "key=value" a line; the subtitle settings are the preset text (the preset writer's)
// with the picture folder and whether the TV type was forced.

#include <string>

#include "archive/archive_plan.h"

namespace tembrix::archive {

// The date-time list of a file: the version alone, since the list is the video's record.
std::string ListDigest();
// The list of a file cut into clips (--split): it stands for every clip made of it, so
// every setting of the clips goes into it.
std::string SplitListDigest(const ArchivePlan& plan);
// A subtitle file of the format `format_id` (the WebVTT file beside an MP4 as well).
std::string SubtitleDigest(const ArchivePlan& plan, const std::string& format_id);
std::string Mp4Digest(const ArchivePlan& plan);
std::string MatroskaDigest(const ArchivePlan& plan);

}  // namespace tembrix::archive
