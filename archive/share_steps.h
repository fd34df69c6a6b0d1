// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of a file that make it fit for sharing: a clip per recording (--split), an
// MP4 (--mp4) and the recording date in every video file's metadata.

#include <string>

#include "archive/archive_plan.h"
#include "archive/file_steps.h"
#include "core/base/progress.h"
#include "media/matroska_writer.h"

namespace tembrix::archive {

// The tape's recordings into a Matroska job, the clock correction applied: a chapter per
// recording, titled by its start as the date track shows it, and the recording date of
// the first dated one (creation time, DATE_RECORDED and the file's time).
void DateMatroskaCopy(FileWork& work, media::MatroskaJob& mkv);

// NAME.mp4 and NAME.vtt of the whole tape (NAME.mp4 alone with the date burned in),
// `base` being NAME without an extension.
void WriteTapeMp4(FileWork& work, Progress& progress, const std::string& base);

// The clips: a folder named after the tape (beside the list) holding for each recording
// its list, subtitle files, Matroska copy and MP4, named by its start. Adds each file to
// work.facts.outputs as it is complete.
void WriteClips(FileWork& work, Progress& progress);

// The folder of a tape's clips.
std::string ClipFolderOf(const ArchivePlan& plan, const std::string& input);

}  // namespace tembrix::archive
