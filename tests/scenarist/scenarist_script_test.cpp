// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scenarist/scenarist_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "core/base/errors.h"
#include "core/base/time_notation.h"
#include "core/subtitles/video_standard.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::GoldenFile;
using testing::ReadFileBytes;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Frames count at 25 to the second and each place carries into the next: 123456 frames are 4938
// seconds and 6 frames, and 4938 seconds are 1 h 22 min 18 s, hence "01:22:18:06". Hours neither
// wrap at 24 nor stop at two digits, as INT32_MAX shows.
TEST(ScenaristTimecode, CountsPalFramesSecondsMinutesAndUnlimitedHours) {
  const struct {
    int32_t frames;
    const char* timecode;
  } cases[] = {
      {0, "00:00:00:00"},        {24, "00:00:00:24"},
      {25, "00:00:01:00"},       {1499, "00:00:59:24"},
      {1500, "00:01:00:00"},     {89999, "00:59:59:24"},
      {90000, "01:00:00:00"},    {123456, "01:22:18:06"},
      {9000000, "100:00:00:00"}, {INT32_MAX, "23860:55:45:22"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeText(c.frames, TimeNotation::kTimecode), c.timecode) << c.frames;
  }
}

// The comparison is byte for byte, so a changed default, line ending or text encoding fails here.
// An intended change of the header needs the golden file changed with it.
TEST(ScenaristHeader, FullScreen720x576WithTheWindowDefaults) {
  const ScenaristSettings settings;
  EXPECT_EQ(ScenaristHeader(settings, FullScreenGeometry("720", "576"), kTvPal),
            ReadFileBytes(GoldenFile("scenarist_header_full_720x576.sst")));
}

// The four contrasts differ (0, 1, 2, 15), so two of them swapped in the header would show. The
// four colors share 15 and cannot reveal a swap.
TEST(ScenaristHeader, FullScreen352x288ForcedWithLastPaletteEntriesAndChineseFolder) {
  ScenaristSettings settings;
  settings.display_start = DisplayStart::kForced;
  settings.outer_border_color = settings.inner_border_color = 15;
  settings.font_color = settings.background_color = 15;
  settings.outer_border_contrast = 0;
  settings.inner_border_contrast = 1;
  settings.font_contrast = 2;
  settings.background_contrast = 15;
  settings.pictures_folder = "D:\\video\\字幕图片\\";  // written in GB18030, as typed
  EXPECT_EQ(ScenaristHeader(settings, FullScreenGeometry("352", "288"), kTvPal),
            ReadFileBytes(GoldenFile("scenarist_header_full_352x288.sst")));
}

TEST(ScenaristHeader, TextAreaWithAKnownBox) {
  ScenaristSettings settings;
  settings.pictures_folder = "/home/user/pictures";
  // The box origin is taken from the same settings the header gets, so the two agree even if the
  // default left and top change.
  EXPECT_EQ(
      ScenaristHeader(settings, TextAreaGeometry(169, 90, settings.left, settings.top), kTvPal),
      ReadFileBytes(GoldenFile("scenarist_header_text_area.sst")));
}

TEST(DisplayStartKeyword, GivesTheKeywordsTheAuthoringToolsAccept) {
  EXPECT_EQ(DisplayStartKeyword(DisplayStart::kNonForced), "non_forced");
  EXPECT_EQ(DisplayStartKeyword(DisplayStart::kForced), "forced");
  // A value outside the enum gives an empty keyword, just as a missing selection does, instead of
  // falling back to one of the two real ones.
  EXPECT_EQ(DisplayStartKeyword(static_cast<DisplayStart>(2)), "");
  EXPECT_EQ(DisplayStartKeyword(DisplayStart::kNoSelection), "");
}

TEST(TextAreaGeometry, PlacesTheBoxAtLeftAndTop) {
  const PictureGeometry geometry = TextAreaGeometry(200, 45, 0, 2);
  EXPECT_EQ(geometry.width, 200);
  EXPECT_EQ(geometry.height, 45);
  // Both areas name their last pixel, not the one after it: rows run from 0 to 45 - 1 = 44, the
  // right edge is 0 + 200 - 1 = 199 and the bottom edge 2 + 45 - 1 = 46.
  EXPECT_EQ(geometry.pixel_area, "Pixel_Area (0 44)");
  EXPECT_EQ(geometry.display_area, "Display_Area (0 2 199 46)");
  // A template without lines measures no rows.
  EXPECT_EQ(TextAreaGeometry(8, 0, 110, 410).pixel_area, "Pixel_Area (0 -1)");
}

TEST(FullScreenGeometry, RefusesSizesThatAreNotNumbersWidthFirst) {
  EXPECT_THAT([] { FullScreenGeometry("", "576"); },
              ThrowsMessage<ConversionError>(StrEq("'' is not a valid integer value")));
  EXPECT_THAT([] { FullScreenGeometry("720", ""); },
              ThrowsMessage<ConversionError>(StrEq("'' is not a valid integer value")));
  // Both texts are bad here, and the message quotes the width, which proves the order. The two
  // cases above quote the same empty text and could not show it alone.
  EXPECT_THAT([] { FullScreenGeometry("72O", "x"); },
              ThrowsMessage<ConversionError>(StrEq("'72O' is not a valid integer value")));
  // A leading zero does not switch to octal, which would make "0704" 452.
  const PictureGeometry geometry = FullScreenGeometry("0704", "480");
  EXPECT_EQ(geometry.width, 704);
  EXPECT_EQ(geometry.height, 480);
}

