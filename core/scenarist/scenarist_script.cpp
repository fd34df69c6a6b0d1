// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scenarist/scenarist_script.h"

#include <filesystem>

#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/base/text_codec.h"
#include "core/base/text_support.h"
#include "core/base/time_notation.h"
#include "core/base/utf8_path.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

// Builds a Scenarist script's text in pieces, each function returning its result and sharing no
// state. A geometry function fixes the picture size and two ready-made header lines, which
// ScenaristHeader copies in. For each subtitle there is then a picture name, an event line that
// carries it and a path to save it under; the line and the path need the same name, or the script
// points at another file. Unusable sizes, folders and stamp texts are reported by throwing.
constexpr int32_t kFramesPerSecond = 25;  // PAL

}  // namespace

int32_t BorderSum(bool draw_inner, int32_t inner_size, bool draw_outer, int32_t outer_size) {
  return (draw_outer ? outer_size : 0) + (draw_inner ? inner_size : 0);
}

void CheckPictureSize(int64_t width, int64_t height, MessageId what) {
  if (width >= 1 && width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide) return;
  throw Error(Message(MessageId::kPictureSizeOutside,
                      {Message(what), std::to_string(width), std::to_string(height),
                       std::to_string(kMaxPictureSide)}));
}

int32_t BorderSum(const ScenaristSettings& settings) {
  return BorderSum(settings.draw_inner_border, settings.inner_border_size,
                   settings.draw_outer_border, settings.outer_border_size);
}

// The corners are worked out in 64 bits: a hand-edited preset may hold any position.
PictureGeometry TextAreaGeometry(int32_t box_width, int32_t box_height, int32_t left, int32_t top) {
  const int64_t w = box_width, h = box_height, l = left, t = top;
  PictureGeometry geometry;
  geometry.width = box_width;
  geometry.height = box_height;
  // Both areas name their last row or column inclusively, hence the - 1: a 300 by 40 box at (110,
  // 410) gives "Pixel_Area (0 39)" and "Display_Area (110 410 409 449)". The box size is not
  // range-checked here.
  geometry.pixel_area = FormatText("Pixel_Area (%d %lld)", 0, static_cast<long long>(h - 1));
  geometry.display_area = FormatText(
      "Display_Area (%lld %lld %lld %lld)", static_cast<long long>(l), static_cast<long long>(t),
      static_cast<long long>(l + w - 1), static_cast<long long>(t + h - 1));
  return geometry;
}

PictureGeometry FullScreenGeometry(std::string_view width_text, std::string_view height_text) {
  const int64_t w = StrToInt(width_text);
  const int64_t h = StrToInt(height_text);
  // Must come before the casts below: once both sides are known to be 1 to 4096, narrowing to 32
  // bits cannot change them.
  CheckPictureSize(w, h, MessageId::kVideoSize);
  PictureGeometry geometry;
  geometry.width = static_cast<int32_t>(w);
  geometry.height = static_cast<int32_t>(h);
  // Rows run from 2 to height - 2 while columns cover the full width: 720 by 576 gives "Pixel_Area
  // (2 574)" and "Display_Area (0 2 719 574)". Both lines must name the same rows.
  geometry.pixel_area = FormatText("Pixel_Area (%d %lld)", 2, static_cast<long long>(h - 2));
  geometry.display_area = FormatText("Display_Area (%d %d %lld %lld)", 0, 2,
                                     static_cast<long long>(w - 1), static_cast<long long>(h - 2));
  return geometry;
}

std::string_view DisplayStartKeyword(DisplayStart display_start) {
  switch (display_start) {
    case DisplayStart::kNonForced:
      return "non_forced";
    case DisplayStart::kForced:
      return "forced";
    // Falls through to the empty text, as any value outside the enumerators would; the header then
    // still has its Display_Start line, with nothing after the space.
    case DisplayStart::kNoSelection:
      break;
  }
  return "";
}

