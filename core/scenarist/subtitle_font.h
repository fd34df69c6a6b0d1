// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle font of Scenarist pictures, as the font dialog holds it and as presets
// carry it in the font parameters string.

#include <cstdint>
#include <string>

namespace tembrix {

// Color values are 32-bit: 0x00BBGGRR for a plain color, 0x80000000 + n for system
// color n, plus the two special values below.
inline constexpr uint32_t kClWindowText = 0x80000008;
inline constexpr uint32_t kClNone = 0x1FFFFFFF;
inline constexpr uint32_t kClDefault = 0x20000000;

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  bool operator==(const FontStyle&) const = default;
};

struct SubtitleFont {
  std::string face_name = "黑体";  // at most 31 characters
  int size_points = 24;            // 32 pixels at 96 dpi
  FontStyle style;
  int pitch = 0;  // 0 default, 1 variable, 2 fixed
  uint32_t color = kClWindowText;
  int charset = 204;
  bool operator==(const SubtitleFont&) const = default;
};

}  // namespace tembrix
