// SPDX-License-Identifier: GPL-3.0-or-later
// Advanced SubStation Alpha (.ass), UTF-8 without BOM, CR LF: the DVD look of the
// Scenarist pictures for mpv, VLC and FFmpeg's libass filters. The script's frame is
// the video standard's (720 x 576 or 720 x 480); one style "Default" carries the
// subtitle font, the palette colors and contrasts of font and border ring, and the
// text's place as top-left alignment with margins: the text cell of the pictures,
// (left + borders + 2, top + borders). One event per subtitle, so that readers of
// events (FFmpeg's conversion to SRT, players' text modes, the Matroska track) show each
// date once: an event has one outline in libass, so the inner and outer borders become
// one ring as wide as both together, in the outer border's color and contrast when the
// outer border is drawn (else the inner's). The text is escaped so that braces and
// backslashes the user typed are drawn as typed. Times in centiseconds, as in SRT
// (formats/srt.cpp).
#include "formats/ass.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/base/time_notation.h"
#include "core/presets/font_params.h"
#include "core/scenarist/palette_colors.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/video_standard.h"
#include "formats/text_subtitles.h"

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

int64_t PointsToPixels(int points) { return (int64_t{points} * 96 + 36) / 72; }

// U+2060 WORD JOINER: drawn as nothing, it parts a typed backslash from the letter
// after it, which libass would otherwise take as a line break (\N, \n), a hard space
// (\h) or an escaped brace.
constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";

// The subtitle's lines (SubtitleText's, joined by LF) as ASS text drawn as typed: "{"
// and "}" (an override block) escaped as "\{" and "\}", a backslash before n, N, h, {
// or } or after { parted from it, lines joined by "\N".
std::string AssText(std::string_view lines) {
  std::string text;
  text.reserve(lines.size() + 8);
  for (size_t i = 0; i < lines.size(); ++i) {
    const char c = lines[i];
    switch (c) {
      case '\n':
        text += "\\N";
        break;
      case '{':
      case '}':
        text += '\\';
        text += c;
        // "{\" opens an override block for readers that do not know "\{" (FFmpeg's).
        if (c == '{' && i + 1 < lines.size() && lines[i + 1] == '\\') text += kWordJoiner;
        break;
      case '\\':
        text += c;
        if (i + 1 < lines.size() &&
            std::string_view("nNh{}").find(lines[i + 1]) != std::string_view::npos) {
          text += kWordJoiner;
        }
        break;
      default:
        text += c;
    }
  }
  return text;
}

// ",Style,Name,MarginL,MarginR,MarginV,Effect,Text" of an event: what follows its times.
std::string EventFieldsAfterTimes(const SubtitleEvent& event) {
  return "," + event.style + ",,0,0,0,," + event.text;
}

class AssFormat : public SubtitleEventFormat {
 public:
  AssFormat(StampSettings stamp, ScenaristSettings scenarist, int tv_type)
      : stamp_(std::move(stamp)),
        scenarist_(std::move(scenarist)),
        standard_(VideoStandardOf(tv_type)) {}

  bool TimedByFrames() const override { return true; }
  std::string Header() override {
    const ScenaristSettings& s = scenarist_;
    // The name is a field of the style line: a comma would shift the fields after it, a
    // line end would start a line of its own. The front ends refuse such names already;
    // a font chosen in the window's dialog comes here unchecked.
    if (!IsValidFaceName(s.font.face_name)) throw FaceNameRefused(s.font.face_name, "");
    // One ring for both borders: their width, the outer border's color when it is drawn.
    const int outline = BorderSum(s);
    const std::string outline_color = s.draw_outer_border
                                          ? AssColor(s.outer_border_color, s.outer_border_contrast)
                                          : AssColor(s.inner_border_color, s.inner_border_contrast);
    const std::string font = AssColor(s.font_color, s.font_contrast);
    const int borders = outline;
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
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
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
    return text;
  }

  SubtitleEvent Event(int32_t, int32_t start_frame, int32_t end_frame,
                      const RecordTexts& stamp) override {
    return {start_frame, end_frame, AssText(SubtitleText(stamp, stamp_, "\n")), "Default"};
  }

  std::string EntryOf(const SubtitleEvent& event) override {
    return "Dialogue: 0," +
           FrameTimeText(int64_t{event.start_frame} - 1, standard_.rate, TimeNotation::kAss) + "," +
           FrameTimeText(event.end_frame, standard_.rate, TimeNotation::kAss) +
           EventFieldsAfterTimes(event) + "\r\n";
  }

 private:
  const StampSettings stamp_;
  const ScenaristSettings scenarist_;
  const VideoStandard& standard_;
};

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<AssFormat>(job.stamp, job.scenarist, job.tv_type.type);
}

}  // namespace

std::unique_ptr<SubtitleEventFormat> MakeAssEvents(const StampSettings& stamp,
                                                   const ScenaristSettings& scenarist,
                                                   int tv_type) {
  return std::make_unique<AssFormat>(stamp, scenarist, tv_type);
}

std::string AssEventFields(const SubtitleEvent& event) {
  std::string fields = "0";
  fields += EventFieldsAfterTimes(event);
  return fields;
}

extern const SubtitleFormatDescriptor kAssDescriptor = {
    .id = "ass",
    .caption = "Advanced SubStation Alpha (*.ass)",
    .extension = ".ass",
    .has_scenarist_page = true,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
