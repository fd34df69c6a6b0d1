// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/record_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/text_support.h"
#include "core/list/list_check.h"
#include "core/subtitles/subtitle_run.h"
#include "formats/microdvd.h"
#include "tests/support/list_support.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Record lines and an end-frame line.
std::vector<std::string> Lines(std::vector<std::string> records, int end_frame) {
  // The end-frame line holds a bare frame number and no date, so a clock correction has nothing to
  // move in it. Tests pass their expected records through here as well, which also checks that
  // this line comes out unchanged. The records are taken by value, so the const table rows can be
  // passed and stay as they are.
  records.push_back(std::to_string(end_frame));
  return records;
}

// Each text is parsed and then written back. The written form has a sign, leaves out units that
// are zero and carries small units into larger ones up to days: 90m is 5400 seconds and comes back
// as +1h30m, while 365 days stay +365d. An empty text means no shift and is written +0s.
TEST(ParseClockCorrection, ReadsOffsetsAndFirstRecordTimes) {
  struct Row {
    const char* text;
    bool first_record;
    // For an offset this is the signed shift, with the minus covering every unit after it:
    // -1d2h30m is -(86400 + 7200 + 1800) = -95400. For a first-record time it is the seconds since
    // 1970-01-01 00:00:00 with no time zone: 2000-02-29 is day 11016, and 11016 * 86400 =
    // 951782400.
    int64_t seconds;
    const char* canonical;
  } const rows[] = {
      {"", false, 0, "+0s"},
      {"-1d2h30m", false, -(86400 + 2 * 3600 + 30 * 60), "-1d2h30m"},
      {"+365d", false, 365 * 86400, "+365d"},
      {"90m", false, 5400, "+1h30m"},
      {"1h0m5s", false, 3605, "+1h5s"},
      {"2004-05-06 07:08:09", true, 1083827289, "2004-05-06 07:08:09"},
      {"2000-02-29 00:00:00", true, 951782400, "2000-02-29 00:00:00"},
  };
  for (const Row& row : rows) {
    const ClockCorrection correction = ParseClockCorrection(row.text);
    EXPECT_EQ(correction.first_record, row.first_record) << row.text;
    EXPECT_EQ(correction.seconds, row.seconds) << row.text;
    EXPECT_EQ(ClockCorrectionText(correction), row.canonical) << row.text;
  }
}

TEST(ParseClockCorrection, RefusesWhatIsNeitherFormNamingTheText) {
  // The refused offsets have an unknown unit, a unit without a number, a sign alone, units out of
  // order, a repeated unit, or a number without a unit. The refused times have a day that 2003
  // lacks, hour 24, a month and day of one digit, or a T in place of the space.
  for (const char* text : {"1x", "h", "+", "2h1d", "1d1d", "5", "2003-02-29 00:00:00",
                           "2004-05-06 24:00:00", "2004-5-6 07:08:09", "2004-05-06T07:08:09"}) {
    EXPECT_THAT([&] { ParseClockCorrection(text); },
                ThrowsMessage<Error>(StrEq(std::string("'") + text +
                                           "' is not a clock correction: give an offset like "
                                           "-1d2h30m or a date and time like 2004-05-06 07:08:09")))
        << text;
  }
  // The two narrower parsers take one form each, so each is given a text that is valid in the
  // other form and must still throw.
  EXPECT_THROW(ParseClockOffset("2004-05-06 07:08:09"), Error);
  EXPECT_THROW(ParseFirstRecordTime("+1d"), Error);
}

