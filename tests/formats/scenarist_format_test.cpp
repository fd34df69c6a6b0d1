// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <filesystem>
#include <set>

#include "core/base/errors.h"
#include "core/list/list_check.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_run.h"
#include "core/subtitles/video_standard.h"
#include "formats/scenarist.h"
#include "pictures/gui_fonts.h"
#include "pictures/stamp_box.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Three subtitles by the second, the last one running to frame 100.
constexpr std::string_view kThreeSeconds =
    "00000001 02 10 27 15 30 00\r\n"
    "00000026 02 10 27 15 30 01\r\n"
    "00000051 02 10 27 15 30 02\r\n"
    "00000100";

// In order: background, text, inner border, outer border. Tests look for these exact values, and
// index 0 is used as the background.
const QRgb kKeyColors[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};

// `fromRawData` does not copy, so `bytes` has to outlive the decoding, which ends within this
// statement. Data that is no BMP gives a null image.
QImage ReadPicture(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  return QImage::fromData(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
}

// The files a folder holds, by name.
std::set<std::string> FilesIn(const fs::path& folder) {
  // Folders are listed too, not just files, and names are relative with forward slashes, such as
  // "pics/0210271530". A folder that does not exist makes the iterator throw.
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return names;
}

// Rows [first, last] that hold a pixel of `color`; (-1, -1) when none does.
std::pair<int, int> RowsWith(const QImage& image, QRgb color) {
  // -1 marks that no row has been found yet; it is also what the caller gets when the color is
  // missing.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != color) continue;
      if (first < 0) first = y;
      last = y;
      // One hit settles the row, so the rest of it need not be read.
      break;
    }
  }
  return {first, last};
}

// Builds the font from the same settings as the run, so the expected rows follow whatever font the
// machine supplies instead of a fixed pixel height.
int TextHeight(const ScenaristSettings& settings) {
  return QFontMetrics(
             SubtitleQFont(settings.font.face_name, settings.font.size_points, settings.font.style))
      .height();
}

// One run in a temporary folder of its own. A test changes `stamp` and `scenarist` first and then
// calls `Go`, which builds the format from the settings as they stand at that moment.
struct ScriptRun {
  TempDir dir;
  StampSettings stamp;
  ScenaristSettings scenarist;

  ScriptRun() {
    scenarist.pictures_folder = dir.File("pics");
    // The folder has to exist beforehand: a run does not create it, as the test with a missing
    // folder shows.
    fs::create_directory(scenarist.pictures_folder);
  }
  std::string Script() const { return dir.File("list.sst"); }
  // Looks in "pics" even when a test has changed `pictures_folder`. An empty name gives the folder
  // itself.
  fs::path Picture(const std::string& name) const { return dir.Path() / "pics" / name; }

  // Writes the list, then runs it to the end. Errors pass through to the caller, which the tests
  // of failing runs rely on.
  SubtitleRunResult Go(std::string_view list) {
    WriteFileBytes(dir.File("list.dvdt"), list);
    ScenaristFormat format(stamp, scenarist, kTvPal, Script());
    return RunSubtitles(dir.File("list.dvdt"), Script(), stamp, format);
  }
};

