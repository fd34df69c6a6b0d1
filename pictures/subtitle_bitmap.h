#pragma once
// Subtitle pictures: the text drawn in solid black on white, an inner and an outer
// border grown around the glyphs pixel by pixel, saved as a 4-bit BMP.

#include <cstdint>
#include <string>

#include "core/scenarist/indexed_picture.h"
#include "core/scenarist/subtitle_font.h"

namespace tembrix {

enum class TPixelFormat : uint8_t {
  pf4bit,  // 16 colours: the standard colour table
};

// Everything RenderSubBitmap needs to draw one picture.
struct TSubBitmapInfo {
  std::string FileName;  // full path of the BMP file
  int32_t Width = 0;
  int32_t Height = 0;
  TPixelFormat PixelFormat = TPixelFormat::pf4bit;
  Rgb BackColor = kWhite;
  Rgb InnerBorderColor = kRed;
  int32_t InnerBorderSize = 1;
  Rgb OuterBorderColor = kBlue;
  int32_t OuterBorderSize = 1;
  Rgb FontColor = kBlack;
  int32_t FontSize = 24;  // points
  std::string FontName;
  tembrix::FontStyle FontStyle;
  std::string Text;  // lines separated by CR LF
  int32_t Left = 0;  // offset of the text block
  int32_t Top = 0;
  bool DrawInnerBorder = true;
  bool DrawOuterBorder = true;
};

// One border pass: every pixel of colour `over` within `radius` pixels (a square of
// side 2 x radius + 1) of a pixel of colour `from` takes colour `to`. Colours are
// indexes into the standard colour table; pixels of other colours never change.
void GrowBorder(IndexedPicture& picture, uint8_t from, uint8_t to, uint8_t over,
                int32_t radius);

// Draws the picture: background, the text lines (split at CR LF, a lone CR or a lone
// LF; a break at the very end adds no empty line) in bands of th + 2b + 4 rows (th the
// font's text height, b the border sum) with the text cell of line i at
// (Left + b + 2, Top + b + i x band), then the inner and the outer border.
// A picture with a width or height of 0 or less holds no pixels to draw on; it
// becomes one background pixel in that direction, so that the file stays a valid BMP.
IndexedPicture DrawSubBitmap(const TSubBitmapInfo& info);
// The same into `picture`, reusing the memory it holds.
void DrawSubBitmap(const TSubBitmapInfo& info, IndexedPicture& picture);

// Draws the picture and writes it to info.FileName, replacing any file of that name.
// Raises "Cannot create file %s" with the path when the file cannot be created (or the
// picture is too large for a BMP file), "Unable to write to %s" when writing fails.
void RenderSubBitmap(const TSubBitmapInfo& info);

}  // namespace tembrix
