// SPDX-License-Identifier: GPL-3.0-or-later
// Sonic Scenarist scripts with one four-color picture per subtitle
// (pictures/scenarist_format.h).
#include "core/subtitles/subtitle_job.h"
#include "pictures/scenarist_format.h"

namespace tembrix {
namespace {

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job,
                                           const std::string& subtitle_file) {
  return std::make_unique<ScenaristFormat>(job.stamp, job.scenarist, subtitle_file);
}

}  // namespace

extern const SubtitleFormatDescriptor kScenaristDescriptor = {
    .id = "scenarist",
    .caption = "Sonic Scenarist NT, ReelDVD (*.sst)",
    .extension = ".sst",
    .save_title = "Save Subtitle script",
    .save_filter = "Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*",
    .has_scenarist_page = true,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