// Both forms across a month end, a leap day (and the day after it in a common year) and
// a year end, with the two-digit-year window deciding the century first.
TEST(CorrectClock, CrossesMonthEndsLeapDaysAndYearEndsInBothForms) {
  // An offset is added to each dated record. A first-record time is turned into a shift, the given
  // time minus the first dated record, and that shift moves the later records too. In the year-end
  // row the second record is 45 seconds after the first, so 1999-12-31 23:59:30 puts it at
  // 2000-01-01 00:00:15.
  struct Row {
    const char* name;
    const char* correction;
    std::vector<std::string> records;
    std::vector<std::string> expected;
  } const rows[] = {
      {"offset, month end",
       "+1s",
       {"00000001 04 01 31 23 59 59", "00000026 04 04 30 23 59 59"},
       {"00000001 04 02 01 00 00 00", "00000026 04 05 01 00 00 00"}},
      {"offset, leap day",
       "+1d",
       {"00000001 04 02 28 12 00 00", "00000026 03 02 28 12 00 00"},
       {"00000001 04 02 29 12 00 00", "00000026 03 03 01 12 00 00"}},
      {"offset back over a leap day",
       "-1d2h30m",
       {"00000001 04 03 01 00 10 00"},
       {"00000001 04 02 28 21 40 00"}},
      {"offset, year end and century",
       "+1h",
       {"00000001 99 12 31 23 30 00"},
       {"00000001 00 01 01 00 30 00"}},
      {"offset, a year back",
       "-365d",
       {"00000001 01 01 01 00 00 00"},
       {"00000001 00 01 02 00 00 00"}},
      {"first record, month end",
       "2004-04-30 23:59:59",
       {"00000001 00 01 01 00 00 00", "00000026 00 01 01 00 00 01"},
       {"00000001 04 04 30 23 59 59", "00000026 04 05 01 00 00 00"}},
      {"first record, leap day",
       "2004-02-28 12:00:00",
       {"00000001 00 01 01 00 00 00", "00000026 00 01 02 00 00 00"},
       {"00000001 04 02 28 12 00 00", "00000026 04 02 29 12 00 00"}},
      {"first record, no leap day",
       "2003-02-28 12:00:00",
       {"00000001 00 01 01 00 00 00", "00000026 00 01 02 00 00 00"},
       {"00000001 03 02 28 12 00 00", "00000026 03 03 01 12 00 00"}},
      {"first record, year end",
       "1999-12-31 23:59:30",
       {"00000001 05 06 07 08 09 10", "00000026 05 06 07 08 09 55"},
       {"00000001 99 12 31 23 59 30", "00000026 00 01 01 00 00 15"}},
      // Undated records stay, and the first record that counts is the first dated one.
      {"first record after a dropout",
       "2004-05-06 07:08:09",
       {"00000001 00 00 00 00 00 00", "00000026 10 01 01 00 00 00", "00000051 00 00 00 00 00 00",
        "00000076 10 01 01 00 00 01"},
       {"00000001 00 00 00 00 00 00", "00000026 04 05 06 07 08 09", "00000051 00 00 00 00 00 00",
        "00000076 04 05 06 07 08 10"}},
      // A record that is no valid date is left for the template to show or refuse.
      {"invalid records stay",
       "+1d",
       {"00000001 04 13 01 00 00 00", "00000026 04 02 30 00 00 00", "00000051 x 01 01 00 00 00"},
       {"00000001 04 13 01 00 00 00", "00000026 04 02 30 00 00 00", "00000051 x 01 01 00 00 00"}},
  };
  for (const Row& row : rows) {
    // CorrectClock changes the list in place, so each row loads its own. With start year 1993, the
    // 99 in a record is 1999 and 00 is 2000, which is why -365d from 2001-01-01 lands on
    // 2000-01-02: the year 2000 has 366 days.
    DateTimeList lines = testing::ListOf(Lines(row.records, 100));
    CorrectClock(lines, ParseClockCorrection(row.correction), 1993);
    // Whole lines are compared, so the row also fails if a frame number, a record left alone or
    // the end-frame line is altered.
    EXPECT_EQ(lines.Lines(), Lines(row.expected, 100)) << row.name;
  }
}

TEST(CorrectClock, TheYearWindowDecidesTheCentury) {
  // "00" is 1900 in the window 1900-1999, a common year, and 2000 in 1993-2092, a leap year.
  DateTimeList lines = testing::ListOf(Lines({"00000001 00 02 28 00 00 00"}, 10));
  CorrectClock(lines, ParseClockOffset("+1d"), 1900);
  EXPECT_EQ(lines.LineText(0), "00000001 00 03 01 00 00 00");
  // The first correction has already rewritten the record in this list, so it is loaded again
  // before the second window is tried.
  lines = testing::ListOf(Lines({"00000001 00 02 28 00 00 00"}, 10));
  CorrectClock(lines, ParseClockOffset("+1d"), 1993);
  EXPECT_EQ(lines.LineText(0), "00000001 00 02 29 00 00 00");
}

