// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A DV file copied into Matroska with libavformat's muxer: every stream of the input
// unchanged, a date-time subtitle track (ASS) and a chapter per recording.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message.h"
#include "core/base/progress.h"
#include "media/video_tracks.h"

namespace tembrix::media {

struct MatroskaJob {
  std::string input;
  std::string output;      // the final name; written under a temporary name beside it
  std::string ass_header;  // the ASS script up to and including the [Events] Format line
  std::vector<TrackEvent> events;
  std::vector<Chapter> chapters;
  std::string subtitle_language = "und";  // ISO 639-2
  std::string subtitle_title;
  bool subtitles_default = false;  // the track is shown without being chosen
  // A CRC-32 element in every top-level element (clusters included), which lets a later
  // check find damaged blocks. Optional in Matroska and off by default: libavutil's CRC
  // over every cluster took two thirds of the copy's time.
  bool checksums = false;

  // A clip: only the list frames first_frame to last_frame of the input (every stream's
  // packets that start within them), its time counted from 0 at first_frame; `events`
  // and `chapters` then count frames from the clip's first as 1. 0: the whole input.
  int64_t first_frame = 0;
  int64_t last_frame = 0;
  // The recording's start, for galleries that sort by it: the file's creation time
  // (Matroska DateUTC, "2003-12-25T06:30:05.000000Z") and the local time with its offset
  // as a DATE_RECORDED tag ("2003-12-25T14:30:05+08:00"). Empty: none, and none of the
  // input's either.
  std::string creation_time;
  std::string date_recorded;
  // Seconds since 1970: the finished file's modification time (a file written in place,
  // a device, keeps its own). Unset: the time of writing.
  std::optional<int64_t> file_time;
};

// Writes job.output: reads the input once, copying every packet of every stream as it
// is (timestamps in Matroska's millisecond units), the subtitle events at the times of
// their frames ((first - 1) / rate to last / rate, from the DV stream's start) and the
// chapters the same way. The file is written as every output is (FileSink): under a
// scratch name in the output's folder and renamed when it is complete, so an existing
// file is replaced only by a complete one; a device is written in place. Raises
// tembrix::SourceError for an input that cannot be read, tembrix::FileError for an output that
// cannot be written ("Cannot create file %s", "Unable to write to %s"), tembrix::Error when the
// output is the input itself, and tembrix::Cancelled after a cancel; the temporary file is removed
// on every failure. Streams Matroska cannot hold (data streams such as a QuickTime timecode track)
// are left out; the result tells of each, "stream 2 (data, tmcd) is left out: ...". Packets the
// demuxer rejects (frames of a damaged raw DV file) are left out and counted in the result: "3
// damaged frames left out of the copy ...". `progress` counts the input's bytes read (Done() of
// Total()); a cancel through it ends the copy before its next packet.
std::vector<Message> WriteMatroska(const MatroskaJob& job, tembrix::Progress* progress = nullptr);

}  // namespace tembrix::media
