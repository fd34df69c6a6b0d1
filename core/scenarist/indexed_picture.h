// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture whose pixels are indexes into the standard 16-color table: what a 4-bit
// BMP holds, one byte per pixel while it is being drawn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tembrix {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The key colors of subtitle pictures.
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};

// The standard 16-color table of 4-bit Windows pictures: the eight dark colors, silver,
// grey, then the eight bright ones.
inline constexpr std::array<Rgb, 16> kStandardColorTable{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The table entry of a color: the exact one when the table holds it, else the nearest.
uint8_t ColorTableIndex(Rgb color);

class IndexedPicture {
 public:
  // An empty picture has width and height 0; sizes below 0 count as 0.
  IndexedPicture() = default;
  IndexedPicture(int32_t width, int32_t height, uint8_t fill_index);

  // Makes this a width x height picture of one color, reusing the memory it holds.
  void Reset(int32_t width, int32_t height, uint8_t fill_index);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  uint8_t At(int32_t x, int32_t y) const { return pixels_[Offset(x, y)]; }
  void Set(int32_t x, int32_t y, uint8_t index) { pixels_[Offset(x, y)] = index; }
  bool Contains(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  // Row y, top row first, Width() bytes.
  uint8_t* Row(int32_t y) { return pixels_.data() + Offset(0, y); }
  const uint8_t* Row(int32_t y) const { return pixels_.data() + Offset(0, y); }

 private:
  size_t Offset(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace tembrix
