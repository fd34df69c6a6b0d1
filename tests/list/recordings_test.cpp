// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a date-time list into recordings, and the four ways of printing them.
#include "core/list/recordings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/errors.h"
#include "core/base/text_support.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"

namespace tembrix {
namespace {

// Checks how FindRecordings cuts a date-time list into recordings and how FormatRecordings prints
// them. List text goes through DateTimeList::FromBytes into FindRecordings, and the tests reduce
// the resulting Recording values to Span, a plain value holding frame range and date texts, so
// that whole vectors compare in one step. Two tables cover the cuts: one by dates alone, one with
// the camcorder's start flags added, which also checks why each cut was made. Further tests pin
// the numbering, the exact error texts for bad lists, and the printed bytes of each format. The
// tests share no mutable state and need no order.
struct Span {
  // Frames count from 1, and both ends belong to the recording: 1 to 75 is 75 frames, and the next
  // recording would start at 76.
  int64_t first_frame;
  int64_t last_frame;
  // The first date found in the recording, or "--" where it has none. An undated start is skipped:
  // frames 1 to 4 without a date and 1999-12-31 23:59:59 at frame 5 give a start of 23:59:59,
  // though first_frame stays 1.
  std::string start;
  // The last date recorded in the stretch, not a time worked out for last_frame. With 14:30:07 at
  // frame 51 and the end at frame 75, this is still 14:30:07.
  std::string end;
  // EXPECT_EQ on two vectors of Span needs this; it compares both frames and both texts, so a
  // right cut with a wrong date still fails.
  bool operator==(const Span&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Span.
// Without it a failed comparison would show the raw bytes of the struct instead of readable frames
// and dates.
void PrintTo(const Span& s, std::ostream* os) {
  *os << "{" << s.first_frame << "-" << s.last_frame << " " << s.start << " .. " << s.end << "}";
}

// The rate is fixed at 25 frames a second, so the frame numbers in the cases turn into time by
// dividing by 25. A changed rate would shift which cases lie within the gap.
std::vector<Span> Spans(const std::string& list, double gap = kDefaultChapterGapSeconds) {
  std::vector<Span> spans;
  for (const Recording& r :
       FindRecordings(DateTimeList::FromBytes(list), {.gap_seconds = gap, .rate = {25, 1}})) {
    spans.push_back({r.first_frame, r.last_frame, RecordingDateTimeText(r.start),
                     RecordingDateTimeText(r.end)});
  }
  return spans;
}

// The expected cuts follow from comparing two clocks: how far the recorded time advances between
// dated records, and how long the frames between them play. From 14:30:05 at frame 1 to 14:30:09
// at frame 26 the recorded time gains 4 s in 25 frames, or 1 s, a jump of 3 s: more than a gap of
// 2.0, within one of 5.0. Recorded time that goes back cuts too, unless the stretch is a glitch.
TEST(FindRecordings, CutsWhereTheTimeJumpsOrGoesBack) {
  // A glitch is a stretch shorter than a second after which the dates return to the old line.
  // Frames 30 and 31 misread are 0.08 s and vanish; frames 30 to 54 are 25 frames, a full second,
  // and become a recording. Both conditions count: a two-frame stretch followed by a third time,
  // or by the end of the list, is a recording as well.
  const struct {
    const char* name;
    // Each record is a frame number, then year, month, day, hour, minute and second in two digits,
    // with CRLF between lines. The closing line is the end frame alone. Where that is absent, the
    // last record's frame serves as the end and its date is not used: a list ending in a record at
    // frame 26 gives 1 to 26, dated by frame 1 only.
    std::string list;
    // In seconds, the jump that is still tolerated. The two cases with the default bracket it: 2 s
    // of clock over 14 frames (0.56 s) is 1.44 s too much and cuts, while 1 s over 2 frames (0.08
    // s) is 0.92 s too much and does not.
    double gap;
    // The lagging-clock case shows what returning to the old line means. After 19:52:48 at frame
    // 1, the old line would stand at about 19:52:49.56 by frame 40; the record there says
    // 19:52:48, some 1.56 s behind. So frames 26 to 39, though only 0.56 s long, are no glitch,
    // and the recording from frame 26 runs on to 60.
    std::vector<Span> expected;
  } cases[] = {
      {"one recording, a record a second",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 14 30 "
       "07\r\n00000075",
       2.0,
       {{1, 75, "2003-12-25 14:30:05", "2003-12-25 14:30:07"}}},
      {"a jump forward of an hour",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 15 30 "
       "00\r\n00000100",
       2.0,
       {{1, 50, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {51, 100, "2003-12-25 15:30:00", "2003-12-25 15:30:00"}}},
      {"time going backwards, even by a second",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 04\r\n00000050",
       2.0,
       {{1, 25, "2003-12-25 14:30:05", "2003-12-25 14:30:05"},
        {26, 50, "2003-12-25 14:30:04", "2003-12-25 14:30:04"}}},
      {"a jump of three seconds is more than the default gap",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 09\r\n00000050",
       2.0,
       {{1, 25, "2003-12-25 14:30:05", "2003-12-25 14:30:05"},
        {26, 50, "2003-12-25 14:30:09", "2003-12-25 14:30:09"}}},
      {"by default a jump of over a second, here 1.44 s after a second's 14 frames",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000040 03 12 25 14 30 "
       "08\r\n00000060",
       kDefaultChapterGapSeconds,
       {{1, 39, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {40, 60, "2003-12-25 14:30:08", "2003-12-25 14:30:08"}}},
      {"a first record late in its second is no jump by default",
       "00000001 03 12 25 14 30 05\r\n00000003 03 12 25 14 30 06\r\n00000028 03 12 25 14 30 "
       "07\r\n00000050",
       kDefaultChapterGapSeconds,
       {{1, 50, "2003-12-25 14:30:05", "2003-12-25 14:30:07"}}},
      {"the same jump within a larger gap",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 09\r\n00000050",
       5.0,
       {{1, 50, "2003-12-25 14:30:05", "2003-12-25 14:30:09"}}},
      {"undated frames inside a recording do not cut it, whatever their length",
       "00000001 03 12 25 14 30 05\r\n00000011 00 00 00 00 00 00\r\n00000261 03 12 25 14 30 "
       "15\r\n00000300",
       2.0,
       {{1, 300, "2003-12-25 14:30:05", "2003-12-25 14:30:15"}}},
      {"undated frames before a jump stay with the recording before",
       "00000001 03 12 25 14 30 05\r\n00000011 00 00 00 00 00 00\r\n00000021 04 01 01 10 00 "
       "00\r\n00000040",
       2.0,
       {{1, 20, "2003-12-25 14:30:05", "2003-12-25 14:30:05"},
        {21, 40, "2004-01-01 10:00:00", "2004-01-01 10:00:00"}}},
      {"an undated start belongs to the first recording",
       "00000001 00 00 00 00 00 00\r\n00000005 99 12 31 23 59 59\r\n00000030 00 01 01 00 00 "
       "00\r\n00000060",
       2.0,
       {{1, 60, "1999-12-31 23:59:59", "2000-01-01 00:00:00"}}},
      {"nothing dated at all",
       "00000001 00 00 00 00 00 00\r\n00000010",
       2.0,
       {{1, 10, "--", "--"}}},
      {"a two-frame misread inside a recording is a glitch, not a recording",
       "00000001 04 05 06 19 52 48\r\n00000026 04 05 06 19 52 49\r\n00000030 04 05 06 19 20 "
       "49\r\n00000032 04 05 06 19 52 49\r\n00000051 04 05 06 19 52 50\r\n00000075",
       kDefaultChapterGapSeconds,
       {{1, 75, "2004-05-06 19:52:48", "2004-05-06 19:52:50"}}},
      {"a glitch of several misreads, forward and back, with an undated frame, under a second",
       "00000001 04 05 06 19 52 48\r\n00000020 04 05 06 19 53 30\r\n00000021 00 00 00 00 00 "
       "00\r\n00000022 99 01 01 00 00 00\r\n00000026 04 05 06 19 52 49\r\n00000050",
       kDefaultChapterGapSeconds,
       {{1, 50, "2004-05-06 19:52:48", "2004-05-06 19:52:49"}}},
      {"a stretch of a whole second off the line is a recording",
       "00000001 04 05 06 19 52 48\r\n00000026 04 05 06 19 52 49\r\n00000030 04 05 06 19 20 "
       "49\r\n00000055 04 05 06 19 52 50\r\n00000075",
       kDefaultChapterGapSeconds,
       {{1, 29, "2004-05-06 19:52:48", "2004-05-06 19:52:49"},
        {30, 54, "2004-05-06 19:20:49", "2004-05-06 19:20:49"},
        {55, 75, "2004-05-06 19:52:50", "2004-05-06 19:52:50"}}},
      {"a short stretch followed by yet another time starts a recording",
       "00000001 04 05 06 19 52 48\r\n00000030 04 05 06 19 20 49\r\n00000032 04 05 06 21 00 "
       "00\r\n00000050",
       kDefaultChapterGapSeconds,
       {{1, 29, "2004-05-06 19:52:48", "2004-05-06 19:52:48"},
        {30, 31, "2004-05-06 19:20:49", "2004-05-06 19:20:49"},
        {32, 50, "2004-05-06 21:00:00", "2004-05-06 21:00:00"}}},
      {"a short stretch at the end of the list: nothing goes on after it",
       "00000001 04 05 06 19 52 48\r\n00000030 04 05 06 19 20 49\r\n00000031",
       kDefaultChapterGapSeconds,
       {{1, 29, "2004-05-06 19:52:48", "2004-05-06 19:52:48"},
        {30, 31, "2004-05-06 19:20:49", "2004-05-06 19:20:49"}}},
      {"a new recording whose clock lags the old one is no way back onto the old line",
       "00000001 04 05 06 19 52 48\r\n00000026 04 05 06 19 52 47\r\n00000040 04 05 06 19 52 "
       "48\r\n00000060",
       kDefaultChapterGapSeconds,
       {{1, 25, "2004-05-06 19:52:48", "2004-05-06 19:52:48"},
        {26, 60, "2004-05-06 19:52:47", "2004-05-06 19:52:48"}}},
      {"no records", "00000000", 2.0, {}},
      {"a cut-off list: its last record is the end frame",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06",
       2.0,
       {{1, 26, "2003-12-25 14:30:05", "2003-12-25 14:30:05"}}},
  };
  for (const auto& c : cases) {
    // The whole vectors are compared, so an extra or absent recording fails as well as a wrong
    // one. The case name tells which row failed, and the loop goes on to the next.
    EXPECT_EQ(Spans(c.list, c.gap), c.expected) << c.name;
  }
}

// A tape of steady dates, a record a second at 25 frames a second: 14:30:05 at frame 1,
// :06 at 26, :07 at 51, :08 at 76, :09 at 101, to frame 125.
constexpr const char* kSteady =
    "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 14 30 "
    "07\r\n00000076 03 12 25 14 30 08\r\n00000101 03 12 25 14 30 09\r\n00000125";

// Flags and date jumps are merged, and cuts less than a second apart count as one. A flag within a
// second after a recording's start adds nothing: 53 is 2 frames after the date cut at 51. A flag
// just before a date cut gives way to it: 45 is 6 frames, 0.24 s, before 51, so the cut is at 51
// and is a date jump. At exactly 25 frames, flag 26 and cut 51, both stay.
TEST(FindRecordings, AlsoCutsWhereTheCamcorderFlagsAStart) {
  using Cut = RecordingCut;
  const struct {
    const char* name;
    std::string list;
    // Frame numbers counted from 1, in no required order and possibly repeated: 82, 80, 81, 80
    // make one cut at 80. Values of 1 or less, or past the end frame, have no effect.
    std::vector<int64_t> flags;
    // A cut by flag leaves the date comparison alone. With records at frame 26 (14:30:06) and 76
    // (14:30:08), 2 s of clock match 50 frames, so there is no jump. Measured from the flag at
    // frame 70 it would be 2 s in 6 frames, a false jump of 1.76 s.
    std::vector<Span> expected;
    // One entry for each entry of expected, in the same order. The first is kFirst, as the opening
    // recording starts the list rather than following a cut.
    std::vector<Cut> cuts;
  } cases[] = {
      {"no flags",
       kSteady,
       {},
       {{1, 125, "2003-12-25 14:30:05", "2003-12-25 14:30:09"}},
       {Cut::kFirst}},
      {"a stop and start within a second: the flag at frame 76",
       kSteady,
       {76},
       {{1, 75, "2003-12-25 14:30:05", "2003-12-25 14:30:07"},
        {76, 125, "2003-12-25 14:30:08", "2003-12-25 14:30:09"}},
       {Cut::kFirst, Cut::kCameraStart}},
      {"a flag inside a record's frames",
       kSteady,
       {80},
       {{1, 79, "2003-12-25 14:30:05", "2003-12-25 14:30:08"},
        {80, 125, "2003-12-25 14:30:08", "2003-12-25 14:30:09"}},
       {Cut::kFirst, Cut::kCameraStart}},
      {"several flagged first frames, in any order, are one start",
       kSteady,
       {82, 80, 81, 80},
       {{1, 79, "2003-12-25 14:30:05", "2003-12-25 14:30:08"},
        {80, 125, "2003-12-25 14:30:08", "2003-12-25 14:30:09"}},
       {Cut::kFirst, Cut::kCameraStart}},
      {"two starts",
       kSteady,
       {30, 101},
       {{1, 29, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {30, 100, "2003-12-25 14:30:06", "2003-12-25 14:30:08"},
        {101, 125, "2003-12-25 14:30:09", "2003-12-25 14:30:09"}},
       {Cut::kFirst, Cut::kCameraStart, Cut::kCameraStart}},
      {"flags at frame 1, before it and past the end change nothing",
       kSteady,
       {1, 0, -5, 126},
       {{1, 125, "2003-12-25 14:30:05", "2003-12-25 14:30:09"}},
       {Cut::kFirst}},
      {"a flag in the first second of a recording is its start",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 15 00 "
       "00\r\n00000100",
       {53, 10},
       {{1, 50, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {51, 100, "2003-12-25 15:00:00", "2003-12-25 15:00:00"}},
       {Cut::kFirst, Cut::kDateJump}},
      {"a date cut less than a second after a flag takes its place",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 15 00 "
       "00\r\n00000100",
       {45},
       {{1, 50, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {51, 100, "2003-12-25 15:00:00", "2003-12-25 15:00:00"}},
       {Cut::kFirst, Cut::kDateJump}},
      {"a date cut a second after a flag is one more",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 03 12 25 15 00 "
       "00\r\n00000100",
       {26},
       {{1, 25, "2003-12-25 14:30:05", "2003-12-25 14:30:05"},
        {26, 50, "2003-12-25 14:30:06", "2003-12-25 14:30:06"},
        {51, 100, "2003-12-25 15:00:00", "2003-12-25 15:00:00"}},
       {Cut::kFirst, Cut::kCameraStart, Cut::kDateJump}},
      {"the line of the dates runs from the records, not from a flag's frame",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000076 03 12 25 14 30 "
       "08\r\n00000100",
       {70},
       {{1, 69, "2003-12-25 14:30:05", "2003-12-25 14:30:06"},
        {70, 100, "2003-12-25 14:30:06", "2003-12-25 14:30:08"}},
       {Cut::kFirst, Cut::kCameraStart}},
      {"a flag among undated frames: the new recording's start is its first date",
       "00000001 03 12 25 14 30 05\r\n00000026 00 00 00 00 00 00\r\n00000051 03 12 25 14 30 "
       "07\r\n00000075",
       {30},
       {{1, 29, "2003-12-25 14:30:05", "2003-12-25 14:30:05"},
        {30, 75, "2003-12-25 14:30:07", "2003-12-25 14:30:07"}},
       {Cut::kFirst, Cut::kCameraStart}},
      {"a flag in a glitch still cuts, and the glitch still dates nothing",
       "00000001 04 05 06 19 52 48\r\n00000026 04 05 06 19 52 49\r\n00000030 04 05 06 19 20 "
       "49\r\n00000032 04 05 06 19 52 49\r\n00000051 04 05 06 19 52 50\r\n00000075",
       {31},
       {{1, 30, "2004-05-06 19:52:48", "2004-05-06 19:52:49"},
        {31, 75, "2004-05-06 19:52:49", "2004-05-06 19:52:50"}},
       {Cut::kFirst, Cut::kCameraStart}},
  };
  for (const auto& c : cases) {
    // The gap is left at its default here, and only the rate is given, so that a second is 25
    // frames as in the cases.
    const auto recordings =
        FindRecordings(DateTimeList::FromBytes(c.list), {.rate = {25, 1}}, c.flags);
    std::vector<Span> spans;
    std::vector<Cut> cuts;
    for (const Recording& r : recordings) {
      spans.push_back({r.first_frame, r.last_frame, RecordingDateTimeText(r.start),
                       RecordingDateTimeText(r.end)});
      cuts.push_back(r.cut);
      // The cut was pushed just before, so the size of cuts is this recording's place counted from
      // 1. Moving the check above the push would make it off by one.
      EXPECT_EQ(r.number, static_cast<int>(cuts.size())) << c.name;
    }
    EXPECT_EQ(spans, c.expected) << c.name;
    EXPECT_EQ(cuts, c.cuts) << c.name;
  }
  // Without flags, the cut of each recording is its date jump.
  const auto by_date =
      FindRecordings(DateTimeList::FromBytes(
                         "00000001 03 12 25 14 30 05\r\n00000026 05 01 01 10 00 00\r\n00000050"),
                     {});
  // An assertion that ends the test, since the lines below index both elements.
  ASSERT_EQ(by_date.size(), 2u);
  EXPECT_EQ(by_date[0].cut, Cut::kFirst);
  EXPECT_EQ(by_date[1].cut, Cut::kDateJump);
}

// Numbers count from 1 in list order. The refusal quotes the word as it stands in the list, here
// the day of the first record, and not just its line.
TEST(FindRecordings, NumbersThemAndRefusesWordsThatAreNoNumbers) {
  const auto recordings =
      FindRecordings(DateTimeList::FromBytes(
                         "00000001 03 12 25 14 30 05\r\n00000026 05 01 01 10 00 00\r\n00000050"),
                     {});
  ASSERT_EQ(recordings.size(), 2u);
  EXPECT_EQ(recordings[0].number, 1);
  EXPECT_EQ(recordings[1].number, 2);
  // Both end frames count: 26 to 50 is 50 - 26 + 1 = 25.
  EXPECT_EQ(recordings[1].Frames(), 25);
  // The word is named with its line, as every consumer of a list names it.
  EXPECT_THAT(
      [] { FindRecordings(DateTimeList::FromBytes("00000001 03 12 x5 14 30 05\r\n00000050"), {}); },
      ::testing::ThrowsMessage<ListLineError>(
          ::testing::StrEq("line 1: 'x5' is not a valid integer value")));
}

// Frames that do not increase would give durations below zero and chapters that end
// before they start: the line that breaks the order is named instead.
TEST(FindRecordings, RefusesFramesThatDoNotIncrease) {
  struct Case {
    const char* name;
    const char* list;
    // The full text of the error, compared exactly. Frame numbers appear as the list writes them,
    // with sign and leading zeros, while a word in the Chinese code page comes out in UTF-8.
    const char* message;
  } const cases[] = {
      {"a record at frame 0", "00000000 03 12 25 14 30 05\r\n00000050",
       "line 1: frame 00000000: the frames of a list count from 1"},
      {"a negative frame", "-0000001 03 12 25 14 30 05\r\n00000050",
       "line 1: frame -0000001: the frames of a list count from 1"},
      {"frames going back",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000020 03 12 25 14 30 "
       "07\r\n00000050",
       "line 3: frame 00000020 does not come after frame 00000026 of line 2"},
      {"a frame repeated", "00000001 03 12 25 14 30 05\r\n00000001 03 12 25 14 30 06\r\n00000050",
       "line 2: frame 00000001 does not come after frame 00000001 of line 1"},
      {"the end before the last record",
       "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000010",
       "line 3: the end frame 00000010 is before frame 00000026 of line 2, the last record"},
      {"a frame word in the Chinese code page", "00000001 03 12 25 14 30 05\r\n\xCA\xAE\r\n",
       "line 2: '\xE5\x8D\x81' is not a valid integer value"},  // 十
  };
  for (const Case& c : cases) {
    // Parsing the bytes happens inside the lambda too, so the expectation holds whichever of the
    // two calls throws; what it fixes is the type, ListLineError, and the text.
    EXPECT_THAT([&] { FindRecordings(DateTimeList::FromBytes(c.list), {}); },
                ::testing::ThrowsMessage<ListLineError>(::testing::StrEq(c.message)))
        << c.name;
  }
  // The end frame may be the last record's own frame: a list cut after its last record.
  EXPECT_EQ(
      FindRecordings(
          DateTimeList::FromBytes("00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06"), {})
          .size(),
      1u);
}

TEST(FormatRecordings, PrintsEachFormat) {
  // Two recordings of 50 frames each, 1 to 50 and 51 to 100, cut by the jump from 2003 to 2005. At
  // 25 frames a second each lasts 2.000 s.
  const std::string list =
      "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000051 05 06 07 08 09 "
      "10\r\n00000100";
  const auto recordings = FindRecordings(DateTimeList::FromBytes(list), {});
  const FrameRate pal{25, 1};
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kTable, pal),
            "  #  first frame  start                end                  duration\n"
            "  1            1  2003-12-25 14:30:05  2003-12-25 14:30:06  0:00:02.000\n"
            "  2           51  2005-06-07 08:09:10  2005-06-07 08:09:10  0:00:02.000\n");
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kCsv, pal),
            "number,first_frame,start,end,duration_seconds\n"
            "1,1,2003-12-25 14:30:05,2003-12-25 14:30:06,2.000\n"
            "2,51,2005-06-07 08:09:10,2005-06-07 08:09:10,2.000\n");
  // The time base is the inverse of the frame rate, so START and END are plain frame counts and
  // nothing is rounded. They count from 0 with END exclusive: frames 51 to 100 become 50 to 100,
  // and each chapter begins where the one before ends.
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kFfmetadata, {30000, 1001}),
            ";FFMETADATA1\n"
            "\n[CHAPTER]\nTIMEBASE=1001/30000\nSTART=0\nEND=50\ntitle=2003-12-25 14:30:05\n"
            "\n[CHAPTER]\nTIMEBASE=1001/30000\nSTART=50\nEND=100\ntitle=2005-06-07 08:09:10\n");
  // Only the start times, separated by commas on one line: frame 51 is 50 frames in, and 50 / 25
  // is 2 s.
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kDvdauthor, pal),
            "0:00:00.000,0:00:02.000\n");

