// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One picture of a Scenarist script, drawn with the Scenarist settings.

#include <cstdint>
#include <string>

#include "core/scenarist/scenarist_settings.h"
#include "pictures/subtitle_bitmap.h"

namespace tembrix {

// The drawing parameters of a picture: key colors, the borders and font of the
// settings, the text block at (left, top) in full-screen mode and at (0, 0) in
// text-area mode. `file_name` is the full path of the picture.
SubtitlePictureSpec ScenaristBitmapInfo(const std::string& text, const std::string& file_name,
                                        int32_t width, int32_t height,
                                        const ScenaristSettings& settings);

// Draws the subtitle text and saves the picture under `file_name`.
void RenderScenaristPicture(const std::string& text, const std::string& file_name, int32_t width,
                            int32_t height, const ScenaristSettings& settings);

}  // namespace tembrix
