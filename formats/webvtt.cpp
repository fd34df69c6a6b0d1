// SPDX-License-Identifier: GPL-3.0-or-later
// WebVTT (.vtt), the subtitles of HTML5 video: a "WEBVTT" line, then numbered cues with
// millisecond times, UTF-8 without BOM, LF. Times as in SRT (formats/srt.cpp). The
// text's "&", "<" and ">" are escaped: the cue text is markup.
#include "core/subtitles/subtitle_job.h"
#include "formats/srt.h"

namespace tembrix {
namespace {

void AppendEscaped(std::string& escaped, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
}

constexpr CueStyle kWebVttCues = {
    .header = "WEBVTT\n\n",
    .line_break = "\n",
    .times = TimeNotation::kWebVtt,
    .append_text = AppendEscaped,
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return MakeCueFormat(kWebVttCues, job.stamp, job.tv_type.type);
}

}  // namespace

extern const SubtitleFormatDescriptor kWebVttDescriptor = {
    .id = "webvtt",
    .caption = "WebVTT (*.vtt)",
    .extension = ".vtt",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