// Text area pictures are as large as the measured box. The test checks the script byte for byte,
// then the pixels of the first and last picture.
TEST(ScenaristFormat, TextAreaRunWritesHeaderEventsAndKeyColorPictures) {
  ScriptRun run;
  EXPECT_EQ(run.Go(kThreeSeconds).subtitles, 3);

  // Border width in pixels: one for the inner border and one for the outer.
  const int b = 2;
  const StampBox box = MeasureStampBox(run.scenarist.font, b, run.stamp);
  // At 25 frames a second, list frame 26 becomes 00:00:01:01. A picture's name joins the six list
  // fields and adds the number of the subtitle, so equal stamps would still get different names.
  EXPECT_EQ(
      ReadFileBytes(run.Script()),
      ScenaristHeader(run.scenarist, TextAreaGeometry(box.width, box.height, 110, 410), kTvPal) +
          "1 00:00:00:01 --:--:--:-- 021027153000.1.bmp\r\n"
          "2 00:00:01:01 --:--:--:-- 021027153001.2.bmp\r\n"
          "3 00:00:02:01 --:--:--:-- 021027153002.3.bmp\r\n");
  // Comparing the whole set also catches files left over from the run.
  EXPECT_EQ(
      FilesIn(run.Picture("")),
      (std::set<std::string>{"021027153000.1.bmp", "021027153001.2.bmp", "021027153002.3.bmp"}));

  const int th = TextHeight(run.scenarist);
  const int band = th + 2 * b + 4;
  // Two template lines give two bands of equal height. The cuts below rely on this, so the test
  // stops here if it fails.
  ASSERT_EQ(box.height, 2 * band);
  for (const char* name : {"021027153000.1.bmp", "021027153002.3.bmp"}) {
    const QImage picture = ReadPicture(run.Picture(name));
    ASSERT_EQ(picture.size(), QSize(box.width, box.height)) << name;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Every pixel has to be exactly one of the four key colors, so smoothed glyph edges with
        // colors in between would fail. ASSERT ends the test at the first bad pixel instead of
        // reporting thousands.
        ASSERT_THAT(kKeyColors, ::testing::Contains(picture.pixel(x, y))) << x << "," << y;
      }
    }
    // Each template line sits in its own band: glyphs inside the text cell, b rows of
    // border above it and below it, 4 free rows at the bottom of the band.
    const QImage first = picture.copy(0, 0, box.width, band);
    // The copy starts counting rows from 0 again, so both bands can be checked with the same
    // numbers.
    const QImage second = picture.copy(0, band, box.width, band);
    for (const QImage& line : {first, second}) {
      const auto [ink_top, ink_bottom] = RowsWith(line, qRgb(0, 0, 0));
      const auto [outer_top, outer_bottom] = RowsWith(line, qRgb(0, 0, 255));
      // Text has to leave b rows free above it, or its border would be cut off at the top of the
      // band or run into the line before.
      EXPECT_GE(ink_top, b);
      EXPECT_LT(ink_bottom, b + th);
      // The outer border reaches exactly b rows beyond the glyphs on each side, whatever rows the
      // font's glyphs fill.
      EXPECT_EQ(outer_top, ink_top - b);
      EXPECT_EQ(outer_bottom, ink_bottom + b);
      EXPECT_NE(RowsWith(line, qRgb(255, 0, 0)).first, -1);
    }
  }
}

// An end time is the frame before the next start: the subtitle at frame 1 ends at frame 25,
// 00:00:01:00, as the next begins at 26. The last one ends on the closing frame of the list
// itself, 100 / 25 = 4 seconds.
TEST(ScenaristFormat, FullScreenRunDrawsAtLeftAndTopWithTimedEnds) {
  ScriptRun run;
  run.scenarist.picture_size = PictureSize::kFullScreen;
  run.scenarist.video_width = "352";
  run.scenarist.video_height = "288";
  run.scenarist.left = 20;
  run.scenarist.top = 100;
  run.scenarist.end_times = EndTimes::kTimed;
  run.scenarist.draw_inner_border = false;
  run.Go(kThreeSeconds);

  EXPECT_EQ(ReadFileBytes(run.Script()),
            ScenaristHeader(run.scenarist, FullScreenGeometry("352", "288"), kTvPal) +
                "1 00:00:00:01 00:00:01:00 021027153000.1.bmp\r\n"
                "2 00:00:01:01 00:00:02:00 021027153001.2.bmp\r\n"
                "3 00:00:02:01 00:00:04:00 021027153002.3.bmp\r\n");
  const QImage picture = ReadPicture(run.Picture("021027153001.2.bmp"));
  ASSERT_EQ(picture.size(), QSize(352, 288));
  const int b = 1;  // the outer border alone
  const auto [ink_top, ink_bottom] = RowsWith(picture, qRgb(0, 0, 0));
  // `top` is where the border area begins, so the text itself starts at least b rows lower.
  EXPECT_GE(ink_top, 100 + b);
  EXPECT_EQ(RowsWith(picture, qRgb(0, 0, 255)).first, ink_top - b);
  // With the inner border switched off, no red may be left in the picture.
  EXPECT_EQ(RowsWith(picture, qRgb(255, 0, 0)).first, -1);
  for (int y = 0; y < 288; ++y) {
    // The text cell starts at left + b + 2, and the border may reach b columns back from it. With
    // left 20 that makes column 22 the first that may be drawn on, so 0 to 21 have to be
    // background.
    for (int x = 0; x < 20 + b + 2 - b; ++x) ASSERT_EQ(picture.pixel(x, y), kKeyColors[0]);
  }
}

