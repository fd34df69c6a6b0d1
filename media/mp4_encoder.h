// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A DV file made into an MP4 for sharing: H.264 (x264) and AAC through libavcodec, the
// interlaced DV picture deinterlaced by libavfilter's bwdif, a date-time subtitle track
// (mov_text), a chapter per recording and the recording date as phone galleries read it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message.h"
#include "core/base/progress.h"
#include "media/video_tracks.h"

namespace tembrix::media {

struct Mp4Job {
  std::string input;
  std::string output;  // the final name; written under a scratch name beside it
  // A clip: only these list frames, the time counted from 0 at first_frame; events and
  // chapters then count from the clip's first frame as 1. 0: the whole input.
  int64_t first_frame = 0;
  int64_t last_frame = 0;
  int crf = 20;                   // x264's constant rate factor
  std::string preset = "medium";  // x264's preset
  // The date-time track: the ASS script header and events as the Matroska track has
  // them; mov_text is made of them by libavcodec's encoder. Without events: no track.
  std::string ass_header;
  std::vector<TrackEvent> events;
  bool subtitles_default = false;
  std::string subtitle_language = "und";  // ISO 639-2
  std::vector<Chapter> chapters;
  // An ASS script (an .ass file's bytes, its times counted from the output's first
  // frame) drawn into the picture by libass, through libavfilter's ass filter, at the
  // stored size after the deinterlacer. Empty: the picture is left as it is.
  std::string burn_in_script;
  // The recording's start: creation_time ("2003-12-25T06:30:05.000000Z") and the
  // QuickTime creation date with its zone ("2003-12-25T14:30:05+0800").
  std::string creation_time;
  std::string creation_date;
  std::optional<int64_t> file_time;  // seconds since 1970, the file's modification time
};

// Writes job.output: the DV video decoded, deinterlaced (bwdif, the field order the
// decoder reads from the DV header), the burn-in script drawn on it, encoded with libx264 at its
// display aspect; the first audio stream (a stereo pair) as AAC, a second as a second AAC track
// when it has signal; the moov atom before the media data (faststart). Complete or absent: a
// scratch name renamed when done. Returns notes for the summary ("the second stereo pair is silent
// and left out"). Raises as WriteMatroska does; tembrix::Cancelled after a cancel.
std::vector<Message> WriteMp4(const Mp4Job& job, tembrix::Progress* progress = nullptr);

}  // namespace tembrix::media
