// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip (.srt): numbered cues with millisecond times, UTF-8 without BOM, CR LF.
// Times are exact to the frame of the video standard: list frames s to e show from
// (s - 1) / rate to e / rate, truncated to the millisecond, so cues meet without gap
// or overlap.
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/text_subtitles.h"

namespace tembrix {
namespace {

void AppendPlain(std::string& entry, std::string_view text) { entry += text; }

constexpr CueStyle kSrtCues = {
    .header = "",
    .line_break = "\r\n",
    .millisecond_separator = ',',
    .append_text = AppendPlain,
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return MakeCueFormat(kSrtCues, job.stamp, job.scenarist.tv_type);
}

}  // namespace

extern const SubtitleFormatDescriptor kSrtDescriptor = {
    .id = "srt",
    .caption = "SubRip (*.srt)",
    .extension = ".srt",
    .save_title = "Save Subtitle file",
    .save_filter = "SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