TEST(ScenaristFormat, FullScreenWithSizesThatAreNotNumbersWritesNothing) {
  // The first element names the tuple type so that the second can be a plain brace list. `bad` is
  // the text the message has to quote.
  for (const auto& [width, height, bad] : {std::tuple{"720", "", ""}, {"wide", "576", "wide"}}) {
    ScriptRun run;
    run.scenarist.picture_size = PictureSize::kFullScreen;
    run.scenarist.video_width = width;
    run.scenarist.video_height = height;
    EXPECT_THAT([&] { run.Go(kThreeSeconds); },
                ThrowsMessage<ConversionError>(
                    StrEq("'" + std::string(bad) + "' is not a valid integer value")));
    // The sizes are read before any output is made, so neither the script nor a picture may exist.
    EXPECT_FALSE(fs::exists(run.Script()));
    EXPECT_TRUE(FilesIn(run.Picture("")).empty());
  }
}

// The limit holds for both ways to get a size: typed in for the full screen, or measured from font
// and template for the text area.
TEST(ScenaristFormat, PicturesLargerThanVideoAreRefusedBeforeAnythingIsWritten) {
  ScriptRun full_screen;  // sizes a preset holds as text
  full_screen.scenarist.picture_size = PictureSize::kFullScreen;
  full_screen.scenarist.video_width = "100000";
  // 100000 * 85000 is 8.5 billion pixels, more than a 32-bit integer can hold, so the sides have
  // to be checked before anything is computed from their product.
  full_screen.scenarist.video_height = "85000";
  ScriptRun text_area;  // the box a long line in a large font measures
  // 400 letters pass the limit of 4096 as soon as each is wider than about 10 pixels, which holds
  // at 200 points whatever font is found.
  text_area.stamp.template_lines = {std::string(400, 'W')};
  text_area.scenarist.font.size_points = 200;
  for (ScriptRun* run : {&full_screen, &text_area}) {
    // Compares part of the message because the size named before it depends on the font in the
    // text area case.
    EXPECT_THAT([&] { run->Go(kThreeSeconds); },
                ThrowsMessage<Error>(HasSubstr("is outside the picture sizes video has: width "
                                               "and height 1 to 4096")));
    EXPECT_FALSE(fs::exists(run->Script()));
    EXPECT_TRUE(FilesIn(run->Picture("")).empty());
  }
}

// The pictures land beside the script, while the Directory line of the header stays empty instead
// of naming that folder.
TEST(ScenaristFormat, EmptyPicturesFolderMeansTheScriptsFolder) {
  ScriptRun run;
  run.scenarist.pictures_folder.clear();
  run.Go(kThreeSeconds);
  EXPECT_TRUE(fs::exists(run.dir.Path() / "021027153000.1.bmp"));
  EXPECT_TRUE(fs::exists(run.dir.Path() / "021027153002.3.bmp"));
  EXPECT_THAT(ReadFileBytes(run.Script()), ::testing::HasSubstr("\r\nDirectory \r\n"));
}

