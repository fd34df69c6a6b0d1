// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DV files as frame sources, read with libavformat: AVI type 1 ("iavs") and type 2
// ("vids"/"dvsd"), OpenDML AVI, raw DV (.dv, .dif), QuickTime (.mov) and Matroska (.mkv).

#include <memory>
#include <string>

#include "core/dv/frame_source.h"

namespace tembrix::media {

// Opens a file and picks its first DV video stream. Where the container has an index
// (AVI, MOV) or needs none (raw DV), frames are read straight from the file at their
// places, a frame's head first and its rest only when asked for, so a scan reads little
// more than the bytes the decoder looks at. Elsewhere (Matroska, pipes) libavformat's
// packets are handed on whole. Raises SourceError naming the file and the reason:
// a missing or unreadable file, not a media file, no DV video stream.
std::unique_ptr<FrameReader> OpenDvFile(const std::string& file_name);

}  // namespace tembrix::media
