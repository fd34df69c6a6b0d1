#include "cli/ass_track.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "core/subtitles/stamp_template.h"
#include "formats/subtitle_formats.h"

namespace tembrix::cli {
namespace {

// Used while the table has no ASS format: white text with a black outline at the
// Scenarist position and font size, a line of the template per line.
class PlainAssFormat : public SubtitleFormat {
 public:
  explicit PlainAssFormat(const SubtitleJob& job) : stamp_(job.stamp), scenarist_(job.scenarist) {}
  std::string Header() override {
    char style[512];
    std::snprintf(style, sizeof style,
                  "Style: Default,%s,%d,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,%d,%d,%d,%d,"
                  "100,100,0,0,1,2,0,7,%d,10,%d,1\n",
                  scenarist_.font.face_name.c_str(), scenarist_.font.size_points * 4 / 3,
                  scenarist_.font.style.bold ? -1 : 0, scenarist_.font.style.italic ? -1 : 0,
                  scenarist_.font.style.underline ? -1 : 0, scenarist_.font.style.strike_out ? -1 : 0,
                  scenarist_.left, scenarist_.top);
    return "[Script Info]\nScriptType: v4.00+\nPlayResX: 720\nPlayResY: 576\n"
           "ScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
           "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
           "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
           "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n" +
           std::string(style) +
           "\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
           "Effect, Text\n";
  }
  std::string Entry(int32_t, int32_t start_frame, int32_t end_frame,
                    const TsDateTimeStamp& stamp) override {
    return "Dialogue: 0," + Time(start_frame - 1) + "," + Time(end_frame) + ",Default,,0,0,0,," +
           ExpandStampTemplate(stamp, "\\N", stamp_) + "\n";
  }

 private:
  static std::string Time(int64_t frames) {  // at 25 frames a second
    const int64_t cs = frames * 4;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d.%02d", static_cast<long long>(cs / 360000),
                  static_cast<int>(cs / 6000 % 60), static_cast<int>(cs / 100 % 60),
                  static_cast<int>(cs % 100));
    return text;
  }
  StampSettings stamp_;
  ScenaristSettings scenarist_;
};

// Passes a writer's bytes on and keeps its header and each event with its frames.
class CapturingFormat : public SubtitleFormat {
 public:
  CapturingFormat(std::unique_ptr<SubtitleFormat> inner, AssTrack& track)
      : inner_(std::move(inner)), track_(track) {}
  std::string Header() override {
    std::string header = inner_->Header();
    std::string_view kept = header;
    if (kept.starts_with("\xEF\xBB\xBF")) kept.remove_prefix(3);
    track_.header = std::string(kept);
    return header;
  }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const TsDateTimeStamp& stamp) override {
    std::string entry = inner_->Entry(counter, start_frame, end_frame, stamp);
    std::string_view rest = entry;
    while (!rest.empty()) {  // one line per event
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (std::string fields = MatroskaEventFields(line); !fields.empty()) {
        track_.events.push_back({start_frame, end_frame, std::move(fields)});
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return entry;
  }

 private:
  std::unique_ptr<SubtitleFormat> inner_;
  AssTrack& track_;
};

}  // namespace

std::string MatroskaEventFields(std::string_view line) {
  constexpr std::string_view kDialogue = "Dialogue:";
  if (!line.starts_with(kDialogue)) return {};
  line.remove_prefix(kDialogue.size());
  while (line.starts_with(' ')) line.remove_prefix(1);
  // Layer, Start, End, then the rest.
  const size_t layer_end = line.find(',');
  if (layer_end == std::string_view::npos) return {};
  const size_t start_end = line.find(',', layer_end + 1);
  if (start_end == std::string_view::npos) return {};
  const size_t end_end = line.find(',', start_end + 1);
  if (end_end == std::string_view::npos) return {};
  return std::string(line.substr(0, layer_end)) + std::string(line.substr(end_end));
}

AssTrack MakeAssTrack(const SubtitleJob& job, const std::string& scratch_file,
                      SubtitleProgress* progress) {
  AssTrack track;
  SubtitleJob ass_job = job;
  ass_job.subtitle_file = scratch_file;
  std::unique_ptr<SubtitleFormat> inner;
  if (const SubtitleFormatDescriptor* ass = FindSubtitleFormat("ass")) {
    inner = ass->make_writer(ass_job, scratch_file);
  } else {
    inner = std::make_unique<PlainAssFormat>(ass_job);
  }
  CapturingFormat capture(std::move(inner), track);
  struct Remove {
    const std::string& name;
    ~Remove() { ::unlink(name.c_str()); }
  } remove{scratch_file};
  RunSubtitles(job.list_file, scratch_file, job.stamp, capture, progress);
  return track;
}

}  // namespace tembrix::cli
