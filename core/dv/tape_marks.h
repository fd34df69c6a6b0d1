// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of a run of DV frames taken together, in the order of the tape: where the
// camcorder says recordings start, where the timecode jumps or repeats, and how many
// blocks are damaged over any stretch. Positions count the frames given, from 0.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/dv/frame_marks.h"

namespace tembrix {

// The frame a timecode stands for, counted from 00:00:00:00 at 25 (625/50) or 30
// (525/60) frames a second; drop-frame timecode skips frames 0 and 1 of every minute
// but each tenth, as the clock of 30000/1001 frames a second does.
int64_t TimecodeFrameNumber(const DvTimecode& value, bool is_625);

// The frames of one day of timecode of that kind: 2160000, 2592000, or 2589408 with
// drop frame.
int64_t TimecodeFramesPerDay(bool drop_frame, bool is_625);

enum class TimecodeBreakKind : uint8_t {
  kJump,    // later, or not as far on as the frames between say
  kRepeat,  // the same timecode as before, or an earlier one
};

// A frame whose timecode does not follow the last timecode before it: that one plus the
// number of frames between them (one for the next frame; frames without a timecode in
// between count, so a stretch without timecode is no break). Midnight wraps: 23:59:59:24
// is followed by 00:00:00:00. Earlier means up to half a day back.
struct TimecodeBreak {
  int64_t frame = 0;  // position of the frame whose timecode breaks
  TimecodeBreakKind kind = TimecodeBreakKind::kJump;
  DvTimecode previous;  // the last timecode before it
  DvTimecode current;
  bool operator==(const TimecodeBreak&) const = default;
};

// Damage summed over frames.
struct DamageTotals {
  int64_t frames = 0;
  int64_t frames_with_video_damage = 0;  // at least one video block with STA not 0
  int64_t frames_with_audio_errors = 0;  // at least one error sample or error block
  int64_t video_blocks = 0;
  std::array<int64_t, kVideoBlockStatuses> video_blocks_by_status{};
  int64_t audio_error_blocks = 0;
  int64_t audio_error_samples = 0;

  int64_t DamagedVideoBlocks() const { return video_blocks - video_blocks_by_status[0]; }
  bool operator==(const DamageTotals&) const = default;
};

void AddDamage(DamageTotals& totals, const DvFrameDamage& frame);

// The damage of a stretch of frames (a recording: frames.subspan(first, count)).
DamageTotals SumDamage(std::span<const DvFrameMarks> frames);

struct TapeMarks {
  // Positions of the frames where the camcorder starts a recording: the first of each run
  // of frames flagged as starts. A camcorder flags several first frames; a run goes on
  // over frames whose flag is unknown and ends at a frame flagged as continuing.
  std::vector<int64_t> recording_starts;
  std::vector<TimecodeBreak> timecode_breaks;
  int64_t frames = 0;
  int64_t frames_with_timecode = 0;
  int64_t frames_with_start_flag = 0;  // frames whose flag is known, either way
  DamageTotals damage;
  bool operator==(const TapeMarks&) const = default;
};

// Takes the frames one at a time, in order, for a reader that keeps no frame: the same
// result as SummarizeTapeMarks of all of them.
class TapeMarksBuilder {
 public:
  void Add(const DvFrameMarks& frame);
  const TapeMarks& Marks() const { return marks_; }

 private:
  TapeMarks marks_;
  bool in_start_run_ = false;
  bool has_timecode_ = false;
  DvTimecode last_timecode_;
  bool last_is_625_ = false;
  int64_t last_timecode_frame_ = 0;
};

TapeMarks SummarizeTapeMarks(std::span<const DvFrameMarks> frames);

}  // namespace tembrix