TEST(ScenaristFormat, FolderWithTrailingSlashGetsNoSecondOne) {
  ScriptRun run;
  run.scenarist.pictures_folder += "/";
  run.Go(kThreeSeconds);
  EXPECT_TRUE(fs::exists(run.Picture("021027153001.2.bmp")));
  // The file check above would pass with a doubled slash too, since the file system treats it as
  // one. This line shows that the header repeats the setting with its single slash.
  EXPECT_THAT(ReadFileBytes(run.Script()),
              ::testing::HasSubstr("\r\nDirectory " + run.scenarist.pictures_folder + "\r\n"));
}

TEST(ScenaristFormat, ListTextsThatAreNotNumbersNeverBecomePaths) {
  // The second text would lead the picture two folders up, beside the list.
  ScriptRun run;
  // The path would run through "0210271530", the first five fields joined. Without this folder
  // such a write would fail anyway, and the test would pass for the wrong reason.
  fs::create_directories(run.Picture("0210271530"));
  const std::string list =
      "00000001 02 10 27 15 30 00\r\n"
      "00000026 02 10 27 15 30 /../../evil\r\n"
      "00000100";
  EXPECT_THAT(
      [&] { run.Go(list); },
      ThrowsMessage<ListLineError>(StrEq(run.dir.File("list.dvdt") +
                                         ": line 2: '/../../evil' is not a valid integer value")));
  // The failed run leaves nothing: neither its script nor the picture drawn before.
  EXPECT_EQ(FilesIn(run.dir.Path()),
            (std::set<std::string>{"list.dvdt", "pics", "pics/0210271530"}));

  // A list whose fields all hold "../": stopped before anything is written.
  ScriptRun dots;
  EXPECT_THAT([&] { dots.Go("00000001 ../ ../ ../ ../ ../ ../\r\n00000100"); },
              ThrowsMessage<ListLineError>(StrEq(dots.dir.File("list.dvdt") +
                                                 ": line 1: '../' is not a valid integer value")));
  // The very first field is refused, so the list and the empty folder are all there is.
  EXPECT_EQ(FilesIn(dots.dir.Path()), (std::set<std::string>{"list.dvdt", "pics"}));
}

// The first picture can be written and the second cannot, so this shows that a failure halfway
// also takes back what had succeeded before it.
TEST(ScenaristFormat, PictureThatCannotBeWrittenEndsTheRunAndLeavesTheOlderFiles) {
  ScriptRun run;
  fs::create_directory(run.Picture("021027153001.2.bmp"));  // a folder in the way
  WriteFileBytes(run.Script(), "an older script");
  // Has the name of the run's first picture, so a run that wrote straight over it would lose the
  // older content.
  WriteFileBytes(run.Picture("021027153000.1.bmp"), "an older picture");
  EXPECT_THAT([&] { run.Go(kThreeSeconds); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + run.scenarist.pictures_folder +
                                             "/021027153001.2.bmp (Is a directory)")));
  EXPECT_EQ(ReadFileBytes(run.Script()), "an older script");
  EXPECT_EQ(ReadFileBytes(run.Picture("021027153000.1.bmp")), "an older picture");
  // No temporary or third picture may remain; the second name is the folder made above.
  EXPECT_EQ(FilesIn(run.Picture("")),
            (std::set<std::string>{"021027153000.1.bmp", "021027153001.2.bmp"}));

  // A missing pictures folder is an error at the first picture; it is not created, and no script
  // is left.
  ScriptRun missing;
  missing.scenarist.pictures_folder = missing.dir.File("no such folder");
  EXPECT_THAT(
      [&] { missing.Go(kThreeSeconds); },
      ThrowsMessage<FileError>(StrEq("Cannot create file " + missing.dir.File("no such folder") +
                                     "/021027153000.1.bmp (No such file or directory)")));
  EXPECT_FALSE(fs::exists(missing.Script()));
}

