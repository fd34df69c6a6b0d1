// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of a file that make it fit for sharing: a clip per recording (--split), an
// MP4 (--mp4) and the recording date in every video file's metadata.

#include <string>
#include <vector>

#include "archive/archive_plan.h"
#include "archive/file_steps.h"
#include "core/base/progress.h"
#include "media/matroska_writer.h"

namespace tembrix::archive {

// The settings texts that go into the digests of the outputs they shape.
std::string ZoneSettingsText(const ArchivePlan& plan);
std::string Mp4SettingsText(const ArchivePlan& plan);
std::string SplitSettingsText(const ArchivePlan& plan);

// The recording date of the tape's first dated recording (the clock correction
// applied) into a Matroska job: creation time, DATE_RECORDED and the file's time.
void DateMatroskaCopy(FileWork& work, media::MatroskaJob& mkv);

// A chapter per recording of the tape, titled by its start with the clock correction
// applied, as the date track shows it.
std::vector<media::MatroskaChapter> TapeChapters(FileWork& work);

// NAME.mp4 and NAME.vtt of the whole tape, `base` being NAME without an extension.
void WriteTapeMp4(FileWork& work, Progress& progress, const std::string& base);

// The clips: a folder named after the tape (beside the list) holding for each recording
// its list, subtitle files, Matroska copy and MP4, named by its start. Adds each file to
// work.facts.outputs as it is complete.
void WriteClips(FileWork& work, Progress& progress);

// The folder of a tape's clips.
std::string ClipFolderOf(const ArchivePlan& plan, const std::string& input);

}  // namespace tembrix::archive
