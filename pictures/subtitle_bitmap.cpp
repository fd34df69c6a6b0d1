// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/subtitle_bitmap.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/text_support.h"
#include "core/scenarist/bmp_file.h"
#include "core/scenarist/scenarist_script.h"
#include "pictures/gui_fonts.h"

namespace tembrix {
namespace {

// The text is drawn as a mask: ink on paper in an 8-bit grey scratch surface, then
// copied into the picture in the font and background colors.
constexpr uint8_t kInk = 0;
constexpr uint8_t kPaper = 255;

void DrawTextLines(const SubtitlePictureSpec& info, IndexedPicture& picture) {
  const std::vector<std::string> lines = SplitLines(info.text);
  if (lines.empty()) return;
  const QFont font = SubtitleQFont(info.font_name, info.font_size, info.font_style);
  const QFontMetrics metrics(font);
  const int64_t b = BorderSum(info.draw_inner_border, info.inner_border_size,
                              info.draw_outer_border, info.outer_border_size);
  const int64_t text_height = metrics.height();
  const int64_t line_height = text_height + 2 * b + 4;
  const int64_t x = int64_t{info.left} + b + 2;
  const int64_t first_y = int64_t{info.top} + b;
  const int64_t last_y = first_y + static_cast<int64_t>(lines.size() - 1) * line_height;

  // Only the rows around the text cells are drawn through Qt: a full-screen picture is
  // mostly background. One text height of margin keeps glyphs that reach out of their
  // cell (a fallback face with taller glyphs).
  const int64_t mask_top = std::max<int64_t>(0, first_y - text_height);
  const int64_t mask_end = std::min<int64_t>(picture.Height(), last_y + 2 * text_height);
  if (mask_top >= mask_end || x >= picture.Width()) return;
  QImage mask(picture.Width(), static_cast<int>(mask_end - mask_top), QImage::Format_Grayscale8);
  if (mask.isNull()) throw CannotCreateFile(info.file_name);  // no memory for it
  mask.fill(kPaper);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(kInk, kInk, kInk));
    for (size_t i = 0; i < lines.size(); ++i) {
      const int64_t y = first_y + static_cast<int64_t>(i) * line_height - mask_top;
      // Lines wholly outside the drawn rows are clipped away; skipping them also keeps
      // far-off positions out of Qt's int coordinates.
      if (y + text_height <= 0 || y >= mask.height()) continue;
      if (x < std::numeric_limits<int>::min() / 2) continue;
      // drawText places the baseline; the text cell's top is one ascent above it.
      painter.drawText(QPoint(static_cast<int>(x), static_cast<int>(y + metrics.ascent())),
                       QString::fromStdString(lines[i]));
    }
  }

  const uint8_t font_index = ColorTableIndex(info.font_color);
  for (int row = 0; row < mask.height(); ++row) {
    const uchar* source = mask.constScanLine(row);
    uint8_t* target = picture.Row(static_cast<int32_t>(mask_top + row));
    for (int32_t column = 0; column < picture.Width(); ++column) {
      if (source[column] < 128) target[column] = font_index;
    }
  }
}

}  // namespace

void GrowBorder(IndexedPicture& picture, uint8_t from, uint8_t to, uint8_t over, int32_t radius) {
  if (radius <= 0) return;  // the square holds only the source pixel itself
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const int64_t r = radius;
  // `to` differs from `from` and `over` in every use, so a pixel painted here never
  // becomes a source in the same pass and the scan order does not matter: rows outer,
  // with memchr leaping over the background that fills most of a picture.
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = picture.Row(y);
    const uint8_t* const row_end = row + width;
    const int32_t top = static_cast<int32_t>(std::max<int64_t>(0, y - r));
    const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(height - 1, y + r));
    for (const uint8_t* source = row; (source = static_cast<const uint8_t*>(std::memchr(
                                           source, from, static_cast<size_t>(row_end - source))));
         ++source) {
      const int32_t x = static_cast<int32_t>(source - row);
      const int32_t left = static_cast<int32_t>(std::max<int64_t>(0, x - r));
      const int32_t right = static_cast<int32_t>(std::min<int64_t>(width - 1, x + r));
      for (int32_t ny = top; ny <= bottom; ++ny) {
        uint8_t* neighbours = picture.Row(ny);
        for (int32_t nx = left; nx <= right; ++nx) {
          if (neighbours[nx] == over) neighbours[nx] = to;
        }
      }
    }
  }
}

void DrawSubBitmap(const SubtitlePictureSpec& info, IndexedPicture& picture) {
  const uint8_t back = ColorTableIndex(info.back_color);
  if (info.width <= 0 || info.height <= 0) {
    picture.Reset(std::max(info.width, 1), std::max(info.height, 1), back);
    return;
  }
  if (!Bmp4FileSize(info.width, info.height)) throw CannotCreateFile(info.file_name);
  picture.Reset(info.width, info.height, back);
  DrawTextLines(info, picture);

  const uint8_t font = ColorTableIndex(info.font_color);
  const uint8_t inner = ColorTableIndex(info.inner_border_color);
  const uint8_t outer = ColorTableIndex(info.outer_border_color);
  if (info.draw_inner_border) GrowBorder(picture, font, inner, back, info.inner_border_size);
  if (info.draw_outer_border) {
    GrowBorder(picture, info.draw_inner_border ? inner : font, outer, back, info.outer_border_size);
  }
}

IndexedPicture DrawSubBitmap(const SubtitlePictureSpec& info) {
  IndexedPicture picture;
  DrawSubBitmap(info, picture);
  return picture;
}

void RenderSubBitmap(const SubtitlePictureSpec& info) {
  // A run draws thousands of pictures of one size: the picture and its file bytes keep
  // their memory from one picture to the next.
  thread_local IndexedPicture picture;
  thread_local std::string bytes;
  DrawSubBitmap(info, picture);
  EncodeBmp4(picture, bytes);
  OutputFile file(info.file_name, OutputFile::Buffering::kNone);
  file.Write(bytes);
  file.Close();
}

}  // namespace tembrix
