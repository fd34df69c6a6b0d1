// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip (.srt): numbered cues with millisecond times, UTF-8 without BOM, CR LF.
// Times are exact to the frame of the video standard: list frames s to e show from
// (s - 1) / rate to e / rate, truncated to the millisecond, so cues meet without gap
// or overlap.
#include "formats/srt.h"

#include "core/base/time_notation.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/video_standard.h"
#include "formats/text_subtitles.h"

namespace tembrix {
namespace {

class CueFormat : public SubtitleFormat {
 public:
  CueFormat(const CueStyle& style, StampSettings stamp, int tv_type)
      : style_(style), stamp_(std::move(stamp)), standard_(VideoStandardOf(tv_type)) {}
  std::string Header() override { return std::string(style_.header); }
  bool TimedByFrames() const override { return true; }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    const std::string text = SubtitleText(stamp, stamp_, style_.line_break);
    std::string entry;
    entry.reserve(text.size() + 48);
    entry += std::to_string(counter);
    entry += style_.line_break;
    entry += FrameTimeText(int64_t{start_frame} - 1, standard_.rate, style_.times);
    entry += " --> ";
    entry += FrameTimeText(end_frame, standard_.rate, style_.times);
    entry += style_.line_break;
    style_.append_text(entry, text);
    entry += style_.line_break;
    entry += style_.line_break;
    return entry;
  }

 private:
  const CueStyle style_;
  const StampSettings stamp_;
  const VideoStandard& standard_;
};

// The text as typed, SRT tags and all, but for "-->": a line that holds it, a time line
// to readers (FFmpeg's among them), would start a cue of its own. A WORD JOINER
// (U+2060), drawn as nothing, parts the ">" from the "--".
void AppendSrtText(std::string& entry, std::string_view text) {
  for (size_t at = text.find("-->"); at != std::string_view::npos; at = text.find("-->")) {
    entry += text.substr(0, at + 2);
    entry += "\u2060";
    text.remove_prefix(at + 2);
  }
  entry += text;
}

constexpr CueStyle kSrtCues = {
    .header = "",
    .line_break = "\r\n",
    .times = TimeNotation::kSrt,
    .append_text = AppendSrtText,
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return MakeCueFormat(kSrtCues, job.stamp, job.tv_type.type);
}

}  // namespace

std::unique_ptr<SubtitleFormat> MakeCueFormat(const CueStyle& style, StampSettings stamp,
                                              int tv_type) {
  return std::make_unique<CueFormat>(style, std::move(stamp), tv_type);
}

extern const SubtitleFormatDescriptor kSrtDescriptor = {
    .id = "srt",
    .caption = "SubRip (*.srt)",
    .extension = ".srt",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
