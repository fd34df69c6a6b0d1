// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitle pictures: the text drawn in solid black on white, an inner and an outer
// border grown around the glyphs pixel by pixel, saved as a 4-bit BMP.

#include <cstdint>
#include <string>

#include "core/scenarist/indexed_picture.h"
#include "core/scenarist/subtitle_font.h"

namespace tembrix {

// Everything RenderSubBitmap needs to draw one picture: always 16 colors, the standard
// color table.
struct SubtitlePictureSpec {
  std::string file_name;  // full path of the BMP file
  int32_t width = 0;
  int32_t height = 0;
  Rgb back_color = kWhite;
  Rgb inner_border_color = kRed;
  int32_t inner_border_size = 1;
  Rgb outer_border_color = kBlue;
  int32_t outer_border_size = 1;
  Rgb font_color = kBlack;
  int32_t font_size = 24;  // points
  std::string font_name;
  FontStyle font_style;
  std::string text;  // lines separated by CR LF
  int32_t left = 0;  // offset of the text block
  int32_t top = 0;
  bool draw_inner_border = true;
  bool draw_outer_border = true;
};

// One border pass: every pixel of color `over` within `radius` pixels (a square of
// side 2 x radius + 1) of a pixel of color `from` takes color `to`. Colors are
// indexes into the standard color table; pixels of other colors never change.
void GrowBorder(IndexedPicture& picture, uint8_t from, uint8_t to, uint8_t over, int32_t radius);

// Draws the picture: background, the text lines (split at CR LF, a lone CR or a lone
// LF; a break at the very end adds no empty line) in bands of th + 2b + 4 rows (th the
// font's text height, b the border sum) with the text cell of line i at
// (left + b + 2, top + b + i x band), then the inner and the outer border.
// A picture with a width or height of 0 or less holds no pixels to draw on; it
// becomes one background pixel in that direction, so that the file stays a valid BMP.
IndexedPicture DrawSubBitmap(const SubtitlePictureSpec& info);
// The same into `picture`, reusing the memory it holds.
void DrawSubBitmap(const SubtitlePictureSpec& info, IndexedPicture& picture);

// Draws the picture and writes it to info.file_name, replacing any file of that name.
// Raises "Cannot create file %s" with the path when the file cannot be created (or the
// picture is too large for a BMP file), "Unable to write to %s" when writing fails.
void RenderSubBitmap(const SubtitlePictureSpec& info);

}  // namespace tembrix
