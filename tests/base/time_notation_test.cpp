// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/time_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tembrix {
namespace {

// Checks the text of times and dates against tables of expected strings, going from whole units
// through frame boundaries and seconds to civil dates. TimeText takes a whole count of the
// notation's own unit. FrameTimeText and SecondsText start from a frame boundary or a number of
// seconds and must bring it to that unit, the first by cutting, the second by rounding. The tables
// lean on the edges: negative counts, carries into the next field and hours of three or more
// digits. The tests share nothing but these short names.
constexpr TimeNotation kSrt = TimeNotation::kSrt;
constexpr TimeNotation kWebVtt = TimeNotation::kWebVtt;
constexpr TimeNotation kAss = TimeNotation::kAss;
constexpr TimeNotation kSpumux = TimeNotation::kSpumux;
constexpr TimeNotation kTimecode = TimeNotation::kTimecode;
constexpr TimeNotation kDuration = TimeNotation::kDuration;

TEST(TimeText, EachNotationWithHoursPastNineAndPastNinetyNine) {
  const struct {
    // The unit depends on the notation: milliseconds for kSrt, kWebVtt and kDuration, hundredths
    // for kAss and kSpumux, seconds for kClock, frames for kTimecode. So 100 hours is 360000000 in
    // an SRT row but 36000000 in an ASS row.
    int64_t units;
    TimeNotation notation;
    // Matters for kTimecode, where it splits frames from seconds: 123456 at 25 is 4938 seconds and
    // 6 frames, hence 01:22:18:06. Rows of other notations pass 0.
    int32_t timecode_rate;
    const char* text;
  } rows[] = {
      {0, kSrt, 0, "00:00:00,000"},
      {3723456, kSrt, 0, "01:02:03,456"},
      {35999999, kSrt, 0, "09:59:59,999"},
      {36000000, kSrt, 0, "10:00:00,000"},
      {359999999, kSrt, 0, "99:59:59,999"},
      {360000000, kSrt, 0, "100:00:00,000"},
      {0, kWebVtt, 0, "00:00:00.000"},
      {3723456, kWebVtt, 0, "01:02:03.456"},
      {360000000, kWebVtt, 0, "100:00:00.000"},
      {0, kAss, 0, "0:00:00.00"},
      {372345, kAss, 0, "1:02:03.45"},
      {3599999, kAss, 0, "9:59:59.99"},
      {3600000, kAss, 0, "10:00:00.00"},
      {36000000, kAss, 0, "100:00:00.00"},
      {0, kSpumux, 0, "00:00:00.00"},
      {372345, kSpumux, 0, "01:02:03.45"},
      {3600000, kSpumux, 0, "10:00:00.00"},
      {36000000, kSpumux, 0, "100:00:00.00"},
      {0, kDuration, 0, "0:00:00.000"},
      {3723456, kDuration, 0, "1:02:03.456"},
      {36000000, kDuration, 0, "10:00:00.000"},
      {360000000, kDuration, 0, "100:00:00.000"},
      // Whole seconds, for the time a batch has left: a tenth hour is not cut.
      {0, TimeNotation::kClock, 0, "0:00:00"},
      {3723, TimeNotation::kClock, 0, "1:02:03"},
      {36000, TimeNotation::kClock, 0, "10:00:00"},
      {360005, TimeNotation::kClock, 0, "100:00:05"},
      // Timecodes count frames: 25 or 30 of them make a second.
      {0, kTimecode, 25, "00:00:00:00"},
      {24, kTimecode, 25, "00:00:00:24"},
      {25, kTimecode, 25, "00:00:01:00"},
      {123456, kTimecode, 25, "01:22:18:06"},
      {899999, kTimecode, 25, "09:59:59:24"},
      {900000, kTimecode, 25, "10:00:00:00"},
      {9000000, kTimecode, 25, "100:00:00:00"},
      {29, kTimecode, 30, "00:00:00:29"},
      {331, kTimecode, 30, "00:00:11:01"},
      {108000, kTimecode, 30, "01:00:00:00"},
      // A negative frame of a Scenarist list is written field by field as "%.2d" does.
      {-3, kTimecode, 25, "00:00:00:-03"},
      {-25, kTimecode, 25, "00:00:-01:00"},
      {-90001, kTimecode, 25, "-01:00:00:-01"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TimeText(row.units, row.notation, row.timecode_rate), row.text)
        << row.units << " in notation " << static_cast<int>(row.notation);
  }
  EXPECT_EQ(TimeText(123456, kTimecode), "01:22:18:06");  // PAL unless told
}

TEST(TimeText, RefusesATimeBeforeZero) {
  for (const TimeNotation notation : {kSrt, kWebVtt, kAss, kSpumux, kDuration}) {
    EXPECT_THROW(TimeText(-1, notation), std::invalid_argument) << static_cast<int>(notation);
    // A tenth of a second is ten units or more in these notations, so it is still negative after
    // rounding. The clock gets -1.5 below because -0.1 would round to zero seconds.
    EXPECT_THROW(SecondsText(-0.1, notation), std::invalid_argument);
  }
  EXPECT_THROW(TimeText(-1, TimeNotation::kClock), std::invalid_argument);
  EXPECT_THROW(SecondsText(-1.5, TimeNotation::kClock), std::invalid_argument);
  // Splitting frames into seconds divides by the rate, so a rate of 0 is refused even for a valid
  // count.
  EXPECT_THROW(TimeText(1, kTimecode, 0), std::invalid_argument);
}

// Subtitle times are frame boundaries truncated to the notation's unit (never after the
// frame begins); durations are rounded to the nearest unit.
TEST(FrameTimeText, TruncatesFrameBoundariesAndSecondsTextRounds) {
  const struct {
    // Counts the frames elapsed, so boundary 1 at 25 frames a second is 40 ms. Boundary -1 would
    // be -40 ms, a time TimeText refuses, and is expected as zero instead.
    int64_t boundary;
    FrameRate rate;
    TimeNotation notation;
    const char* text;
  } rows[] = {
      {-1, kPalFrameRate, kSrt, "00:00:00,000"},  // the frame before a list's frame 1
      {1, kPalFrameRate, kSrt, "00:00:00,040"},
      {1, kNtscFrameRate, kSrt, "00:00:00,033"},     // 33.367 ms
      {2, kNtscFrameRate, kWebVtt, "00:00:00.066"},  // 66.733 ms
      {331, kNtscFrameRate, kSrt, "00:00:11,044"},
      {1, kNtscFrameRate, kAss, "0:00:00.03"},
      {3, kNtscFrameRate, kSpumux, "00:00:00.10"},  // 100.1 ms
      {107892, kNtscFrameRate, kSpumux, "00:59:59.99"},
      {int64_t{INT32_MAX}, kPalFrameRate, kSpumux, "23860:55:45.88"},
      {int64_t{INT32_MAX}, kNtscFrameRate, kSrt, "19903:59:31,021"},
  };
  for (const auto& row : rows) {
    // Boundary 107892 at the NTSC rate is 3599.9964 s and must stay 00:59:59.99; rounding would
    // show the next hour. The INT32_MAX rows need 64-bit arithmetic: the PAL one is 8589934588
    // hundredths.
    EXPECT_EQ(FrameTimeText(row.boundary, row.rate, row.notation), row.text) << row.boundary;
  }
  EXPECT_EQ(SecondsText(1.9994, kDuration), "0:00:01.999");
  // 1999.6 ms becomes 2000 before it is split into fields, so the second carries. Rounding the
  // milliseconds field alone would leave 1000 in it.
  EXPECT_EQ(SecondsText(1.9996, kDuration), "0:00:02.000");
  EXPECT_EQ(SecondsText(3599.9996, kDuration), "1:00:00.000");
  EXPECT_EQ(SecondsText(-0.0004, kDuration), "0:00:00.000");  // rounds to 0
  EXPECT_EQ(SecondsText(FrameSeconds(100, kNtscFrameRate), kDuration), "0:00:03.337");
  EXPECT_EQ(SecondsText(1.994, kAss), "0:00:01.99");
  // A half rounds up, and the resulting 60 seconds carry into the minutes.
  EXPECT_EQ(SecondsText(59.5, TimeNotation::kClock), "0:01:00");
  EXPECT_EQ(SecondsText(36001.2, TimeNotation::kClock), "10:00:01");
  EXPECT_EQ(SecondsText(1.996, kAss), "0:00:02.00");
}

TEST(DateTimeText, EachNotation) {
  const CivilTime time{2003, 12, 25, 14, 30, 5};
  EXPECT_EQ(DateTimeText(time), "2003-12-25 14:30:05");
  EXPECT_EQ(DateTimeText(time, DateTimeNotation::kIso), "2003-12-25T14:30:05");
  EXPECT_EQ(DateTimeText(time, DateTimeNotation::kFileName), "2003-12-25_14-30-05");
  // Years are padded to four digits and get no century added; longer ones, as in the next line,
  // are not cut.
  EXPECT_EQ(DateTimeText({99, 1, 2, 3, 4, 5}), "0099-01-02 03:04:05");
  EXPECT_EQ(DateTimeText({12345, 1, 2, 3, 4, 5}), "12345-01-02 03:04:05");
  // A word of a hand-edited list may be any number; it is written as it is.
  EXPECT_EQ(DateTimeText({2003, -1, 99, 0, 0, 0}), "2003--1-99 00:00:00");
}

}  // namespace
}  // namespace tembrix