  // With the video's timecode: a column, two fields; a recording without timecode.
  const RecordingTimecodes timecodes[] = {{"01:00:00:00", "01:00:01:24"}, {}};
  // Timecodes are matched to recordings by position. A pair of empty texts stands for a recording
  // without timecode and prints as "--" in the table. The first pair spans 50 frames at 25 a
  // second, ending on frame 24 of its second second.
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kTable, pal, timecodes),
            "  #  first frame  start                end                  duration     timecode\n"
            "  1            1  2003-12-25 14:30:05  2003-12-25 14:30:06  0:00:02.000  "
            "01:00:00:00-01:00:01:24\n"
            "  2           51  2005-06-07 08:09:10  2005-06-07 08:09:10  0:00:02.000  --\n");
  // The empty pair still yields both fields, as two trailing commas, so each row keeps the seven
  // columns of the header.
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kCsv, pal, timecodes),
            "number,first_frame,start,end,duration_seconds,timecode_first,timecode_last\n"
            "1,1,2003-12-25 14:30:05,2003-12-25 14:30:06,2.000,01:00:00:00,01:00:01:24\n"
            "2,51,2005-06-07 08:09:10,2005-06-07 08:09:10,2.000,,\n");
  // Chapter starts have no place for a timecode, so passing the timecodes must leave this output
  // the same.
  EXPECT_EQ(FormatRecordings(recordings, RecordingsFormat::kDvdauthor, pal, timecodes),
            FormatRecordings(recordings, RecordingsFormat::kDvdauthor, pal));
}

}  // namespace
}  // namespace tembrix
