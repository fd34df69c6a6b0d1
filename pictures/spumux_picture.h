// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitle pictures for dvdauthor's spumux: the Scenarist picture (same size, text,
// borders), its four key colors replaced by the palette colors and contrasts of the
// Scenarist settings, saved as a PNG with an alpha channel. spumux takes the colors of
// the PNG as they are, so the picture shows on the DVD as the Scenarist settings say.

#include <QColor>
#include <array>
#include <cstdint>
#include <string>

#include "core/scenarist/indexed_picture.h"
#include "core/scenarist/scenarist_settings.h"

namespace tembrix {

// The color a picture shows for palette entry `index` (0-based) at `contrast` (0 fully
// transparent to 15 opaque): the entry's color with alpha contrast x 17, so that
// spumux's alpha / 16 gives the contrast back. Contrast 0 is the transparent (0, 0, 0, 0)
// that spumux treats as one color. Indexes and contrasts outside the lists are taken
// at the nearest end.
QRgb SpumuxColor(int index, int contrast);

// The PNG file of an indexed picture: 8 bits a pixel, a palette of the 16 entries of
// `colors` (a pixel's value is its entry), their alphas in a tRNS chunk.
std::string EncodeIndexedPng(const IndexedPicture& picture, const std::array<QRgb, 16>& colors);

// Draws the picture of one subtitle, `width` x `height` (at least 1 x 1) with the text as
// in the Scenarist picture, in the settings' colors (background, text, inner border,
// outer border), and writes it to `file_name` as a PNG, replacing any file of that name.
// Raises "Cannot create file %s" or "Unable to write to %s" with the path.
void RenderSpumuxPicture(const std::string& text, const std::string& file_name, int32_t width,
                         int32_t height, const ScenaristSettings& settings);

}  // namespace tembrix
