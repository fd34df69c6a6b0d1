// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DV files as frame sources, read with libavformat: AVI type 1 ("iavs") and type 2
// ("vids"/"dvsd"), OpenDML AVI, raw DV (.dv, .dif), QuickTime (.mov) and Matroska (.mkv).

#include <memory>
#include <string>

#include "core/dv/frame_source.h"
#include "media/input_file.h"

namespace tembrix::media {

// Opens a file and picks its first DV video stream. Where the container has an index
// (AVI, MOV) or needs none (raw DV), frames are read straight from the file at their
// places, a frame's head first and its rest only when asked for, so a scan reads little
// more than the bytes the decoder looks at. Elsewhere (Matroska, pipes) libavformat's
// packets are handed on whole. Raises SourceError naming the file and the reason:
// a missing or unreadable file, not a media file, no DV video stream. The storage is read
// by frame heads, or sequentially when the environment asks for it
// (ReadModeFromEnvironment); the list is the same either way.
//
// Reading ends with SourceError "no frame could be read" when the stream holds no frame
// with any bytes. A file cut short of the frames its index lists ends after the last
// frame it holds (ReadProblems::frames_listed).
std::unique_ptr<FrameReader> OpenDvFile(const std::string& file_name);
std::unique_ptr<FrameReader> OpenDvFileWithMode(const std::string& file_name, ReadMode mode);

}  // namespace tembrix::media
