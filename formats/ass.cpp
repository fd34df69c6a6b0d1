// SPDX-License-Identifier: GPL-3.0-or-later
// Advanced SubStation Alpha (.ass), UTF-8 without BOM, CR LF: the DVD look of the
// Scenarist pictures for mpv, VLC and FFmpeg's libass filters. The script's frame is
// the video standard's (720 x 576 or 720 x 480); one style "Default" carries the
// subtitle font, the palette colors and contrasts of font and inner border, and the
// text's place as top-left alignment with margins: the text cell of the pictures,
// (left + borders + 2, top + borders). An outer border drawn around the inner one is
// a second event under the first, its outline as wide as both borders together.
// Times in centiseconds, as in SRT (formats/srt.cpp).
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/scenarist/palette_colors.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/text_subtitles.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

// "&HAABBGGRR" of a palette index and a contrast (15 opaque ... 0 transparent). An
// index outside the palette (a hand-edited preset) gives black.
std::string AssColor(int index, int contrast) {
  const PaletteColor rgb = index >= 0 && index < static_cast<int>(kPaletteColors.size())
                               ? kPaletteColors[static_cast<size_t>(index)]
                               : PaletteColor{0, 0, 0};
  const int alpha = (15 - std::clamp(contrast, 0, 15)) * 17;
  char text[16];
  std::snprintf(text, sizeof text, "&H%02X%02X%02X%02X", alpha, rgb.blue, rgb.green, rgb.red);
  return text;
}

int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

class AssFormat : public SubtitleFormat {
 public:
  AssFormat(StampSettings stamp, ScenaristSettings scenarist)
      : stamp_(std::move(stamp)),
        scenarist_(std::move(scenarist)),
        standard_(VideoStandardOf(scenarist_.tv_type)) {}

  std::string Header() override {
    const ScenaristSettings& s = scenarist_;
    const bool inner = s.draw_inner_border, outer = s.draw_outer_border;
    // The style's outline is the inner border; a lone outer border takes its place.
    const int outline = inner ? s.inner_border_size : outer ? s.outer_border_size : 0;
    const std::string outline_color = inner
                                          ? AssColor(s.inner_border_color, s.inner_border_contrast)
                                          : AssColor(s.outer_border_color, s.outer_border_contrast);
    const std::string font = AssColor(s.font_color, s.font_contrast);
    const int borders = BorderSum(s);
    const auto flag = [](bool on) { return on ? "-1" : "0"; };
    std::string text;
    text += "[Script Info]\r\n";
    text += "; Date and time of DV recordings, written by Tembrix\r\n";
    text += "ScriptType: v4.00+\r\n";
    text += "PlayResX: " + std::to_string(standard_.frame_width) + "\r\n";
    text += "PlayResY: " + std::to_string(standard_.frame_height) + "\r\n";
    text += "WrapStyle: 2\r\n";
    text += "ScaledBorderAndShadow: yes\r\n";
    text += "YCbCr Matrix: None\r\n";
    text += "\r\n[V4+ Styles]\r\n";
    text +=
        "Format: Name, Fontname, Fontsize, PrimaryColor, SecondaryColor, OutlineColor, "
        "BackColor, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
    text += "Style: Default," + s.font.face_name + "," +
            std::to_string(PointsToPixels(s.font.size_points)) + "," + font + "," + font + "," +
            outline_color + "," + AssColor(s.background_color, s.background_contrast) + "," +
            flag(s.font.style.bold) + "," + flag(s.font.style.italic) + "," +
            flag(s.font.style.underline) + "," + flag(s.font.style.strike_out) + ",100,100,0,0,1," +
            std::to_string(outline) + ",0,7," + std::to_string(s.left + borders + 2) + ",0," +
            std::to_string(s.top + borders) + ",1\r\n";
    text += "\r\n[Events]\r\n";
    text += "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    if (inner && outer) {
      const std::string color = AssColor(s.outer_border_color, s.outer_border_contrast);
      outer_ring_ = "{\\bord" + std::to_string(s.inner_border_size + s.outer_border_size) +
                    "\\1c&H" + color.substr(4) + "&\\3c&H" + color.substr(4) + "&\\1a&H" +
                    color.substr(2, 2) + "&\\3a&H" + color.substr(2, 2) + "&}";
    }
    return text;
  }

  std::string Entry(int32_t, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    const std::string text = SubtitleText(stamp, stamp_, "\\N");
    const std::string times =
        ClockText(FrameTime(int64_t{start_frame} - 1, 100, standard_), 100, 1, '.') + "," +
        ClockText(FrameTime(end_frame, 100, standard_), 100, 1, '.') + ",Default,,0,0,0,,";
    std::string entry;
    if (!outer_ring_.empty()) entry += "Dialogue: 0," + times + outer_ring_ + text + "\r\n";
    entry += "Dialogue: 1," + times + text + "\r\n";
    return entry;
  }

 private:
  const StampSettings stamp_;
  const ScenaristSettings scenarist_;
  const VideoStandard& standard_;
  std::string outer_ring_;  // override tags of the outer border's event, "" for none
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<AssFormat>(job.stamp, job.scenarist);
}

}  // namespace

extern const SubtitleFormatDescriptor kAssDescriptor = {
    .id = "ass",
    .caption = "Advanced SubStation Alpha (*.ass)",
    .extension = ".ass",
    .save_title = "Save Subtitle file",
    .save_filter = "Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*",
    .has_scenarist_page = true,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
