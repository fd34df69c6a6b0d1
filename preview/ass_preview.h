// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ASS subtitles drawn by libass, the renderer of mpv, VLC and FFmpeg's subtitle filters,
// with the same calls FFmpeg's "subtitles" filter makes: the frame's size, the fonts
// fontconfig finds, each image blended with its color and alpha.

#include <QImage>
#include <cstdint>
#include <string>

namespace tembrix {

// Draws what libass shows of the ASS script `script` at `time_ms` onto `frame` (an RGB888
// image of the video's stored size). Thread-safe; the first call sets up libass and its
// font lookup, which later calls reuse. Raises Error when libass cannot read the script.
void DrawAssScript(QImage& frame, const std::string& script, int64_t time_ms);

}  // namespace tembrix
