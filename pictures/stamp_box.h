// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of the largest picture the subtitle template can produce.

#include <cstdint>

#include "core/scenarist/scenarist_script.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/scenarist/subtitle_font.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

struct StampBox {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const StampBox&) const = default;
};

// Measures every template line with each placeholder replaced by the widest text it can
// stand for ("00" for numbers, "0000" for years, the widest AM/PM symbol, month and
// weekday name), in `font`. With the border sum b and the font's text height th:
// width = widest line + 2b + 4, height = (th + 2b + 4) x number of template lines.
StampBox MeasureStampBox(const SubtitleFont& font, int32_t border_sum, const StampSettings& stamp);

// Every subtitle's picture: in text-area mode the measured box, shown at (left, top)
// (raises CheckPictureSize's error for a box too large); in full-screen mode the video
// frame.
PictureGeometry SubtitlePictureGeometry(const ScenaristSettings& scenarist,
                                        const StampSettings& stamp);

}  // namespace tembrix
