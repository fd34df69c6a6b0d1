// SPDX-License-Identifier: GPL-3.0-or-later
// MicroDVD: one "{start}{end}text" line per subtitle (core/subtitles/microdvd_format.h).
#include "core/subtitles/microdvd_format.h"
#include "core/subtitles/subtitle_job.h"

namespace tembrix {
namespace {

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<MicroDvdFormat>(job.stamp);
}

}  // namespace

extern const SubtitleFormatDescriptor kMicroDvdDescriptor = {
    .id = "microdvd",
    .caption = "MicroDVD (*.sub)",
    .extension = ".sub",
    .save_title = "Save Subtitle file",
    .save_filter = "MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
