// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 16 entries of the palette color lists, numbered from 1 (index = number - 1): the
// colors the lists show, and the colors a DVD player gives the key colors of the
// subtitle pictures when they are authored with these entries.

#include <array>

namespace tembrix {

struct PaletteColor {
  int red;
  int green;
  int blue;
};

inline constexpr std::array<PaletteColor, 16> kPaletteColors = {{
    {0, 0, 255},
    {255, 0, 0},
    {0, 0, 0},
    {255, 255, 255},
    {0, 255, 0},
    {255, 0, 255},
    {255, 255, 0},
    {0, 125, 125},
    {125, 125, 125},
    {225, 225, 225},
    {125, 0, 0},
    {0, 125, 0},
    {0, 0, 125},
    {222, 0, 255},
    {222, 125, 0},
    {125, 0, 125},
}};

}  // namespace tembrix
