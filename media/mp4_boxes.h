// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A change to a finished MP4 file's boxes that FFmpeg's muxer has no option for.

#include <string>

namespace tembrix::media {

// FFmpeg's MP4 muxer enables the first track of each kind whatever its disposition, and
// players take an enabled subtitle track as one to show. Unless it is to be shown without
// being chosen, the date track's header is marked not enabled in the finished file, as
// the muxer marks its own chapter text track; it stays in the player's subtitle menu.
// Raises tembrix::Error "cannot mark the date track of SHOWN" when the file cannot be read
// or changed.
void DisableSubtitleTrack(const std::string& file, const std::string& shown);

}  // namespace tembrix::media
