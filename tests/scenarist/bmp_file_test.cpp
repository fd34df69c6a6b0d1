// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scenarist/bmp_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>

namespace tembrix {
namespace {

uint32_t U32At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

uint16_t U16At(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                               static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

// A 5 x 3 picture: every pixel a different table index, so that order mistakes show.
IndexedPicture FiveByThree() {
  IndexedPicture picture(5, 3, 0);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) picture.Set(x, y, static_cast<uint8_t>((y * 5 + x) % 16));
  }
  return picture;
}

TEST(EncodeBmp4, WritesStandardHeaderFields) {
  const std::string bytes = EncodeBmp4(FiveByThree());
  // 14 + 40 + 64 header bytes, then 3 rows of 4 bytes (5 pixels in 3 bytes, 1 of padding).
  ASSERT_EQ(bytes.size(), 130u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(U32At(bytes, 2), 130u);    // file size
  EXPECT_EQ(U32At(bytes, 6), 0u);      // reserved
  EXPECT_EQ(U32At(bytes, 10), 118u);   // offset of the pixels
  EXPECT_EQ(U32At(bytes, 14), 40u);    // BITMAPINFOHEADER
  EXPECT_EQ(U32At(bytes, 18), 5u);     // width
  EXPECT_EQ(U32At(bytes, 22), 3u);     // height, positive: bottom-up
  EXPECT_EQ(U16At(bytes, 26), 1u);     // planes
  EXPECT_EQ(U16At(bytes, 28), 4u);     // bits per pixel
  EXPECT_EQ(U32At(bytes, 30), 0u);     // BI_RGB
  EXPECT_EQ(U32At(bytes, 34), 12u);    // image size
  EXPECT_EQ(U32At(bytes, 38), 3780u);  // 96 dpi
  EXPECT_EQ(U32At(bytes, 42), 3780u);
  EXPECT_EQ(U32At(bytes, 46), 16u);  // colors used
  EXPECT_EQ(U32At(bytes, 50), 0u);   // colors important: all
}

TEST(EncodeBmp4, ColorTableHoldsTheKeyColorsExactly) {
  const std::string bytes = EncodeBmp4(FiveByThree());
  const auto entry = [&bytes](int index) { return bytes.substr(54 + 4 * index, 4); };
  // Blue, green, red, reserved.
  EXPECT_EQ(entry(0), std::string("\x00\x00\x00\x00", 4));   // black
  EXPECT_EQ(entry(9), std::string("\x00\x00\xFF\x00", 4));   // red
  EXPECT_EQ(entry(12), std::string("\xFF\x00\x00\x00", 4));  // blue
  EXPECT_EQ(entry(15), std::string("\xFF\xFF\xFF\x00", 4));  // white
  EXPECT_EQ(entry(7), std::string("\xC0\xC0\xC0\x00", 4));   // silver
  EXPECT_EQ(entry(8), std::string("\x80\x80\x80\x00", 4));   // grey
  EXPECT_EQ(ColorTableIndex(kBlack), 0);
  EXPECT_EQ(ColorTableIndex(kRed), 9);
  EXPECT_EQ(ColorTableIndex(kBlue), 12);
  EXPECT_EQ(ColorTableIndex(kWhite), 15);
  EXPECT_EQ(ColorTableIndex(Rgb{250, 5, 0}), 9);  // the nearest entry
}

TEST(EncodeBmp4, StoresRowsBottomUpTwoPixelsABytePaddedToFourBytes) {
  const std::string bytes = EncodeBmp4(FiveByThree());
  // Bottom row (y = 2): indexes 10 11 12 13 14; top row (y = 0): 0 1 2 3 4.
  EXPECT_EQ(bytes.substr(118, 4), std::string("\xAB\xCD\xE0\x00", 4));
  EXPECT_EQ(bytes.substr(122, 4), std::string("\x56\x78\x90\x00", 4));
  EXPECT_EQ(bytes.substr(126, 4), std::string("\x01\x23\x40\x00", 4));
}

TEST(EncodeBmp4, RowsOfEightPixelsNeedNoPadding) {
  IndexedPicture picture(8, 1, 15);
  picture.Set(7, 0, 0);
  const std::string bytes = EncodeBmp4(picture);
  ASSERT_EQ(bytes.size(), 122u);
  EXPECT_EQ(bytes.substr(118), std::string("\xFF\xFF\xFF\xF0", 4));
}

TEST(EncodeBmp4, ReadsBackInQtsBmpReader) {
  IndexedPicture picture(37, 11, 15);  // odd width: a half-filled last byte and padding
  picture.Set(0, 0, 0);
  picture.Set(36, 0, 9);
  picture.Set(0, 10, 12);
  picture.Set(36, 10, 0);
  picture.Set(18, 5, 9);
  const std::string bytes = EncodeBmp4(picture);
  const QImage image = QImage::fromData(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), 37);
  ASSERT_EQ(image.height(), 11);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 37; ++x) {
      const Rgb expected = kStandardColorTable[picture.At(x, y)];
      const QColor actual = image.pixelColor(x, y);
      ASSERT_EQ(actual, QColor(expected.red, expected.green, expected.blue)) << x << "," << y;
    }
  }
}

TEST(Bmp4FileSize, RefusesPicturesBeyondTheFormatsSizeFields) {
  EXPECT_EQ(Bmp4FileSize(5, 3), 130u);
  EXPECT_EQ(Bmp4FileSize(0, 0), 118u);
  EXPECT_FALSE(Bmp4FileSize(100000, 100000));
  EXPECT_FALSE(Bmp4FileSize(-1, 5));
}

}  // namespace
}  // namespace tembrix
