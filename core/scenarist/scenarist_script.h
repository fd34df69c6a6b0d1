// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a Sonic Scenarist script: PAL timecodes, the 13-line header with the
// picture geometry, the event lines and the names of their pictures. Pure functions;
// the subtitle run writes what they return.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/message.h"
#include "core/list/date_time_stamp.h"
#include "core/scenarist/scenarist_settings.h"

namespace tembrix {

// The script's timecodes are TimeNotation::kTimecode, "hh:mm:ss:ff" of a frame count at
// 25 frames per timecode second, or 30 for NTSC (non-drop-frame: every frame count has
// its own timecode and no label is skipped).

// The picture size of a run and the two header lines that place it.
struct PictureGeometry {
  int32_t width = 0;
  int32_t height = 0;
  std::string pixel_area;    // "Pixel_Area (...)"
  std::string display_area;  // "Display_Area (...)"
};

// The largest picture, both ways: no video frame is larger (4K is 4096 wide), and a
// larger 4-bit picture per subtitle would only fill the disk.
inline constexpr int64_t kMaxPictureSide = 4096;

// Raises an Error unless width and height are 1 to kMaxPictureSide; `what` says where
// the size comes from ("video size", "measured subtitle").
void CheckPictureSize(int64_t width, int64_t height, MessageId what);

// The sum of the sizes of the borders that are drawn.
int32_t BorderSum(bool draw_inner, int32_t inner_size, bool draw_outer, int32_t outer_size);
int32_t BorderSum(const ScenaristSettings& settings);

// Text-area mode: the picture is the measured box, shown at (left, top).
PictureGeometry TextAreaGeometry(int32_t box_width, int32_t box_height, int32_t left, int32_t top);

// Full-screen mode: the picture is the video frame. Converts the width text, then the
// height text; raises ConversionError for one that is not a decimal integer, and
// CheckPictureSize's error for a size outside 1 to kMaxPictureSide.
PictureGeometry FullScreenGeometry(std::string_view width_text, std::string_view height_text);

// The Display_Start keyword of the display start choice: "non_forced" or "forced"; the
// authoring tools accept nothing else there. No selection (a hand-edited preset) gives
// the empty text.
std::string_view DisplayStartKeyword(DisplayStart display_start);

// The whole header, CR LF after each of its 13 lines, in the local code page (GB18030).
// The Directory line holds the pictures folder exactly as typed. For NTSC (tv_type
// kTvNtsc) "TV_Type NTSC" and "Tape_Type NON_DROP" follow the Display_Start line.
std::string ScenaristHeader(const ScenaristSettings& settings, const PictureGeometry& geometry,
                            int tv_type);

// Picture names are made of a record's texts: this raises ConversionError (quoting the
// word as the list shows it) unless all six are numbers, before any becomes part of a
// path. Same order as the template expansion.
void CheckPictureNameTexts(const RecordTexts& stamp);

// "yymmddhhmmss.N.bmp": the record's six texts as stored, the counter, ".bmp".
std::string ScenaristPictureName(const RecordTexts& stamp, int32_t counter);

// "N start end name" and CR LF, timecodes at 25 frames a second. The end column is
// "--:--:--:--" for open-ended subtitles (EndTimes::kOpen), the end frame's timecode
// otherwise.
std::string ScenaristEventLine(int32_t counter, int32_t start_frame, int32_t end_frame,
                               EndTimes end_times, std::string_view picture_name);
// The same with timecodes at `timecode_rate` frames per timecode second.
std::string ScenaristEventLine(int32_t counter, int32_t start_frame, int32_t end_frame,
                               EndTimes end_times, std::string_view picture_name,
                               int32_t timecode_rate);

// Raises "the pictures folder %s holds a control character (a line break, a tab), which
// a subtitle script cannot name: choose another folder" (the folder as ShownFileName
// shows it) when it holds one: the script names the folder on a line of its own, where a
// line end would start a line (an event) of its own.
void CheckPicturesFolder(std::string_view folder);

// Where a picture is saved: a typed folder passes CheckPicturesFolder first; then the
// pictures folder, a "/" unless the folder text ends in one, the name. An empty folder means the
// folder of the script itself; a script written to standard output or a device (a name in /dev or
// /proc, /dev/shm aside) has none, and raises "the script %s has no folder for its pictures: name
// one" rather than fill /dev.
std::string ScenaristPicturePath(std::string_view pictures_folder,
                                 std::string_view script_file_name, std::string_view picture_name);

}  // namespace tembrix
