// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/tape_marks.h"

namespace tembrix {
namespace {

// Converts timecodes to frame numbers, sums block damage and folds the frames of a tape into one
// TapeMarks. SummarizeTapeMarks feeds a TapeMarksBuilder, whose Add compares each frame with the
// state earlier ones left, so frames must come in tape order. Finding timecode breaks rests on the
// frame arithmetic, taken modulo one day.
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int64_t kMinutesPerDay = 24 * 60;

int64_t FramesPerSecond(bool is_625) { return is_625 ? 25 : 30; }

// Drop frame leaves out two frame numbers in each minute that is not a tenth one.
int64_t DroppedFrames(int64_t minutes) { return 2 * (minutes - minutes / 10); }

}  // namespace

int64_t TimecodeFrameNumber(const DvTimecode& value, bool is_625) {
  const int64_t minutes = int64_t{value.hours} * 60 + value.minutes;
  const int64_t nominal = (minutes * 60 + value.seconds) * FramesPerSecond(is_625) + value.frames;
  // Drop-frame 00:01:00:02 is nominally 1802; less 2 it is 1800, right after 00:00:59:29 at 1799.
  return value.drop_frame ? nominal - DroppedFrames(minutes) : nominal;
}

int64_t TimecodeFramesPerDay(bool drop_frame, bool is_625) {
  const int64_t nominal = kSecondsPerDay * FramesPerSecond(is_625);
  return drop_frame ? nominal - DroppedFrames(kMinutesPerDay) : nominal;
}

void AddDamage(DamageTotals& totals, const DvFrameDamage& frame) {
  ++totals.frames;
  totals.frames_with_video_damage += frame.DamagedVideoBlocks() > 0;
  // Blocks are tested too: with 20-bit audio no samples are counted, yet a block of 0x8000 words
  // is.
  totals.frames_with_audio_errors += frame.audio_error_samples > 0 || frame.audio_error_blocks > 0;
  totals.video_blocks += frame.video_blocks;
  for (size_t status = 0; status < kVideoBlockStatuses; ++status) {
    totals.video_blocks_by_status[status] += frame.video_blocks_by_status[status];
  }
  totals.audio_error_blocks += frame.audio_error_blocks;
  totals.audio_error_samples += frame.audio_error_samples;
}

DamageTotals SumDamage(std::span<const DvFrameMarks> frames) {
  DamageTotals totals;
  for (const DvFrameMarks& frame : frames) AddDamage(totals, frame.damage);
  return totals;
}

void TapeMarksBuilder::Add(const DvFrameMarks& frame) {
  const int64_t position = marks_.frames++;
  AddDamage(marks_.damage, frame.damage);

  switch (frame.recording_start) {
    case RecordingStartMark::kStarts:
      if (!in_start_run_) marks_.recording_starts.push_back(position);
      in_start_run_ = true;
      ++marks_.frames_with_start_flag;
      break;
    case RecordingStartMark::kContinues:
      in_start_run_ = false;
      ++marks_.frames_with_start_flag;
      break;
    case RecordingStartMark::kUnknown:
      break;
  }

  // The last timecode stays in place, so the next step spans the gap.
  if (!frame.timecode) return;
  ++marks_.frames_with_timecode;
  const DvTimecode& current = *frame.timecode;
  if (has_timecode_) {
    const int64_t day = TimecodeFramesPerDay(current.drop_frame, frame.is_625);
    const int64_t step = position - last_timecode_frame_;
    // The remainder keeps the sign of the difference, hence the correction below: from 23:59:59:24
    // to 00:00:00:00 it is -2159999, plus 2160000 gives 1, equal to step.
    int64_t advance = (TimecodeFrameNumber(current, frame.is_625) -
                       TimecodeFrameNumber(last_timecode_, last_is_625_)) %
                      day;
    if (advance < 0) advance += day;
    const bool follows = frame.is_625 == last_is_625_ && advance == step % day;
    if (!follows) {
      // Going back 10 frames shows as day - 10, so an advance beyond half a day counts as
      // backwards.
      const bool repeat = advance == 0 || advance > day / 2;
      marks_.timecode_breaks.push_back(
          {position, repeat ? TimecodeBreakKind::kRepeat : TimecodeBreakKind::kJump, last_timecode_,
           current});
    }
  }
  // Updated after a break as well, so one jump is reported once and later frames are measured from
  // the new timecode.
  has_timecode_ = true;
  last_timecode_ = current;
  last_is_625_ = frame.is_625;
  last_timecode_frame_ = position;
}

TapeMarks SummarizeTapeMarks(std::span<const DvFrameMarks> frames) {
  TapeMarksBuilder builder;
  for (const DvFrameMarks& frame : frames) builder.Add(frame);
  return builder.Marks();
}

}  // namespace tembrix
