// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/tape_marks.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/marks_printers.h"

namespace tembrix {
namespace {

using Mark = RecordingStartMark;

// Sets the recording mark alone and leaves the rest of the frame at its defaults, so the run cases
// below depend on nothing else.
DvFrameMarks Flagged(Mark mark) {
  DvFrameMarks m;
  m.recording_start = mark;
  return m;
}

// An empty `timecode` stands for a frame that carries none. `is_625` is stored per frame because
// it decides how the numbers are counted.
DvFrameMarks Timed(bool is_625, std::optional<DvTimecode> timecode) {
  DvFrameMarks m;
  m.is_625 = is_625;
  m.timecode = timecode;
  return m;
}

DvTimecode Tc(int h, int m, int s, int f, bool drop = false) { return {h, m, s, f, drop}; }

// Expected numbers are worked out by hand. With drop frame, two numbers are skipped each minute
// except the tenth ones: 00:09:59;29 is 599 * 30 + 29 = 17999, less 9 * 2, which gives 17981.
TEST(TimecodeFrameNumber, CountsFramesWithDropFrameSkips) {
  const struct {
    DvTimecode value;
    bool is_625;
    int64_t number;
  } cases[] = {
      {Tc(0, 0, 0, 0), true, 0},
      {Tc(0, 0, 1, 0), true, 25},
      {Tc(1, 0, 0, 0), true, 90000},
      {Tc(0, 1, 0, 0), false, 1800},
      {Tc(0, 0, 59, 29, true), false, 1799},
      {Tc(0, 1, 0, 2, true), false, 1800},  // 00:01:00;00 and ;01 do not exist
      {Tc(0, 9, 59, 29, true), false, 17981},
      {Tc(0, 10, 0, 0, true), false, 17982},  // each tenth minute keeps them
      {Tc(1, 0, 0, 0, true), false, 107892},  // 30000/1001 frames a second for an hour
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimecodeFrameNumber(c.value, c.is_625), c.number) << DvTimecodeText(c.value);
  }
  // The first argument is drop frame, the second 625 lines. The days are 86400 * 25, 86400 * 30
  // and, with drop frame, 24 * 107892 frames.
  EXPECT_EQ(TimecodeFramesPerDay(false, true), 2160000);
  EXPECT_EQ(TimecodeFramesPerDay(false, false), 2592000);
  EXPECT_EQ(TimecodeFramesPerDay(true, false), 2589408);
}

// A start is the first flagged frame of a run, and a frame that is known not to be flagged ends
// the run. An unknown frame neither starts nor ends one: S U S stays one start, while S C U S
// gives a second at index 3.
TEST(SummarizeTapeMarks, ARunOfFlaggedFramesIsOneStart) {
  const Mark S = Mark::kStarts, C = Mark::kContinues, U = Mark::kUnknown;
  const struct {
    const char* what;
    std::vector<Mark> flags;
    std::vector<int64_t> starts;
  } cases[] = {
      {"none known", {U, U, U}, {}},
      {"never flagged", {C, C, C}, {}},
      {"the first frames", {S, S, S, C, C}, {0}},
      {"inside the tape", {C, C, S, S, S, S, C}, {2}},
      {"two recordings", {S, S, C, C, C, S, C}, {0, 5}},
      {"one frame apart", {C, S, C, S, C}, {1, 3}},
      {"an unknown frame inside a run", {C, S, U, S, C}, {1}},
      {"an unknown frame between runs", {S, C, U, S}, {0, 3}},
      {"to the end", {C, S, S}, {1}},
  };
  for (const auto& c : cases) {
    std::vector<DvFrameMarks> frames;
    for (const Mark m : c.flags) frames.push_back(Flagged(m));
    const TapeMarks tape = SummarizeTapeMarks(frames);
    EXPECT_EQ(tape.recording_starts, c.starts) << c.what;
    // Unknown frames count towards the length of the tape as well.
    EXPECT_EQ(tape.frames, static_cast<int64_t>(c.flags.size())) << c.what;
  }
}

// Each timecode is held against the last known one plus the frames passed since. Too far or not
// far enough ahead is a jump; the same or an earlier value is a repeat. A break holds the index of
// the later frame, then both timecodes. From 00:00:00:01 to 23:59:59:00 counts as 26 frames back
// over midnight, not as almost a day forward.
TEST(SummarizeTapeMarks, FindsTimecodeJumpsAndRepeats) {
  using Kind = TimecodeBreakKind;
  // Gives the table a short name for a frame without timecode; such frames still count as time
  // passed, so 01:00:00:00, none, 01:00:00:02 has no break.
  const std::optional<DvTimecode> none;
  const struct {
    const char* what;
    bool is_625;
    std::vector<std::optional<DvTimecode>> timecodes;
    std::vector<TimecodeBreak> breaks;
  } cases[] = {
      {"continuous", true, {Tc(10, 0, 0, 23), Tc(10, 0, 0, 24), Tc(10, 0, 1, 0)}, {}},
      {"a frame without timecode between", true, {Tc(1, 0, 0, 0), none, Tc(1, 0, 0, 2)}, {}},
      {"midnight", true, {Tc(23, 59, 59, 24), Tc(0, 0, 0, 0)}, {}},
      {"drop frame over a minute", false, {Tc(0, 0, 59, 29, true), Tc(0, 1, 0, 2, true)}, {}},
      {"non-drop 29.97 counts every number",
       false,
       {Tc(0, 0, 59, 29), Tc(0, 1, 0, 2)},
       {{1, Kind::kJump, Tc(0, 0, 59, 29), Tc(0, 1, 0, 2)}}},
      {"forward jump, then on from there",
       true,
       {Tc(0, 0, 0, 0), Tc(0, 0, 0, 1), Tc(0, 5, 0, 0), Tc(0, 5, 0, 1)},
       {{2, Kind::kJump, Tc(0, 0, 0, 1), Tc(0, 5, 0, 0)}}},
      {"a repeated frame",
       true,
       {Tc(0, 0, 0, 5), Tc(0, 0, 0, 6), Tc(0, 0, 0, 6), Tc(0, 0, 0, 7)},
       {{2, Kind::kRepeat, Tc(0, 0, 0, 6), Tc(0, 0, 0, 6)}}},
      {"back to an earlier timecode: re-recorded",
       true,
       {Tc(0, 10, 0, 0), Tc(0, 10, 0, 1), Tc(0, 9, 30, 0), Tc(0, 9, 30, 1)},
       {{2, Kind::kRepeat, Tc(0, 10, 0, 1), Tc(0, 9, 30, 0)}}},
      {"not as far on as the frames between",
       true,
       {Tc(2, 0, 0, 0), none, none, Tc(2, 0, 0, 1)},
       {{3, Kind::kJump, Tc(2, 0, 0, 0), Tc(2, 0, 0, 1)}}},
      {"back over midnight",
       true,
       {Tc(0, 0, 0, 1), Tc(23, 59, 59, 0)},
       {{1, Kind::kRepeat, Tc(0, 0, 0, 1), Tc(23, 59, 59, 0)}}},
  };
  for (const auto& c : cases) {
    std::vector<DvFrameMarks> frames;
    for (const auto& tc : c.timecodes) frames.push_back(Timed(c.is_625, tc));
    const TapeMarks tape = SummarizeTapeMarks(frames);
    EXPECT_EQ(tape.timecode_breaks, c.breaks) << c.what;
    int64_t with = 0;
    // `has_value()` adds 1 or 0, so this counts the frames that carry a timecode.
    for (const auto& tc : c.timecodes) with += tc.has_value();
    EXPECT_EQ(tape.frames_with_timecode, with) << c.what;
  }
}

// Frames are numbered from 0 here, and frames 0, 3 and 5 stay undamaged.
TEST(SumDamage, AddsUpTheFramesOfAStretch) {
  std::vector<DvFrameMarks> frames(6);
  for (DvFrameMarks& f : frames) {
    f.damage.video_blocks = 1350;
    // Status 0 holds the blocks without damage. The counts by status have to add up to
    // `video_blocks`, so the lines below take from status 0 what they give to another.
    f.damage.video_blocks_by_status[0] = 1350;
  }
  // Frame 1: 3 blocks concealed from the previous frame; frame 2: 810 of unknown position
  // and 2 error samples; frame 4: one whole audio block in error.
  frames[1].damage.video_blocks_by_status[0] -= 3;
  frames[1].damage.video_blocks_by_status[0x2] = 3;
  frames[2].damage.video_blocks_by_status[0] -= 810;
  frames[2].damage.video_blocks_by_status[0xF] = 810;
  frames[2].damage.audio_error_samples = 2;
  frames[4].damage.audio_error_blocks = 1;
  frames[4].damage.audio_error_samples = 36;

  const DamageTotals all = SumDamage(frames);
  EXPECT_EQ(all.frames, 6);
  EXPECT_EQ(all.video_blocks, 6 * 1350);
  // 3 + 810: every status but 0 counts as damage, including blocks of unknown position.
  EXPECT_EQ(all.DamagedVideoBlocks(), 813);
  EXPECT_EQ(all.video_blocks_by_status[0x2], 3);
  EXPECT_EQ(all.video_blocks_by_status[0xF], 810);
  EXPECT_EQ(all.frames_with_video_damage, 2);
  // Frames 2 and 4. A frame with error samples counts even when no whole block is in error.
  EXPECT_EQ(all.frames_with_audio_errors, 2);
  EXPECT_EQ(all.audio_error_samples, 38);
  EXPECT_EQ(all.audio_error_blocks, 1);

  // Frames 0 to 2 hold all the video damage and frames 3 to 5 only the bad audio block, so a sum
  // that strayed past its stretch would show in one of the two.
  const DamageTotals first_three = SumDamage(std::span(frames).subspan(0, 3));
  EXPECT_EQ(first_three.frames, 3);
  EXPECT_EQ(first_three.DamagedVideoBlocks(), 813);
  EXPECT_EQ(first_three.audio_error_blocks, 0);
  const DamageTotals last_three = SumDamage(std::span(frames).subspan(3));
  EXPECT_EQ(last_three.DamagedVideoBlocks(), 0);
  EXPECT_EQ(last_three.frames_with_audio_errors, 1);
  // An empty stretch gives the default totals.
  EXPECT_EQ(SumDamage({}), DamageTotals{});
  // The summary of a whole tape has to carry the same totals as a direct sum over its frames.
  EXPECT_EQ(SummarizeTapeMarks(frames).damage, all);
}

}  // namespace
}  // namespace tembrix