std::string ScenaristHeader(const ScenaristSettings& settings, const PictureGeometry& geometry,
                            int tv_type) {
  std::string text;
  const auto line = [&text](std::string_view piece) {
    text += piece;
    text += "\r\n";
  };
  line("st_format 2");
  line("Display_Start " + std::string(DisplayStartKeyword(settings.display_start)));
  if (tv_type == kTvNtsc) {
    // Timecodes count 30 frames per timecode second without dropping labels: frame n is
    // timecode n in base 30, so the authoring tool puts each subtitle on exactly the
    // frame of the list.
    line("TV_Type NTSC");
    line("Tape_Type NON_DROP");
  }
  line(geometry.pixel_area);
  line(geometry.display_area);
  // Palette entries and contrasts in the order E2 (outer border), E1 (inner border),
  // PA (text), BG (background); the entries are written 1-based.
  line(FormatText("Color (%d %d %d %d)", settings.outer_border_color + 1,
                  settings.inner_border_color + 1, settings.font_color + 1,
                  settings.background_color + 1));
  // Contrasts are written as stored, without the + 1 of the palette entries: the default settings
  // give "Color (3 3 4 4)" and "Contrast (9 12 15 0)".
  line(FormatText("Contrast (%d %d %d %d)", settings.outer_border_contrast,
                  settings.inner_border_contrast, settings.font_contrast,
                  settings.background_contrast));
  // The key colors every picture is drawn in.
  line("E2 (0 0 255 ===)");
  line("E1 (255 0 0 ===)");
  line("PA (0 0 0 ===)");
  line("BG (255 255 255 ===)");
  // Throws before the folder is added, so no header with a broken Directory line is ever returned.
  CheckPicturesFolder(settings.pictures_folder);
  line("Directory " + settings.pictures_folder);
  line(std::string(53, '#'));
  line("SP_NUMBER START END FILE_NAME");
  // Converted once, at the end; the folder is the one piece here that may hold characters beyond
  // ASCII.
  return Utf8ToLocal(text);
}

void CheckPictureNameTexts(const RecordTexts& stamp) {
  for (const std::string* text :
       {&stamp.hour, &stamp.minute, &stamp.second, &stamp.month, &stamp.day, &stamp.year}) {
    // Called for its exception alone. The value is dropped, so its range is not looked at, and the
    // first bad text in the order of the list above is the one reported.
    LocalStrToInt(*text);
  }
}

// The texts go in unseparated and unchecked, so CheckPictureNameTexts has to run first. Year 05,
// month 03, day 14, time 09:07:02 and counter 12 give "050314090702.12.bmp"; the counter keeps
// records of the same second apart.
std::string ScenaristPictureName(const RecordTexts& stamp, int32_t counter) {
  return stamp.year + stamp.month + stamp.day + stamp.hour + stamp.minute + stamp.second + "." +
         std::to_string(counter) + ".bmp";
}

std::string ScenaristEventLine(int32_t counter, int32_t start_frame, int32_t end_frame,
                               EndTimes end_times, std::string_view picture_name) {
  return ScenaristEventLine(counter, start_frame, end_frame, end_times, picture_name,
                            kFramesPerSecond);
}

std::string ScenaristEventLine(int32_t counter, int32_t start_frame, int32_t end_frame,
                               EndTimes end_times, std::string_view picture_name,
                               int32_t timecode_rate) {
  // Only kOpen gives the dashes; kNoSelection is written like kTimed. The rate decides how a frame
  // count reads: frame 45 is 00:00:01:20 at 25 and 00:00:01:15 at 30.
  const std::string end_text = end_times == EndTimes::kOpen
                                   ? "--:--:--:--"
                                   : TimeText(end_frame, TimeNotation::kTimecode, timecode_rate);
  return std::to_string(counter) + " " +
         TimeText(start_frame, TimeNotation::kTimecode, timecode_rate) + " " + end_text + " " +
         std::string(picture_name) + "\r\n";
}

void CheckPicturesFolder(std::string_view folder) {
  if (HoldsControlCharacter(folder)) {
    throw Error(Message(MessageId::kPicturesFolderControl, {ShownFileName(folder)}));
  }
}

std::string ScenaristPicturePath(std::string_view pictures_folder,
                                 std::string_view script_file_name, std::string_view picture_name) {
  CheckPicturesFolder(pictures_folder);
  std::string folder(pictures_folder);
  // Only a folder derived from the script's name goes through the device test below; a typed one
  // is used as it is.
  if (folder.empty()) {
    folder = Utf8Path(script_file_name).parent_path().string();
    if (folder.empty()) return std::string(picture_name);  // the script lies in the current folder
    // Whole names, or prefixes with their slash, are compared, so "/devices" is not taken for
    // "/dev". A script "/dev/stdout" has the parent "/dev" and is refused.
    const bool system_folder = folder == "/dev" || folder == "/proc" ||
                               (folder.starts_with("/dev/") && !folder.starts_with("/dev/shm")) ||
                               folder.starts_with("/proc/");
    if (system_folder) {
      throw Error(Message(MessageId::kScriptHasNoFolder, {ShownFileName(script_file_name)}));
    }
  }
  // The folder cannot be empty here, as back() requires: an empty one has returned above. The root
  // "/" keeps its single slash.
  if (folder.back() != '/') folder += '/';
  return folder + std::string(picture_name);
}

}  // namespace tembrix