// The list of a tape with a dropout at frames 51 to 75.
constexpr char kDropoutList[] =
    "00000001 03 06 15 10 15 58\r\n"
    "00000026 03 06 15 10 15 59\r\n"
    "00000051 00 00 00 00 00 00\r\n"
    "00000076 03 06 15 10 16 00\r\n"
    "00000100";

// Runs the whole path from a list file to a MicroDVD file and returns the bytes written, so the
// expectations cover frame ranges and line ends as well as the text. The same settings go to the
// format and to the run, which keeps the two in agreement.
std::string MicroDvdOf(std::string_view list, const StampSettings& settings) {
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), list);
  MicroDvdFormat format(settings);
  RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format);
  EXPECT_EQ(ReadFileBytes(dir.File("list.dvdt")), list) << "the list is never changed";
  return ReadFileBytes(dir.File("list.sub"));
}

TEST(UndatedFrames, ShowHideOrCarryInTheRun) {
  // A subtitle ends one frame before the next one starts, and the last one runs to the end frame.
  // With kCarry by seconds, the record at frame 51 starts nothing, so the subtitle from frame 26
  // runs to 75, just before the dated record at 76. With kHide it still ends at 50, and frames 51
  // to 75 stay bare.
  struct Row {
    UndatedFrames mode;
    UnitOfChange unit;
    const char* list;
    const char* expected;
  } const rows[] = {
      {UndatedFrames::kShow, UnitOfChange::kSeconds, kDropoutList,
       "{1}{25}10:15:58|2003.06.15\r\n{26}{50}10:15:59|2003.06.15\r\n"
       "{51}{75}00:00:00|2000.00.00\r\n{76}{100}10:16:00|2003.06.15\r\n"},
      {UndatedFrames::kHide, UnitOfChange::kSeconds, kDropoutList,
       "{1}{25}10:15:58|2003.06.15\r\n{26}{50}10:15:59|2003.06.15\r\n"
       "{76}{100}10:16:00|2003.06.15\r\n"},
      {UndatedFrames::kCarry, UnitOfChange::kSeconds, kDropoutList,
       "{1}{25}10:15:58|2003.06.15\r\n{26}{75}10:15:59|2003.06.15\r\n"
       "{76}{100}10:16:00|2003.06.15\r\n"},
      // A dropout inside a minute does not cut the minute's subtitle when carried.
      {UndatedFrames::kCarry, UnitOfChange::kMinutes, kDropoutList,
       "{1}{75}10:15:58|2003.06.15\r\n{76}{100}10:16:00|2003.06.15\r\n"},
      // A tape of 2000: by the year unit an undated record is no change, yet hiding
      // still leaves its frames without a subtitle.
      {UndatedFrames::kHide, UnitOfChange::kYear,
       "00000001 00 01 01 10 00 00\r\n00000026 00 00 00 00 00 00\r\n"
       "00000051 00 01 01 10 00 02\r\n00000100",
       "{1}{25}10:00:00|2000.01.01\r\n{51}{100}10:00:02|2000.01.01\r\n"},
      // Nothing before a leading dropout to carry: no subtitle there.
      {UndatedFrames::kCarry, UnitOfChange::kSeconds,
       "00000001 00 00 00 00 00 00\r\n00000026 03 06 15 10 15 59\r\n00000100",
       "{26}{100}10:15:59|2003.06.15\r\n"},
      {UndatedFrames::kHide, UnitOfChange::kSeconds, "00000001 00 00 00 00 00 00\r\n00000100", ""},
  };
  for (const Row& row : rows) {
    // Fresh settings for each row keep one row's mode and unit from reaching the next; the
    // template and the other choices stay at their defaults.
    StampSettings settings;
    settings.unit_of_change = row.unit;
    settings.records.undated_frames = row.mode;
    EXPECT_EQ(MicroDvdOf(row.list, settings), row.expected)
        << static_cast<int>(row.mode) << " unit " << static_cast<int>(row.unit);
  }
}

