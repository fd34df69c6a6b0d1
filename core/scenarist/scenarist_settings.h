#pragma once
// The settings of the Scenarist options page and the pictures folder, as plain data.

#include <string>

#include "core/scenarist/subtitle_font.h"

namespace tembrix {

// The three choices of the Scenarist page. The values are the lists' indexes, as presets
// store them; kNoListSelection (-1) is a list with no item selected (a hand-edited preset).

// Whether the subtitles show by themselves: the script's Display_Start keyword.
enum class DisplayStart : int {
  kNoSelection = -1,
  kNonForced = 0,  // "非强制", "non_forced"
  kForced = 1,     // "强制", "forced"
};

// The end column of the event lines.
enum class EndTimes : int {
  kNoSelection = -1,
  kOpen = 0,   // "无限的": "--:--:--:--", each subtitle lasts until the next
  kTimed = 1,  // "简单的": the end frame's timecode
};

// The size of the pictures.
enum class PictureSize : int {
  kNoSelection = -1,
  kTextArea = 0,    // "文字区域": just the text, placed at left/top by the script
  kFullScreen = 1,  // "全屏幕": the video's size, the text drawn at left/top
};

struct ScenaristSettings {
  DisplayStart display_start = DisplayStart::kNonForced;  // cb2Forced
  EndTimes end_times = EndTimes::kOpen;                   // cb2Infinite
  PictureSize picture_size = PictureSize::kTextArea;      // cb2PicSize
  std::string video_width = "720";   // cb2VideoW text
  std::string video_height = "576";  // cb2VideoH text
  int left = 110;  // ud2Left, 0 to 720
  int top = 410;   // ud2Top, 2 to 576
  // Palette colour indexes, 0-based (0 to 15).
  int outer_border_color = 2;  // cb2OBColor
  int inner_border_color = 2;  // cb2IBColor
  int font_color = 3;          // cb2FontColor
  int background_color = 3;    // cb2BkgColor
  // Contrasts, 0 to 15.
  int outer_border_contrast = 9;   // ud2OBContrast
  int inner_border_contrast = 12;  // ud2IBContrast
  int font_contrast = 15;          // ud2FontContrast
  int background_contrast = 0;     // ud2BkgContrast
  bool draw_inner_border = true;   // cb2IBDraw
  int inner_border_size = 1;       // ud2IBSize, 1 to 5
  bool draw_outer_border = true;   // cb2OBDraw
  int outer_border_size = 1;       // ud2OBSize, 1 to 5
  int tv_type = 0;                 // cb2TVType: 0 "PAL"
  SubtitleFont font;               // fd2Font
  std::string pictures_folder;     // edPicsFolder, as typed

  bool operator==(const ScenaristSettings&) const = default;
};

}  // namespace tembrix
