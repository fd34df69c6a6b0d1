// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scenarist/bmp_file.h"

#include <cassert>

namespace tembrix {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr uint32_t kColorTableSize = 16 * 4;
// 14 + 40 + 64 = 118: the rows start right after the color table.
constexpr uint32_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize + kColorTableSize;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 dpi

// Rounds the bits of a row up to whole 32-bit words: width 9 has 36 bits, which take 2 words, so 8
// bytes. Width 0 gives 0.
uint64_t RowBytes(int32_t width) { return (static_cast<uint64_t>(width) * 4 + 31) / 32 * 4; }

// Writes the low byte first and moves the caller's pointer on, so the order of the calls is the
// layout of the file.
void PutU16(char*& out, uint16_t value) {
  *out++ = static_cast<char>(value & 0xFF);
  *out++ = static_cast<char>(value >> 8);
}

void PutU32(char*& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::optional<uint32_t> Bmp4FileSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return std::nullopt;
  // Worked out in 64 bits, where the product of two 31-bit sizes cannot wrap, so the limit test
  // below sees the true size.
  const uint64_t size = kPixelDataOffset + RowBytes(width) * static_cast<uint64_t>(height);
  if (size > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(size);
}

std::string EncodeBmp4(const IndexedPicture& picture) {
  std::string bytes;
  EncodeBmp4(picture, bytes);
  return bytes;
}

void EncodeBmp4(const IndexedPicture& picture, std::string& bytes) {
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const std::optional<uint32_t> file_size = Bmp4FileSize(width, height);
  assert(file_size);
  const size_t row_bytes = static_cast<size_t>(RowBytes(width));

  // Sets the size and clears old contents in one step; the row padding is never written later and
  // relies on these zeros.
  bytes.assign(*file_size, '\0');
  char* out = bytes.data();
  // BITMAPFILEHEADER
  *out++ = 'B';
  *out++ = 'M';
  PutU32(out, *file_size);
  PutU16(out, 0);  // reserved
  PutU16(out, 0);  // reserved
  PutU32(out, kPixelDataOffset);
  // BITMAPINFOHEADER; a positive height means the rows are stored bottom-up.
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);  // planes
  PutU16(out, 4);  // bits per pixel
  PutU32(out, 0);  // BI_RGB, uncompressed
  PutU32(out, static_cast<uint32_t>(row_bytes * static_cast<size_t>(height)));
  PutU32(out, kPixelsPerMetre);
  PutU32(out, kPixelsPerMetre);
  PutU32(out, 16);  // colors used
  PutU32(out, 0);   // all colors important
  // Color table: blue, green, red, reserved.
  for (const Rgb& entry : kStandardColorTable) {
    *out++ = static_cast<char>(entry.blue);
    *out++ = static_cast<char>(entry.green);
    *out++ = static_cast<char>(entry.red);
    *out++ = 0;
  }
  // Pixel rows, the bottom row first; padding bytes stay zero.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* row = picture.Row(y);
    char* dest = out;
    int32_t x = 0;
    // Takes whole pairs only: width 5 packs pixels 0-1 and 2-3 here and leaves pixel 4 to the line
    // below.
    for (; x + 1 < width; x += 2) {
      *dest++ = static_cast<char>(((row[x] & 0x0F) << 4) | (row[x + 1] & 0x0F));
    }
    // The last pixel of an odd width goes in the high half; the low half stays zero.
    if (x < width) *dest = static_cast<char>((row[x] & 0x0F) << 4);
    // Advances by the padded row size, not by the bytes written, so the next row starts on a
    // 4-byte boundary.
    out += row_bytes;
  }
}

}  // namespace tembrix