TEST(UndatedFrames, HiddenSubtitlesLeaveNoGapInTheNumbering) {
  // Scenarist and SRT number their entries: the counter goes on without the hidden one.
  struct CounterFormat : SubtitleFormat {
    // An empty header leaves nothing but the entries in the output, so the whole file can be
    // compared with one short string.
    std::string Header() override { return {}; }
    // Writes the counter and the start frame, the two values this test is about. The end frame and
    // the texts are left unnamed because the output doesn't use them.
    std::string Entry(int32_t counter, int32_t start, int32_t, const RecordTexts&) override {
      return std::to_string(counter) + "@" + std::to_string(start) + " ";
    }
  } format;
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), kDropoutList);
  StampSettings settings;
  settings.records.undated_frames = UndatedFrames::kHide;
  const auto result = RunSubtitles(dir.File("list.dvdt"), dir.File("out"), settings, format);
  // The list has four records and the undated one is hidden, so the result counts the three
  // subtitles written, not the records read.
  EXPECT_EQ(result.subtitles, 3);
  EXPECT_EQ(ReadFileBytes(dir.File("out")), "1@1 2@26 3@76 ");
}

TEST(ClockCorrection, AppliesToTheTextInTheRunAndABadOneTouchesNothing) {
  StampSettings settings;
  // The shift is worked out from the first record, 2003-06-15 10:15:58. The last record is two
  // seconds later, so it lands on 2004-02-29 00:00:00, across midnight into a leap day. The
  // undated record at frame 51 is not moved and, with the default mode, is still shown.
  settings.records.clock_correction = "2004-02-28 23:59:58";
  EXPECT_EQ(MicroDvdOf(kDropoutList, settings),
            "{1}{25}23:59:58|2004.02.28\r\n{26}{50}23:59:59|2004.02.28\r\n"
            "{51}{75}00:00:00|2000.00.00\r\n{76}{100}00:00:00|2004.02.29\r\n");

  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), kDropoutList);
  // The output file exists before the failing run. Its content can survive only if the correction
  // is refused before the output is replaced.
  WriteFileBytes(dir.File("list.sub"), "kept");
  settings.records.clock_correction = "tomorrow";
  // The format is built outside EXPECT_THROW, so the expected error can come only from the run
  // itself.
  MicroDvdFormat format(settings);
  EXPECT_THROW(RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format), Error);
  EXPECT_EQ(ReadFileBytes(dir.File("list.sub")), "kept");
}

// A corrected date outside the two-digit-year window would show another century.
TEST(CorrectClock, ADateThatLeavesTheYearWindowIsAnErrorNamingItsRecord) {
  const struct {
    const char* correction;
    int start_year;
    const char* message;
  } rows[] = {
      {"+1d", 1993,
       "line 2: the clock correction takes 2092-12-31 12:00:00 to 2093-01-01 12:00:00, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"-1d", 1993,
       "line 1: the clock correction takes 1993-01-01 00:00:00 to 1992-12-31 00:00:00, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"1900-01-01 00:00:00", 1993,
       "line 1: the clock correction takes 1993-01-01 00:00:00 to 1900-01-01 00:00:00, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"+9000000d", 1993,
       "line 1: the clock correction takes 1993-01-01 00:00:00 beyond the "
       "calendar's years 1 to 9999"},
  };
  for (const auto& row : rows) {
    DateTimeList lines =
        testing::ListOf(Lines({"00000001 93 01 01 00 00 00", "00000026 92 12 31 12 00 00"}, 100));
    EXPECT_THAT([&] { CorrectClock(lines, ParseClockCorrection(row.correction), row.start_year); },
                ThrowsMessage<ListLineError>(StrEq(row.message)))
        << row.correction;
  }
  // The window's last second still fits.
  DateTimeList lines = testing::ListOf(Lines({"00000001 92 12 31 23 59 58"}, 100));
  CorrectClock(lines, ParseClockOffset("+1s"), 1993);
  EXPECT_EQ(lines.LineText(0), "00000001 92 12 31 23 59 59");
}

}  // namespace
}  // namespace tembrix
