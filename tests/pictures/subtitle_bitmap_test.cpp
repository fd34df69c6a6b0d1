// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/subtitle_bitmap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <map>
#include <set>

#include "core/base/errors.h"
#include "core/scenarist/bmp_file.h"
#include "pictures/gui_fonts.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;

// Checks subtitle drawing at three levels: GrowBorder on pixels set by hand, DrawSubBitmap on a
// SubtitlePictureSpec, and RenderSubBitmap through the BMP file it saves. The four index constants
// stand for text, inner border, outer border and background, and the helpers reduce a picture to
// color counts or to the extent of some colors. Glyph shapes depend on the installed fonts, so the
// drawing tests compare against font metrics and relations between pixels instead of a stored
// picture. One test expects WenQuanYi Zen Hei by name, so that font must be installed for it to
// pass.
constexpr uint8_t kBlackIndex = 0;
constexpr uint8_t kRedIndex = 9;
constexpr uint8_t kBlueIndex = 12;
constexpr uint8_t kWhiteIndex = 15;

// An index gets a key when it first occurs, so the size of the map is the number of different
// colors in the picture.
std::map<uint8_t, int> CountColors(const IndexedPicture& picture) {
  std::map<uint8_t, int> counts;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) ++counts[picture.At(x, y)];
  }
  return counts;
}

// Indexing the temporary map adds a zero for a missing color, so an absent index counts as 0
// instead of failing.
int Count(const IndexedPicture& picture, uint8_t index) { return CountColors(picture)[index]; }

// The two border passes of a picture with both borders on.
void GrowBothBorders(IndexedPicture& picture, int32_t inner, int32_t outer) {
  // The inner pass must come first because the outer one grows from red pixels. With inner set to
  // 0 there would be no new red to grow from, so a lone outer border has to be seeded with black
  // instead.
  GrowBorder(picture, kBlackIndex, kRedIndex, kWhiteIndex, inner);
  GrowBorder(picture, kRedIndex, kBlueIndex, kWhiteIndex, outer);
}