TEST(FullScreenGeometry, RefusesSizesNoVideoHas) {
  // A hand-edited preset could ask for gigabyte pictures.
  const std::tuple<const char*, const char*, const char*> refused[] = {
      {"100000", "85000", "100000 x 85000"},
      {"4097", "576", "4097 x 576"},
      {"720", "4097", "720 x 4097"},
      {"0", "576", "0 x 576"},
      {"720", "-2", "720 x -2"},
  };
  // These texts all convert to integers, so the refusal comes from the range check, and its
  // message quotes both numbers whichever one is out of range.
  for (const auto& [width, height, size] : refused) {
    const char* w = width;  // clang 14 captures no structured binding
    const char* h = height;
    EXPECT_THAT([&] { FullScreenGeometry(w, h); },
                ThrowsMessage<Error>(StrEq(std::string("The video size ") + size +
                                           " is outside the picture sizes video has: width and "
                                           "height 1 to 4096")));
  }
  // Both limits belong to the accepted range: 4096 and 1 pass, while 4097 and 0 are refused above.
  const PictureGeometry largest = FullScreenGeometry("4096", "4096");
  EXPECT_EQ(largest.width, 4096);
  EXPECT_EQ(largest.height, 4096);
  EXPECT_EQ(FullScreenGeometry("1", "1").width, 1);
}

TEST(BorderSum, CountsOnlyTheBordersThatAreDrawn) {
  ScenaristSettings settings;
  settings.inner_border_size = 2;
  settings.outer_border_size = 3;
  EXPECT_EQ(BorderSum(settings), 5);
  // The size stays 2; the flag alone takes the inner border out of the sum, 5 - 2 = 3.
  settings.draw_inner_border = false;
  EXPECT_EQ(BorderSum(settings), 3);
  settings.draw_outer_border = false;
  EXPECT_EQ(BorderSum(settings), 0);
}

TEST(ScenaristPictureName, JoinsTheStoredTextsAndTheCounter) {
  // The six texts are joined without separators or padding; the counter stands between dots.
  EXPECT_EQ(ScenaristPictureName({"02", "10", "27", "15", "30", "00"}, 7), "021027153000.7.bmp");
  // The texts go in as stored, whatever their width.
  EXPECT_EQ(ScenaristPictureName({"3", "6", "15", "0", "5", "9"}, 1234), "3615059.1234.bmp");
}

TEST(ScenaristEventLine, OpenEndedAndTimedEnds) {
  // The end frame 24 is passed but does not appear: an open end prints dashes in its place. Each
  // line carries its own CRLF.
  EXPECT_EQ(ScenaristEventLine(1, 0, 24, EndTimes::kOpen, "021027153000.1.bmp"),
            "1 00:00:00:00 --:--:--:-- 021027153000.1.bmp\r\n");
  EXPECT_EQ(ScenaristEventLine(12, 1500, 123456, EndTimes::kTimed, "030615100000.12.bmp"),
            "12 00:01:00:00 01:22:18:06 030615100000.12.bmp\r\n");
  // A one-frame subtitle may start and end on the same timecode.
  EXPECT_EQ(ScenaristEventLine(3, 25, 25, EndTimes::kTimed, "a.bmp"),
            "3 00:00:01:00 00:00:01:00 a.bmp\r\n");
  // No selection (a hand-edited preset) is not open-ended.
  EXPECT_EQ(ScenaristEventLine(3, 25, 49, EndTimes::kNoSelection, "a.bmp"),
            "3 00:00:01:00 00:00:01:24 a.bmp\r\n");
}

TEST(ScenaristPicturePath, AddsASlashOnlyWhenTheFolderLacksOne) {
  // With a folder given, the script's path plays no part, not even for a relative folder such as
  // "pics".
  EXPECT_EQ(ScenaristPicturePath("/data/pics", "/x/a.sst", "n.bmp"), "/data/pics/n.bmp");
  EXPECT_EQ(ScenaristPicturePath("/data/pics/", "/x/a.sst", "n.bmp"), "/data/pics/n.bmp");
  EXPECT_EQ(ScenaristPicturePath("pics", "/x/a.sst", "n.bmp"), "pics/n.bmp");
}

TEST(ScenaristPicturePath, EmptyFolderMeansTheScriptsFolder) {
  // The script's path is kept up to and including its last slash. Without a slash nothing is kept,
  // and "/a.sst" keeps the root slash.
  EXPECT_EQ(ScenaristPicturePath("", "/x/y/a.sst", "n.bmp"), "/x/y/n.bmp");
  EXPECT_EQ(ScenaristPicturePath("", "y/a.sst", "n.bmp"), "y/n.bmp");
  EXPECT_EQ(ScenaristPicturePath("", "a.sst", "n.bmp"), "n.bmp");
  EXPECT_EQ(ScenaristPicturePath("", "/a.sst", "n.bmp"), "/n.bmp");
}

}  // namespace
}  // namespace tembrix
