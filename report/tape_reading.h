// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass over every frame of a DV video, whole: the recording date and time of each
// frame as the extraction run reads it (and the list it would write), and the frame's
// other marks (the camcorder's recording-start flag, timecode, damage) for the tape
// report and for the recordings of a list read against its video.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/frame_rate.h"
#include "core/base/progress.h"
#include "core/dv/dv_date_time.h"
#include "core/dv/frame_marks.h"
#include "core/dv/frame_source.h"
#include "core/dv/tape_marks.h"

namespace tembrix::report {

// The audio of the AAUX source pack (0x50) of a frame: sampling rate and quantisation.
struct DvAudioMode {
  bool present = false;     // a source pack was read
  int32_t sample_rate = 0;  // 48000, 44100, 32000; 0 for a reserved value
  int32_t bits = 0;         // 16, 12 or 20; 0 for a reserved value
  int32_t channels = 0;     // 2, or 4 for 12-bit 32 kHz audio in two stereo pairs
  bool operator==(const DvAudioMode&) const = default;
};

// From the first source pack of DIF sequence 0 (audio block 3); not present when that
// block is wholly in error or holds no such pack.
DvAudioMode ReadAudioMode(const uint8_t* frame, size_t length);

// "16-bit 48 kHz stereo", "12-bit 32 kHz, 4 channels", "none".
std::string AudioModeText(const DvAudioMode& mode);

struct TapeReading {
  std::string file_name;
  int64_t file_size = 0;
  FrameRate rate;
  bool is_625 = false;  // the first frame read has 12 DIF sequences
  DvAudioMode audio;    // of the first frame whose pack was read
  // The frames of the video as the list counts them: the end frame of its list.
  int64_t end_frame = 0;
  // The date-time list `extract` writes for this video, byte for byte.
  std::string list_bytes;
  // The marks of every frame read, in order, and its list frame number (from 1).
  std::vector<DvFrameMarks> frames;
  std::vector<int64_t> frame_numbers;
  TapeMarks marks;
  // The camcorder's recording starts (marks.recording_starts) as list frame numbers.
  std::vector<int64_t> camera_starts;
  ReadProblems problems;

  // The position in `frames` of list frame `frame_number`, or of the first frame read
  // after it.
  size_t PositionOf(int64_t frame_number) const;
  // The timecodes of the first and last frames from `first_frame` to `last_frame` (list
  // frame numbers, inclusive) that carry one; nullopt for none.
  std::pair<std::optional<DvTimecode>, std::optional<DvTimecode>> TimecodeRange(
      int64_t first_frame, int64_t last_frame) const;
};

// Reads every frame of `file_name` whole, once. `progress`, when given, takes the frame
// count as its total and the frames read as done, and ends the read when cancelled
// (raising Cancelled). Raises SourceError naming the file.
TapeReading ReadTape(const std::string& file_name, Progress* progress = nullptr);

}  // namespace tembrix::report
