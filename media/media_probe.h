// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file holds as media, for a batch that has to say why it passed a file over.

#include <string>

namespace tembrix::media {

enum class MediaContent {
  kUnreadable,  // no container libavformat knows, or no stream in it
  kNoVideo,     // streams, none of them video (a sound file)
  kOtherVideo,  // video, none of it DV (a phone's H.264 clip)
  kDvVideo,     // a DV video stream (whether its frames can be read is OpenDvFile's to say)
};

// Opens the file with libavformat and looks at its streams' codecs; reads no more than
// the container's header (and the first packets of a container that has none).
MediaContent ProbeMediaContent(const std::string& file_name);

}  // namespace tembrix::media
