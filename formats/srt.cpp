// SubRip (.srt): numbered cues with millisecond times, UTF-8 without BOM, CR LF.
// Times are exact to the frame of the video standard: list frames s to e show from
// (s - 1) / rate to e / rate, truncated to the millisecond, so cues meet without gap
// or overlap.
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/text_subtitles.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

class SrtFormat : public SubtitleFormat {
 public:
  SrtFormat(StampSettings stamp, int tv_type)
      : stamp_(std::move(stamp)), standard_(VideoStandardOf(tv_type)) {}
  std::string Header() override { return {}; }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    const std::string text = SubtitleText(stamp, stamp_, "\r\n");
    std::string entry;
    entry.reserve(text.size() + 48);
    entry += std::to_string(counter);
    entry += "\r\n";
    AppendCueTimes(entry, start_frame, end_frame, standard_, ',');
    entry += "\r\n";
    entry += text;
    entry += "\r\n\r\n";
    return entry;
  }

 private:
  const StampSettings stamp_;
  const VideoStandard& standard_;
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<SrtFormat>(job.stamp, job.scenarist.tv_type);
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
