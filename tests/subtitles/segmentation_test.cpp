// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/segmentation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/stamp_settings.h"
#include "tests/support/list_support.h"

namespace tembrix {
namespace {

using enum UnitOfChange;

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A loaded list: record lines from their six words "yy mm dd hh mi ss", numbered frames,
// and the end-frame line.
DateTimeList List(const std::vector<std::string>& records) {
  std::vector<std::string> lines;
  int frame = 1;
  for (const auto& words : records) {
    lines.push_back(std::to_string(frame) + " " + words);
    frame += 25;
  }
  lines.push_back(std::to_string(frame));
  return testing::ListOf(lines);
}

// The search from `start` with the stamp of that line; nullopt when nothing is found
// (and then the out value must be left as it was).
std::optional<int> Search(const DateTimeList& lines, int start, UnitOfChange unit) {
  int next = -99;
  if (FindNextChange(lines, start, lines.Texts(static_cast<size_t>(start)), unit, &next))
    return next;
  EXPECT_EQ(next, -99) << "untouched when nothing is found";
  return std::nullopt;
}

struct Case {
  const char* what;
  UnitOfChange unit;
  std::vector<std::string> records;
  int start;
  std::optional<int> expected;
};

TEST(FindNextChange, EachUnitAtItsBoundaries) {
  const Case cases[] = {
      // Seconds: the very next record, whatever it holds.
      {"seconds", kSeconds, {"03 06 15 10 15 58", "03 06 15 10 15 58"}, 0, 1},
      // Minutes.
      {"minutes, same minute", kMinutes, {"03 06 15 10 15 58", "03 06 15 10 15 59"}, 0, {}},
      {"minutes, next minute",
       kMinutes,
       {"03 06 15 10 15 58", "03 06 15 10 15 59", "03 06 15 10 16 00", "03 06 15 10 16 01"},
       0,
       2},
      {"minutes, same minute of another hour",
       kMinutes,
       {"03 06 15 10 15 58", "03 06 15 11 15 58"},
       0,
       1},
      {"minutes, same time of another day",
       kMinutes,
       {"03 06 15 10 15 58", "03 06 16 10 15 58"},
       0,
       1},
      // Hours.
      {"hours, within the hour", kHours, {"03 06 15 10 00 00", "03 06 15 10 59 59"}, 0, {}},
      {"hours, next hour", kHours, {"03 06 15 10 59 59", "03 06 15 11 00 00"}, 0, 1},
      {"hours, same hour next day", kHours, {"03 06 15 10 15 00", "03 06 16 10 15 00"}, 0, 1},
      // AM/PM.
      {"am/pm, noon", kAmPm, {"03 06 15 11 59 59", "03 06 15 12 00 00"}, 0, 1},
      {"am/pm, afternoon", kAmPm, {"03 06 15 12 00 00", "03 06 15 23 59 59"}, 0, {}},
      {"am/pm, morning", kAmPm, {"03 06 15 00 00 00", "03 06 15 11 59 59"}, 0, {}},
      {"am/pm, midnight", kAmPm, {"03 06 15 23 59 59", "03 06 16 00 00 00"}, 0, 1},
      {"am/pm, same half of another day", kAmPm, {"03 06 15 13 00 00", "03 06 16 14 00 00"}, 0, 1},
      // Day.
      {"day, same day", kDay, {"03 06 15 00 00 00", "03 06 15 23 59 59"}, 0, {}},
      {"day, midnight", kDay, {"03 06 15 23 59 59", "03 06 16 00 00 00"}, 0, 1},
      {"day, same day number of another month",
       kDay,
       {"03 06 15 10 00 00", "03 07 15 10 00 00"},
       0,
       1},
      // Month.
      {"month, same month", kMonth, {"03 06 01 00 00 00", "03 06 30 23 59 59"}, 0, {}},
      {"month, next month", kMonth, {"03 06 30 23 59 59", "03 07 01 00 00 00"}, 0, 1},
      {"month, same month of another year",
       kMonth,
       {"03 06 15 10 00 00", "04 06 15 10 00 00"},
       0,
       1},
      // Year.
      {"year, new year", kYear, {"03 12 31 23 59 59", "04 01 01 00 00 00"}, 0, 1},
      {"year, same year", kYear, {"03 01 01 00 00 00", "03 12 31 23 59 59"}, 0, {}},
      // The second never counts, even when it is all that changes.
      {"minutes ignore seconds", kMinutes, {"03 06 15 10 15 00", "03 06 15 10 15 59"}, 0, {}},
      // Values are compared as integers.
      {"07 equals 7", kMinutes, {"03 06 15 10 07 00", "3 6 15 10 7 01"}, 0, {}},
      // The comparison is with the first record, not with the line before.
      {"against the first record",
       kMinutes,
       {"03 06 15 10 15 00", "03 06 15 10 15 30", "03 06 15 10 15 59", "03 06 15 10 16 10"},
       0,
       3},
      // No unit selected: nothing is ever a change.
      {"no unit", UnitOfChange::kNoSelection, {"03 06 15 10 15 58", "04 07 16 11 16 59"}, 0, {}},
      {"unit out of range",
       static_cast<UnitOfChange>(7),
       {"03 06 15 10 15 58", "04 07 16 11 16 59"},
       0,
       {}},
      // The search starts after the given record.
      {"from a later record",
       kHours,
       {"03 06 15 10 00 00", "03 06 15 11 00 00", "03 06 15 11 30 00", "03 06 15 12 00 00"},
       1,
       3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search(List(c.records), c.start, c.unit), c.expected) << c.what;
  }
}

TEST(FindNextChange, SecondsGiveEveryNextRecordUpToTheLast) {
  const auto lines = List({"03 06 15 10 15 58", "03 06 15 10 15 59", "03 06 15 10 16 00",
                           "03 06 15 10 16 01", "03 06 15 10 16 02"});
  for (int start = 0; start < 4; ++start) EXPECT_EQ(Search(lines, start, kSeconds), start + 1);
  EXPECT_EQ(Search(lines, 4, kSeconds), std::nullopt);
}

TEST(FindNextChange, EndFrameLineIsNeverACandidate) {
  // A list without an end-frame line: its last record serves as one.
  const DateTimeList no_end_line =
      testing::ListOf({"00000001 03 12 31 23 59 59", "00000026 04 01 01 00 00 00"});
  EXPECT_EQ(Search(no_end_line, 0, kSeconds), std::nullopt);
  EXPECT_EQ(Search(List({"03 06 15 10 15 58"}), 0, kSeconds), std::nullopt);
  const DateTimeList end_line_only = testing::ListOf({"00000100"});
  int next = -99;
  EXPECT_FALSE(
      FindNextChange(end_line_only, 0, testing::TextsOf("1 03 06 15 10 15 58"), kSeconds, &next));
  EXPECT_FALSE(FindNextChange({}, 0, testing::TextsOf("1 03 06 15 10 15 58"), kSeconds, &next));
  EXPECT_EQ(next, -99);
}

TEST(FindNextChange, UsesTheGivenStampAsTheSubtitleStart) {
  const auto lines = List({"03 06 15 10 15 00", "03 06 15 10 16 00", "03 06 15 10 17 00"});
  int next = -99;
  ASSERT_TRUE(FindNextChange(lines, 0, lines.Texts(1), kMinutes, &next));
  EXPECT_EQ(next, 2);
}

TEST(FindNextChange, ConversionErrorsNameTheText) {
  struct ErrorCase {
    const char* what;
    UnitOfChange unit;
    std::vector<std::string> records;
    int start;
    std::string stamp_words;  // the subtitle's first record
    std::string message;
  } const cases[] = {
      // The first record's year, month, day, hour and minute, in that order, even
      // when no line is left to examine.
      {"stamp year",
       kSeconds,
       {"03 06 15 10 15 58"},
       0,
       "yy mo dd hh mi ss",
       "'yy' is not a valid integer value"},
      {"stamp minute",
       kSeconds,
       {"03 06 15 10 15 58"},
       0,
       "03 06 15 10 mi ss",
       "'mi' is not a valid integer value"},
      // Words 2 to 6 of an examined line, whatever the unit; the second is not read.
      {"line month",
       UnitOfChange::kNoSelection,
       {"03 06 15 10 15 58", "03 mo dd 10 15 58"},
       0,
       "03 06 15 10 15 58",
       "'mo' is not a valid integer value"},
      {"line minute under the year unit",
       kYear,
       {"03 06 15 10 15 58", "03 06 15 10 m5 58"},
       0,
       "03 06 15 10 15 58",
       "'m5' is not a valid integer value"},
      {"short line",
       kSeconds,
       {"03 06 15 10 15 58", "03 06 15"},
       0,
       "03 06 15 10 15 58",
       "'' is not a valid integer value"},
      // A list edited in a Chinese editor holds GB18030: the message shows the same
      // characters in UTF-8. 贸 (C3 B3) is also valid UTF-8 (ó): it is still converted.
      {"GB18030 stamp word",
       kSeconds,
       {"03 06 15 10 15 58"},
       0,
       "\xC4\xEA\xB7\xDD 06 15 10 15 58",
       "'年份' is not a valid integer value"},
      {"GB18030 line word",
       kSeconds,
       {"03 06 15 10 15 58", "03 \xC3\xB3 15 10 15 58"},
       0,
       "03 06 15 10 15 58",
       "'贸' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    const auto lines = List(c.records);
    int next = -99;
    EXPECT_THAT(
        [&] {
          FindNextChange(lines, c.start, testing::TextsOf("1 " + c.stamp_words), c.unit, &next);
        },
        ThrowsMessage<ConversionError>(StrEq(c.message)))
        << c.what;
  }
}

TEST(FindNextChange, LinesAfterTheChangeAreNotRead) {
  const auto lines = List({"03 06 15 10 15 58", "03 06 15 10 15 59", "03 06 15 10 16 00",
                           "bad line", "03 06 15 10 17 00 xx"});
  EXPECT_EQ(Search(lines, 0, kMinutes), 2);
  EXPECT_EQ(Search(lines, 0, kSeconds), 1);
  // The second and words past the seventh are never converted.
  EXPECT_EQ(Search(List({"03 06 15 10 15 58", "03 06 15 10 15 ss extra"}), 0, kMinutes),
            std::nullopt);
}

}  // namespace
}  // namespace tembrix
