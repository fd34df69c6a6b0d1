// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the Scenarist options page and the pictures folder, as plain data.
// The video standard is the job's, for every format (SubtitleJob::tv_type).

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
  DisplayStart display_start = DisplayStart::kNonForced;
  EndTimes end_times = EndTimes::kOpen;
  PictureSize picture_size = PictureSize::kTextArea;
  // The video frame of full-screen pictures, as typed (presets hold them as text).
  std::string video_width = "720";
  std::string video_height = "576";
  // Where the text block stands in the video frame, in pixels from its left (0 to 720)
  // and top (2 to 576).
  int left = 110;
  int top = 410;
  // Palette color indexes of the four key colors, 0-based (0 to 15); the script writes
  // them 1-based.
  int outer_border_color = 2;
  int inner_border_color = 2;
  int font_color = 3;
  int background_color = 3;
  // Contrasts of the same four colors, 0 (transparent) to 15 (opaque).
  int outer_border_contrast = 9;
  int inner_border_contrast = 12;
  int font_contrast = 15;
  int background_contrast = 0;
  // The borders grown around the glyphs, each 1 to 5 pixels wide when drawn.
  bool draw_inner_border = true;
  int inner_border_size = 1;
  bool draw_outer_border = true;
  int outer_border_size = 1;
  SubtitleFont font;            // the subtitle font of the pictures
  std::string pictures_folder;  // as typed; empty: the script's own folder

  bool operator==(const ScenaristSettings&) const = default;
};

}  // namespace tembrix