TEST(GrowBorder, OnePixelWithBothBordersBecomesRedSquareInBlueRing) {
  IndexedPicture picture(9, 9, kWhiteIndex);
  picture.Set(4, 4, kBlackIndex);
  GrowBothBorders(picture, 1, 1);
  EXPECT_EQ(Count(picture, kBlackIndex), 1);
  // The red square is 3 by 3 without its center, 9 - 1 = 8. The blue ring is 5 by 5 without that
  // square, 25 - 9 = 16.
  EXPECT_EQ(Count(picture, kRedIndex), 8);
  EXPECT_EQ(Count(picture, kBlueIndex), 16);
  EXPECT_EQ(Count(picture, kWhiteIndex), 81 - 25);
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      // The larger of the two axis distances makes the rings square: (3, 3) is in ring 1 although
      // it touches the center only diagonally.
      const int ring = std::max(std::abs(x - 4), std::abs(y - 4));
      const uint8_t expected = ring == 0   ? kBlackIndex
                               : ring == 1 ? kRedIndex
                               : ring == 2 ? kBlueIndex
                                           : kWhiteIndex;
      EXPECT_EQ(picture.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(GrowBorder, OuterBorderAloneGrowsFromTheText) {
  IndexedPicture picture(5, 5, kWhiteIndex);
  picture.Set(2, 2, kBlackIndex);
  // Without an inner border the text color itself is the seed, so blue lies directly against the
  // glyph.
  GrowBorder(picture, kBlackIndex, kBlueIndex, kWhiteIndex, 1);
  EXPECT_EQ(Count(picture, kBlueIndex), 8);
  EXPECT_EQ(Count(picture, kRedIndex), 0);
  EXPECT_EQ(Count(picture, kBlackIndex), 1);
}

TEST(GrowBorder, SkipsNeighboursOutsideThePicture) {
  IndexedPicture picture(5, 5, kWhiteIndex);
  picture.Set(0, 2, kBlackIndex);
  GrowBorder(picture, kBlackIndex, kRedIndex, kWhiteIndex, 1);
  // The text pixel is on the left edge, so three of its eight neighbours would be in column -1 and
  // five remain.
  EXPECT_EQ(Count(picture, kRedIndex), 5);
  for (const auto& [x, y] : {std::pair{0, 1}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}) {
    EXPECT_EQ(picture.At(x, y), kRedIndex) << x << "," << y;
  }
  // A corner pixel with a radius larger than the picture.
  IndexedPicture corner(3, 2, kWhiteIndex);
  corner.Set(0, 0, kBlackIndex);
  GrowBorder(corner, kBlackIndex, kRedIndex, kWhiteIndex, 4);
  // All 6 pixels of the 3 by 2 picture are within reach of the corner, and the text pixel keeps
  // its color, which leaves 5.
  EXPECT_EQ(Count(corner, kRedIndex), 5);
}

TEST(GrowBorder, RadiusZeroPaintsNothing) {
  IndexedPicture picture(3, 3, kWhiteIndex);
  picture.Set(1, 1, kBlackIndex);
  GrowBorder(picture, kBlackIndex, kRedIndex, kWhiteIndex, 0);
  // A negative radius counts as no border, just like zero.
  GrowBorder(picture, kBlackIndex, kRedIndex, kWhiteIndex, -2);
  EXPECT_EQ(Count(picture, kWhiteIndex), 8);
}

TEST(GrowBorder, NeverPaintsOverTextOrInnerBorder) {
  // Two glyph pixels closer than the radius share the border between them.
  IndexedPicture picture(9, 1, kWhiteIndex);
  picture.Set(3, 0, kBlackIndex);
  picture.Set(5, 0, kBlackIndex);
  // This red pixel was there before the pass. The pass seeds from black alone, so column 8 does
  // not spread, and the black pixel in column 5 reaches columns 6 and 7.
  picture.Set(8, 0, kRedIndex);
  GrowBorder(picture, kBlackIndex, kRedIndex, kWhiteIndex, 2);
  const uint8_t expected[] = {kWhiteIndex, kRedIndex, kRedIndex, kBlackIndex, kRedIndex,
                              kBlackIndex, kRedIndex, kRedIndex, kRedIndex};
  for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(picture.At(x, 0), expected[x]) << x;
  // Red now seeds the pass from columns 1, 2, 4, 6, 7 and 8. Column 0 is the one background pixel
  // left, so it alone turns blue.
  GrowBorder(picture, kRedIndex, kBlueIndex, kWhiteIndex, 1);
  EXPECT_EQ(picture.At(0, 0), kBlueIndex);
  EXPECT_EQ(Count(picture, kBlackIndex), 2);
  EXPECT_EQ(Count(picture, kRedIndex), 6);
}

TEST(PointsToPixels, CountsNinetySixDotsPerInch) {
  // Pixels are points * 96 / 72, rounded to the nearest: 24 gives 32, 10 gives 13.33 and so 13, 11
  // gives 14.67 and so 15.
  EXPECT_EQ(PointsToPixels(24), 32);
  EXPECT_EQ(PointsToPixels(12), 16);
  EXPECT_EQ(PointsToPixels(10), 13);
  EXPECT_EQ(PointsToPixels(11), 15);
  EXPECT_EQ(PointsToPixels(0), 0);
  // The scaled value would not fit in 32 bits, so the result stops at the largest int32_t instead
  // of wrapping.
  EXPECT_EQ(PointsToPixels(INT32_MAX), INT32_MAX);
  EXPECT_EQ(SubtitleQFont("黑体", 24, {}).pixelSize(), 32);
}

TEST(SubtitleQFont, DrawsWindowsChineseFacesWithTheInstalledChineseFace) {
  for (const char* face : {"黑体", "宋体", "SimHei", "SimSun"}) {
    // QFontInfo reports the family that Qt matched, not the one that was asked for, so this sees
    // the substitution at work.
    EXPECT_EQ(QFontInfo(SubtitleQFont(face, 24, {})).family(), "WenQuanYi Zen Hei") << face;
  }
}

// A text-area picture as the Scenarist writer makes it: key colors, 24-point default face.
SubtitlePictureSpec TextAreaInfo(std::string text, int32_t width, int32_t height) {
  // Fields not set here keep the defaults of the struct, among them position, style and borders.
  // Tests that depend on one of those set it themselves or count on the default.
  SubtitlePictureSpec info;
  info.width = width;
  info.height = height;
  info.font_name = "黑体";
  info.font_size = 24;
  info.text = std::move(text);
  return info;
}

// Measured at run time, so the expected bands follow the height of whichever font gets picked.
int TextHeight(const SubtitlePictureSpec& info) {
  return QFontMetrics(SubtitleQFont(info.font_name, info.font_size, info.font_style)).height();
}

// The limits start inverted, so the first matching pixel sets all four. If nothing matches, top
// stays INT32_MAX and bottom stays -1.
struct Extent {
  int top = INT32_MAX, bottom = -1, left = INT32_MAX, right = -1;  // inclusive
};

// Where pixels of the given colors lie within rows [first_row, end_row).
Extent ExtentOf(const IndexedPicture& picture, const std::set<uint8_t>& colors, int first_row,
                int end_row) {
  Extent extent;
  // The rows are not checked against the picture height, so callers must keep end_row within it.
  for (int y = first_row; y < end_row; ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (!colors.count(picture.At(x, y))) continue;
      extent.top = std::min(extent.top, y);
      extent.bottom = std::max(extent.bottom, y);
      extent.left = std::min(extent.left, x);
      extent.right = std::max(extent.right, x);
    }
  }
  return extent;
}

TEST(DrawSubBitmap, PutsEachLineInItsBandWithBordersAroundTheGlyphs) {
  SubtitlePictureSpec info = TextAreaInfo("12:34:56\r\n2003.06.15", 200, 0);
  info.inner_border_size = 1;
  info.outer_border_size = 2;
  const int b = 3;
  const int th = TextHeight(info);
  // A line takes the text height, the full border above and below, and 4 more rows. A text height
  // of 30 would give 30 + 6 + 4 = 40.
  const int band = th + 2 * b + 4;
  info.height = 2 * band;
  const IndexedPicture picture = DrawSubBitmap(info);

  const auto counts = CountColors(picture);
  // Comparing whole sets fails on a missing color as well as on a stray fifth one.
  EXPECT_EQ(std::set<uint8_t>({kBlackIndex, kRedIndex, kBlueIndex, kWhiteIndex}), [&] {
    std::set<uint8_t> present;
    for (const auto& [color, n] : counts) present.insert(color);
    return present;
  }());
  for (int line = 0; line < 2; ++line) {
    const int band_top = line * band;
    const Extent glyphs = ExtentOf(picture, {kBlackIndex}, band_top, band_top + band);
    // The text cell starts b rows into the band, b + 2 columns from the left edge.
    EXPECT_GE(glyphs.top, band_top + b) << line;
    // The bottom is inclusive while the end of the text cell is exclusive, hence the strict
    // comparison.
    EXPECT_LT(glyphs.bottom, band_top + b + th) << line;
    EXPECT_GE(glyphs.left, b + 2) << line;
    // The halo reaches exactly b pixels beyond the glyphs, and 4 rows stay free below.
    const Extent halo = ExtentOf(picture, {kRedIndex, kBlueIndex}, band_top, band_top + band);
    EXPECT_EQ(halo.top, glyphs.top - b) << line;
    EXPECT_EQ(halo.bottom, glyphs.bottom + b) << line;
    EXPECT_EQ(halo.left, glyphs.left - b) << line;
    EXPECT_EQ(halo.right, glyphs.right + b) << line;
    // With a band of 40 rows the halo may end at row 35 of the band, which leaves rows 36 to 39
    // free.
    EXPECT_LE(halo.bottom, band_top + band - 5) << line;
  }
}

TEST(DrawSubBitmap, EveryGlyphPixelIsExactlyTheFontColor) {
  SubtitlePictureSpec info = TextAreaInfo("AMgy 0:59 星期日", 360, 60);
  info.draw_inner_border = info.draw_outer_border = false;
  for (const FontStyle style : {FontStyle{}, FontStyle{true, true, true, true}}) {
    info.font_style = style;
    const auto counts = CountColors(DrawSubBitmap(info));
    // With the borders off, text and background are the two colors allowed. A smoothed glyph edge
    // that landed on another index would add a third entry.
    ASSERT_EQ(counts.size(), 2u) << style.bold;
    EXPECT_GT(counts.at(kBlackIndex), 200) << style.bold;
  }
}

TEST(DrawSubBitmap, FullScreenPlacesTheTextAtLeftAndTop) {
  SubtitlePictureSpec info = TextAreaInfo("00:00:00\r\n0000.00.00", 720, 576);
  info.left = 110;
  info.top = 410;
  // The width of both borders together, which this test leaves at their defaults.
  const int b = 2;
  const int band = TextHeight(info) + 2 * b + 4;
  const IndexedPicture picture = DrawSubBitmap(info);
  // The search is split at the row where the text cell of the second line begins, so each extent
  // holds the ink of its own line.
  const Extent first = ExtentOf(picture, {kBlackIndex}, 0, 410 + b + band);
  const Extent second = ExtentOf(picture, {kBlackIndex}, 410 + b + band, 576);
  EXPECT_GE(first.top, 410 + b);
  EXPECT_GE(first.left, 110 + b + 2);
  EXPECT_GE(second.top, 410 + b + band);
  EXPECT_GE(second.left, 110 + b + 2);
  EXPECT_EQ(ExtentOf(picture, {kRedIndex, kBlueIndex}, 0, 576).top, first.top - b);
}

TEST(DrawSubBitmap, ClipsTextAtThePictureEdges) {
  SubtitlePictureSpec info = TextAreaInfo("0000.00.00\r\n0000.00.00\r\n0000.00.00", 30, 20);
  info.left = -5;
  info.top = -12;  // the lower part of the first line shows in the top rows
  info.draw_inner_border = info.draw_outer_border = false;
  const IndexedPicture picture = DrawSubBitmap(info);
  EXPECT_EQ(picture.Width(), 30);
  EXPECT_EQ(picture.Height(), 20);
  // Ink in the first row and first column shows that a glyph crossing an edge is cut there and its
  // visible part still drawn.
  EXPECT_EQ(ExtentOf(picture, {kBlackIndex}, 0, 20).top, 0);
  EXPECT_EQ(ExtentOf(picture, {kBlackIndex}, 0, 20).left, 0);
}

TEST(DrawSubBitmap, HonoursBoldItalicUnderlineAndStrikeOut) {
  SubtitlePictureSpec info = TextAreaInfo("0000 Mg", 200, 60);
  info.draw_inner_border = info.draw_outer_border = false;
  const IndexedPicture regular = DrawSubBitmap(info);
  const int regular_ink = Count(regular, kBlackIndex);
  const auto longest_black_run = [](const IndexedPicture& picture) {
    int longest = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      // The run restarts with each row, so ink at the end of one row does not join ink at the
      // start of the next.
      for (int x = 0, run = 0; x < picture.Width(); ++x) {
        run = picture.At(x, y) == kBlackIndex ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    return longest;
  };
  const int advance = QFontMetrics(SubtitleQFont("黑体", 24, {})).horizontalAdvance("0000 Mg");

  // Each assignment replaces the whole style, so one attribute at a time differs from the regular
  // picture.
  info.font_style = {.bold = true};
  EXPECT_GT(Count(DrawSubBitmap(info), kBlackIndex), regular_ink);
  info.font_style = {.italic = true};
  const IndexedPicture italic = DrawSubBitmap(info);
  // Reads all 60 rows through the pointer to the first, which relies on the rows lying one after
  // another without padding.
  EXPECT_NE(std::vector<uint8_t>(italic.Row(0), italic.Row(0) + 200 * 60),
            std::vector<uint8_t>(regular.Row(0), regular.Row(0) + 200 * 60));
  // Underline and strike-out are lines across the whole text.
  EXPECT_LT(longest_black_run(regular), advance / 2);
  info.font_style = {.underline = true};
  // The line may fall up to 2 pixels short of the text advance. The regular picture stays below
  // half of it, so a long run can only come from the added line.
  EXPECT_GE(longest_black_run(DrawSubBitmap(info)), advance - 2);
  info.font_style = {.strike_out = true};
  EXPECT_GE(longest_black_run(DrawSubBitmap(info)), advance - 2);
}

// The glyphs of single characters, cut out of their pictures.
std::vector<uint8_t> GlyphMask(const std::string& face, const std::string& character) {
  // The same picture size for every character keeps the masks comparable byte by byte.
  SubtitlePictureSpec info = TextAreaInfo(character, 48, 48);
  info.font_name = face;
  info.draw_inner_border = info.draw_outer_border = false;
  const IndexedPicture picture = DrawSubBitmap(info);
  return std::vector<uint8_t>(picture.Row(0), picture.Row(0) + 48 * 48);
}

TEST(DrawSubBitmap, DrawsChineseAsGlyphsAlsoFromFacesWithoutThem) {
  // Missing glyphs would all be the same empty box; real ones differ from each other.
  for (const std::string face : {"黑体", "宋体", "DejaVu Sans", "Verdana"}) {
    std::set<std::vector<uint8_t>> masks;
    for (const std::string character : {"日", "一", "二", "三", "星", "期", "六"}) {
      const std::vector<uint8_t> mask = GlyphMask(face, character);
      // A blank mask would still differ from the other six and pass the count below, so ink is
      // checked separately.
      EXPECT_NE(std::count(mask.begin(), mask.end(), kBlackIndex), 0) << face << character;
      masks.insert(mask);
    }
    // Equal masks collapse in the set, so 7 entries mean that no two of the characters look alike.
    EXPECT_EQ(masks.size(), 7u) << face;
  }
}

TEST(DrawSubBitmap, PictureOfNoRowsBecomesOneBackgroundRow) {
  SubtitlePictureSpec info = TextAreaInfo("", 8, 0);
  const IndexedPicture picture = DrawSubBitmap(info);
  EXPECT_EQ(picture.Width(), 8);
  EXPECT_EQ(picture.Height(), 1);
  EXPECT_EQ(Count(picture, kWhiteIndex), 8);
  info.width = -3;
  info.height = -1;
  // Both negative sizes are raised to 1, which gives a single background pixel.
  EXPECT_EQ(Count(DrawSubBitmap(info), kWhiteIndex), 1);
}

TEST(RenderSubBitmap, SavesTheDrawnPictureAsBmp) {
  TempDir dir;
  SubtitlePictureSpec info = TextAreaInfo("12:00:00", 150, 50);
  info.file_name = dir.File("a.bmp");
  testing::WriteFileBytes(info.file_name, "an older file of the same name, replaced");
  RenderSubBitmap(info);
  const std::string bytes = ReadFileBytes(info.file_name);
  // fromRawData does not copy, so bytes has to stay alive until the image is decoded.
  const QImage image = QImage::fromData(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
  ASSERT_EQ(image.size(), QSize(150, 50));
  const IndexedPicture drawn = DrawSubBitmap(info);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 150; ++x) {
      // The picture holds palette indices and the decoded file holds colors, so each index goes
      // through the color table before the comparison.
      const Rgb color = kStandardColorTable[drawn.At(x, y)];
      ASSERT_EQ(image.pixelColor(x, y), QColor(color.red, color.green, color.blue));
    }
  }
}

TEST(RenderSubBitmap, PicturesOfDifferentSizesFollowingEachOther) {
  TempDir dir;
  // All four pictures go to the same file name, so a small one follows a larger one there.
  for (const auto& [width, height] : {std::pair{720, 576}, {40, 30}, {0, 5}, {41, 31}}) {
    SubtitlePictureSpec info = TextAreaInfo("12", width, height);
    info.file_name = dir.File("p.bmp");
    RenderSubBitmap(info);
    const std::string bytes = ReadFileBytes(info.file_name);
    const QImage image = QImage::fromData(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
    EXPECT_EQ(image.size(), QSize(std::max(width, 1), height)) << width;
    // The exact size shows that no tail of the 720 by 576 file is left behind the 40 by 30 one. A
    // width of 0 is stored as 1.
    EXPECT_EQ(bytes.size(), *Bmp4FileSize(std::max(width, 1), height)) << width;
  }
}

TEST(RenderSubBitmap, NamesTheFileItCannotCreate) {
  TempDir dir;
  SubtitlePictureSpec info = TextAreaInfo("12:00:00", 150, 50);
  // The folder "missing" does not exist, and saving is expected to fail rather than create it.
  info.file_name = dir.File("missing/a.bmp");
  EXPECT_THAT([&] { RenderSubBitmap(info); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + info.file_name)));
  // Too large for a BMP file: refused before anything is drawn.
  info.width = info.height = 100000;
  info.file_name = dir.File("huge.bmp");
  EXPECT_THAT([&] { RenderSubBitmap(info); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + info.file_name)));
  // The folder itself is writable, so the absence of the file shows that the size was refused
  // before the file was opened.
  EXPECT_FALSE(std::filesystem::exists(info.file_name));
}

}  // namespace
}  // namespace tembrix
