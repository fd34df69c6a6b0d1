// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/video_standard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/time_notation.h"
#include "core/scenarist/scenarist_script.h"
#include "core/scenarist/scenarist_settings.h"
#include "tests/support/list_support.h"

namespace tembrix {
namespace {

// Every frame boundary lies inside its own frame: not after the frame begins (the
// subtitle would miss it) and after the frame before begins (it would show a frame
// early). Checked exactly in rational arithmetic for the units of SRT and ASS.
TEST(FrameTime, EveryBoundaryFallsOnItsOwnFrame) {
  for (const int tv_type : {kTvPal, kTvNtsc}) {
    const VideoStandard& standard = VideoStandardOf(tv_type);
    for (const int64_t units : {int64_t{1000}, int64_t{100}}) {
      for (int64_t frame = 1; frame <= 200000; ++frame) {
        const int64_t t = FrameTime(frame, units, standard.rate);
        // t / units <= frame * den / num  and  t / units > (frame - 1) * den / num
        ASSERT_LE(t * standard.rate.num, frame * units * standard.rate.den)
            << standard.name << " " << units << " " << frame;
        ASSERT_GT(t * standard.rate.num, (frame - 1) * units * standard.rate.den)
            << standard.name << " " << units << " " << frame;
      }
    }
  }
  // Known values: the example of the issue tracker, 331 NTSC frames are 11.044 s.
  EXPECT_EQ(FrameTime(331, 1000, VideoStandardOf(kTvNtsc).rate), 11044);
  EXPECT_EQ(FrameTime(331, 1000, VideoStandardOf(kTvPal).rate), 13240);
  EXPECT_EQ(FrameTime(2147483647, 1000, VideoStandardOf(kTvNtsc).rate), 71654371021);
  EXPECT_EQ(FrameTime(-1, 1000, VideoStandardOf(kTvPal).rate), 0);
}

// A list with one record per second, `steps` giving the frames between them.
DateTimeList ListWithSteps(const std::vector<int>& steps) {
  std::vector<std::string> lines;
  int frame = 1;
  for (size_t i = 0; i <= steps.size(); ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%.8d 04 05 06 07 %.2d %.2d", frame, static_cast<int>(i / 60),
                  static_cast<int>(i % 60));
    lines.push_back(line);
    if (i < steps.size()) frame += steps[i];
  }
  lines.push_back(std::to_string(frame + 30));
  return testing::ListOf(lines);
}

TEST(MeasuredFrameRate, TellsPalFromNtscByTheOneSecondSteps) {
  const auto pal = MeasuredFrameRate(ListWithSteps(std::vector<int>(100, 25)));
  ASSERT_TRUE(pal);
  EXPECT_DOUBLE_EQ(*pal, 25.0);
  // NTSC: 30000/1001 frames a second, so steps of 30 with a 29 now and then; the
  // first record of a tape starts within a second (a short step) and a dropout makes
  // a long one: neither moves the estimate.
  std::vector<int> ntsc;
  ntsc.push_back(7);
  for (int i = 0; i < 200; ++i) ntsc.push_back(i % 30 == 0 ? 29 : 30);
  ntsc.push_back(400);
  const auto measured = MeasuredFrameRate(ListWithSteps(ntsc));
  ASSERT_TRUE(measured);
  EXPECT_NEAR(*measured, 30.0, 0.1);
  EXPECT_FALSE(MeasuredFrameRate(
      testing::ListOf({"00000001 00 00 00 00 00 00", "00000002 00 00 00 00 00 00", "00000003"})));
  // A short PAL list whose last second runs across a cut: still PAL, not the 32 frames
  // the three steps make on average.
  const auto cut = MeasuredFrameRate(ListWithSteps({25, 25, 47}));
  ASSERT_TRUE(cut);
  EXPECT_DOUBLE_EQ(*cut, 25.0);
}

TEST(VideoStandardWarning, WarnsOnlyWhenTheStepsContradictTheStandard) {
  EXPECT_EQ(English(VideoStandardWarning(25.0, kTvPal, "a.dvdt")), "");
  EXPECT_EQ(English(VideoStandardWarning(29.97, kTvNtsc, "a.dvdt")), "");
  EXPECT_EQ(English(VideoStandardWarning(std::nullopt, kTvNtsc, "a.dvdt")), "");
  EXPECT_EQ(English(VideoStandardWarning(3.0, kTvNtsc, "a.dvdt")), "");  // neither: nothing to tell
  EXPECT_EQ(English(VideoStandardWarning(25.0, kTvNtsc, "tape.dvdt")),
            "the list tape.dvdt steps one second every 25.00 frames, which is PAL, but the "
            "video standard is NTSC: the subtitle times will drift");
  EXPECT_EQ(English(VideoStandardWarning(29.97, kTvPal, "tape.dvdt")),
            "the list tape.dvdt steps one second every 29.97 frames, which is NTSC, but the "
            "video standard is PAL: the subtitle times will drift");
}

TEST(SetTvType, MovesTheDefaultGeometryAndKeepsWhatTheUserSet) {
  ScenaristSettings settings;
  TvTypeChoice choice;
  SetTvType(choice, settings, kTvNtsc);
  EXPECT_EQ(choice.type, kTvNtsc);
  EXPECT_EQ(settings.video_height, "480");
  EXPECT_EQ(settings.top, 314);
  SetTvType(choice, settings, kTvPal);
  EXPECT_EQ(settings.video_height, "576");
  EXPECT_EQ(settings.top, 410);

  settings.video_height = "288";
  settings.top = 200;
  SetTvType(choice, settings, kTvNtsc);
  EXPECT_EQ(settings.video_height, "288");
  EXPECT_EQ(settings.top, 200);
}

TEST(ScenaristNtsc, HeaderNamesTheStandardAndTimecodesCountThirtyFrames) {
  ScenaristSettings settings;
  TvTypeChoice choice;
  SetTvType(choice, settings, kTvNtsc);
  const std::string header = ScenaristHeader(settings, FullScreenGeometry("720", "480"), kTvNtsc);
  EXPECT_EQ(header.substr(0, header.find("Color")),
            "st_format 2\r\nDisplay_Start non_forced\r\nTV_Type NTSC\r\nTape_Type NON_DROP\r\n"
            "Pixel_Area (2 478)\r\nDisplay_Area (0 2 719 478)\r\n");
  // The picture stays inside the 480-line frame at the default top.
  EXPECT_LT(settings.top + 80, 480);
  EXPECT_EQ(TimeText(331, TimeNotation::kTimecode, 30), "00:00:11:01");
  EXPECT_EQ(TimeText(108000, TimeNotation::kTimecode, 30), "01:00:00:00");
  EXPECT_EQ(ScenaristEventLine(3, 331, 360, EndTimes::kTimed, "a.bmp", 30),
            "3 00:00:11:01 00:00:12:00 a.bmp\r\n");
  // PAL is what it always was.
  EXPECT_EQ(TimeText(331, TimeNotation::kTimecode), "00:00:13:06");
  EXPECT_EQ(ScenaristEventLine(3, 331, 360, EndTimes::kTimed, "a.bmp"),
            "3 00:00:13:06 00:00:14:10 a.bmp\r\n");
}

TEST(ResolveTvType, TheListsStepsChooseUnlessTheStandardIsForced) {
  struct Case {
    const char* label;
    std::optional<double> rate;  // as MeasuredFrameRate gives it
    int tv_type_before;
    bool forced;
    int tv_type;  // after
    bool warned;
  } const cases[] = {
      {"PAL steps", 25.0, kTvPal, false, kTvPal, false},
      {"NTSC steps", 29.67, kTvPal, false, kTvNtsc, false},
      {"PAL steps after an NTSC preset", 25.0, kTvNtsc, false, kTvPal, false},
      {"no steps: PAL, said", std::nullopt, kTvNtsc, false, kTvPal, true},
      {"far from both: PAL, said", 50.0, kTvPal, false, kTvPal, true},
      {"forced PAL on NTSC steps", 29.97, kTvPal, true, kTvPal, false},
      {"forced NTSC with no steps", std::nullopt, kTvNtsc, true, kTvNtsc, false},
  };
  for (const Case& c : cases) {
    ScenaristSettings settings;
    TvTypeChoice choice;
    SetTvType(choice, settings, c.tv_type_before);
    choice.forced = c.forced;
    const std::string warning = English(ResolveTvType(choice, settings, c.rate, "t.dvdt"));
    EXPECT_EQ(choice.type, c.tv_type) << c.label;
    EXPECT_EQ(choice.forced, c.forced) << c.label;
    // The geometry left at the defaults follows the standard found.
    EXPECT_EQ(settings.top, VideoStandardOf(c.tv_type).default_top) << c.label;
    EXPECT_EQ(warning, c.warned ? "the list t.dvdt has too few one-second steps to tell its "
                                  "video standard: PAL is used"
                                : "")
        << c.label;
  }
}

}  // namespace
}  // namespace tembrix
