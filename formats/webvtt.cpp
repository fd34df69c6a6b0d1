// WebVTT (.vtt), the subtitles of HTML5 video: a "WEBVTT" line, then numbered cues with
// millisecond times, UTF-8 without BOM, LF. Times as in SRT (formats/srt.cpp). The
// text's "&", "<" and ">" are escaped: the cue text is markup.
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/text_subtitles.h"
#include "core/subtitles/video_standard.h"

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

class WebVttFormat : public SubtitleFormat {
 public:
  WebVttFormat(StampSettings stamp, int tv_type)
      : stamp_(std::move(stamp)), standard_(VideoStandardOf(tv_type)) {}
  std::string Header() override { return "WEBVTT\n\n"; }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    const std::string text = SubtitleText(stamp, stamp_, "\n");
    std::string entry;
    entry.reserve(text.size() + 48);
    entry += std::to_string(counter);
    entry += '\n';
    AppendCueTimes(entry, start_frame, end_frame, standard_, '.');
    entry += '\n';
    AppendEscaped(entry, text);
    entry += "\n\n";
    return entry;
  }

 private:
  const StampSettings stamp_;
  const VideoStandard& standard_;
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<WebVttFormat>(job.stamp, job.scenarist.tv_type);
}

}  // namespace

extern const SubtitleFormatDescriptor kWebVttDescriptor = {
    .id = "webvtt",
    .caption = "WebVTT (*.vtt)",
    .extension = ".vtt",
    .save_title = "Save Subtitle file",
    .save_filter = "WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