// The list holds nothing but its closing frame. That is a valid run: the script ends after the
// column titles, and no picture is drawn.
TEST(ScenaristFormat, ListWithoutSubtitlesGivesTheHeaderAlone) {
  ScriptRun run;
  EXPECT_EQ(run.Go("00000100").subtitles, 0);
  EXPECT_THAT(ReadFileBytes(run.Script()), ::testing::EndsWith("FILE_NAME\r\n"));
  EXPECT_TRUE(FilesIn(run.Picture("")).empty());
}

// With no lines to measure, the area in the header ends at -1, before it starts, yet the picture
// still gets one row because an image cannot have a height of 0.
TEST(ScenaristFormat, TemplateWithoutLinesGivesOneRowPictures) {
  ScriptRun run;
  run.stamp.template_lines.clear();
  run.Go(kThreeSeconds);
  EXPECT_THAT(ReadFileBytes(run.Script()), ::testing::HasSubstr("\r\nPixel_Area (0 -1)\r\n"));
  const QImage picture = ReadPicture(run.Picture("021027153000.1.bmp"));
  // The width is what stays free around the text: b = 2 for the border and 2 more columns on each
  // side, 8 in all.
  EXPECT_EQ(picture.size(), QSize(2 * 2 + 4, 1));
  EXPECT_EQ(picture.pixel(0, 0), kKeyColors[0]);
}

// Needs a font with Chinese glyphs on the machine. Two days whose weekday names differ in the last
// character alone show whether real glyphs are drawn.
TEST(ScenaristFormat, ChineseWeekdayTemplateDrawsGlyphsInsideTheMeasuredBox) {
  ScriptRun run;
  run.stamp.template_lines = {"{Y}年{N}月{D}日", "{DW}"};
  run.stamp.weekday_names = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  run.scenarist.font.face_name = "宋体";
  // 2003-06-15 was a Sunday, 2003-06-16 a Monday.
  run.Go("00000001 03 06 15 10 00 00\r\n00000026 03 06 16 10 00 00\r\n00000051");
  const QImage sunday = ReadPicture(run.Picture("030615100000.1.bmp"));
  const QImage monday = ReadPicture(run.Picture("030616100000.2.bmp"));
  // A null image has height 0, so the loops below would find nothing to compare.
  ASSERT_FALSE(sunday.isNull());
  // Both pictures share one box, which lets them be compared pixel by pixel at the same positions.
  ASSERT_EQ(sunday.size(), monday.size());
  const int b = 2;
  const int band = sunday.height() / 2;
  // Size and style have to match the font the run draws with, or the column limits below would be
  // off.
  const int glyph_width = QFontMetrics(SubtitleQFont("宋体", 24, {})).horizontalAdvance("日");
  // In the weekday band only the third glyph differs: 日 and 一 are drawn, not boxes.
  int first_difference = sunday.width(), differences = 0;
  for (int y = band; y < 2 * band; ++y) {
    for (int x = 0; x < sunday.width(); ++x) {
      if (sunday.pixel(x, y) == monday.pixel(x, y)) continue;
      first_difference = std::min(first_difference, x);
      ++differences;
    }
  }
  // If the font lacked the characters, both would show the same replacement box and nothing would
  // differ.
  EXPECT_GT(differences, 20);
  // The text starts at b + 2 and the third glyph two glyph widths later. Its border may reach b
  // columns back, hence the - b at the end.
  EXPECT_GE(first_difference, b + 2 + 2 * glyph_width - b);
  // The date line is the widest; its last glyph ends inside the b + 2 free columns.
  int last_ink = -1;
  for (int y = 0; y < band; ++y) {
    for (int x = 0; x < sunday.width(); ++x) {
      if (sunday.pixel(x, y) == qRgb(0, 0, 0)) last_ink = std::max(last_ink, x);
    }
  }
  // The two limits together pin the box to the text: the ink stops before the free columns at the
  // right, but no more than one glyph width before them, so the box is neither too narrow nor too
  // wide.
  EXPECT_LT(last_ink, sunday.width() - b - 2);
  EXPECT_GT(last_ink, sunday.width() - b - 2 - glyph_width);
}

}  // namespace
}  // namespace tembrix
