// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/spumux_picture.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/scenarist/palette_colors.h"
#include "pictures/scenarist_picture.h"

namespace tembrix {
namespace {

// One deflate stream per thread, reset for every picture: setting one up costs far more
// than compressing a subtitle picture.
class Deflater {
 public:
  Deflater() {
    // Run-length matching suits pictures of a few colors in long runs, and is fast.
    if (deflateInit2(&stream_, 6, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Appends the zlib stream of `data` to `out`.
  void Compress(std::string_view data, std::string& out) {
    deflateReset(&stream_);
    const size_t start = out.size();
    out.resize(start + deflateBound(&stream_, static_cast<uLong>(data.size())));
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_.avail_in = static_cast<uInt>(data.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    stream_.avail_out = static_cast<uInt>(out.size() - start);
    // The output holds the bound: the stream always ends.
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
      throw Error(Message(MessageId::kCannotCompressPicture));
    out.resize(out.size() - stream_.avail_out);
  }

 private:
  z_stream stream_{};
};

void AppendBigEndian(std::string& out, uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

// Fills in the length of the chunk whose type starts at out[type_at] and whose data runs
// to the end of `out`, and appends its CRC (of the type and the data).
void FinishChunk(std::string& out, size_t type_at) {
  const uint32_t length = static_cast<uint32_t>(out.size() - type_at - 4);
  for (size_t i = 0; i < 4; ++i) out[type_at - 4 + i] = static_cast<char>(length >> (24 - 8 * i));
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + type_at),
                          static_cast<uInt>(out.size() - type_at));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// Starts a chunk: a length to be filled in and the type. Returns where the type is.
size_t StartChunk(std::string& out, const char (&type)[5]) {
  out.append(4, '\0');
  const size_t type_at = out.size();
  out.append(type, 4);
  return type_at;
}

}  // namespace

QRgb SpumuxColor(int index, int contrast) {
  const auto& rgb = kPaletteColors[static_cast<size_t>(
      std::clamp(index, 0, static_cast<int>(kPaletteColors.size()) - 1))];
  const int alpha = std::clamp(contrast, 0, 15) * 17;
  if (alpha == 0) return qRgba(0, 0, 0, 0);
  return qRgba(rgb.red, rgb.green, rgb.blue, alpha);
}

std::string EncodeIndexedPng(const IndexedPicture& picture, const std::array<QRgb, 16>& colors) {
  // Rows, each after its filter byte 0 (none).
  thread_local std::string rows;
  const size_t width = static_cast<size_t>(picture.Width());
  rows.resize((width + 1) * static_cast<size_t>(picture.Height()));
  for (int32_t y = 0; y < picture.Height(); ++y) {
    char* row = rows.data() + (width + 1) * static_cast<size_t>(y);
    row[0] = 0;
    std::copy_n(picture.Row(y), width, row + 1);
  }

  std::string out("\x89PNG\r\n\x1A\n", 8);
  size_t chunk = StartChunk(out, "IHDR");
  AppendBigEndian(out, static_cast<uint32_t>(picture.Width()));
  AppendBigEndian(out, static_cast<uint32_t>(picture.Height()));
  out += '\x08';        // 8 bits a pixel
  out += '\x03';        // color type: palette
  out.append(3, '\0');  // deflate, adaptive filters, no interlace
  FinishChunk(out, chunk);

  chunk = StartChunk(out, "PLTE");
  for (const QRgb color : colors) {
    out += static_cast<char>(qRed(color));
    out += static_cast<char>(qGreen(color));
    out += static_cast<char>(qBlue(color));
  }
  FinishChunk(out, chunk);

  chunk = StartChunk(out, "tRNS");
  for (const QRgb color : colors) out += static_cast<char>(qAlpha(color));
  FinishChunk(out, chunk);

  thread_local Deflater deflater;
  chunk = StartChunk(out, "IDAT");
  deflater.Compress(rows, out);
  FinishChunk(out, chunk);

  chunk = StartChunk(out, "IEND");
  FinishChunk(out, chunk);
  return out;
}

void RenderSpumuxPicture(const std::string& text, const std::string& file_name, int32_t width,
                         int32_t height, const ScenaristSettings& settings) {
  // A run draws thousands of pictures of one size: the picture keeps its memory from
  // one to the next.
  thread_local IndexedPicture picture;
  DrawSubBitmap(ScenaristBitmapInfo(text, file_name, width, height, settings), picture);

  // The picture's pixels are entries of the standard table; the entries of the four key
  // colors become the settings' colors, every other one stays transparent.
  std::array<QRgb, 16> colors;
  colors.fill(qRgba(0, 0, 0, 0));
  colors[ColorTableIndex(kWhite)] =
      SpumuxColor(settings.background_color, settings.background_contrast);
  colors[ColorTableIndex(kBlack)] = SpumuxColor(settings.font_color, settings.font_contrast);
  colors[ColorTableIndex(kRed)] =
      SpumuxColor(settings.inner_border_color, settings.inner_border_contrast);
  colors[ColorTableIndex(kBlue)] =
      SpumuxColor(settings.outer_border_color, settings.outer_border_contrast);

  const std::string bytes = EncodeIndexedPng(picture, colors);
  OutputFile file(file_name, OutputFile::Buffering::kNone);
  file.Write(bytes);
  file.Close();
}

}  // namespace tembrix
