// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Matroska and MP4 writers add to a video beside its own streams: the date-time
// events of the subtitle track and a chapter per recording.

#include <cstdint>
#include <string>

namespace tembrix::media {

// An event of the date-time track. Frames are the list's frame numbers of the input's DV
// stream, counting from 1.
struct TrackEvent {
  int64_t first_frame = 0;
  int64_t last_frame = 0;  // inclusive: the event ends where the next frame starts
  // The event as Matroska keeps ASS events, without the read order and the times:
  // "Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text" (UTF-8).
  std::string fields;
};

struct Chapter {
  int64_t first_frame = 0;
  int64_t last_frame = 0;  // inclusive
  std::string title;       // UTF-8
};

}  // namespace tembrix::media
