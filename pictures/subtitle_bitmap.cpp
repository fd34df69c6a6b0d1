#include "pictures/subtitle_bitmap.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/bmp_file.h"
#include "core/date_time_list.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "pictures/gui_fonts.h"

namespace tembrix {
namespace {

// The text is drawn as a mask: ink on paper in an 8-bit grey scratch surface, then
// copied into the picture in the font and background colours.
constexpr uint8_t kInk = 0;
constexpr uint8_t kPaper = 255;

int32_t BorderSum(const TSubBitmapInfo& info) {
  return (info.DrawInnerBorder ? info.InnerBorderSize : 0) +
         (info.DrawOuterBorder ? info.OuterBorderSize : 0);
}

void DrawTextLines(const TSubBitmapInfo& info, IndexedPicture& picture) {
  const std::vector<std::string> lines = SplitLines(info.Text);
  if (lines.empty()) return;
  const QFont font = SubtitleQFont(info.FontName, info.FontSize, info.FontStyle);
  const QFontMetrics metrics(font);
  const int64_t b = BorderSum(info);
  const int64_t text_height = metrics.height();
  const int64_t line_height = text_height + 2 * b + 4;
  const int64_t x = int64_t{info.Left} + b + 2;

  QImage mask(picture.Width(), picture.Height(), QImage::Format_Grayscale8);
  if (mask.isNull()) throw CannotCreateFile(info.FileName);  // no memory for it
  mask.fill(kPaper);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(kInk, kInk, kInk));
    for (size_t i = 0; i < lines.size(); ++i) {
      const int64_t y = int64_t{info.Top} + b + static_cast<int64_t>(i) * line_height;
      // Lines wholly above or below the picture are clipped away; skipping them also
      // keeps far-off positions out of Qt's int coordinates.
      if (y + text_height <= 0 || y >= picture.Height()) continue;
      if (x >= picture.Width() || x < std::numeric_limits<int>::min() / 2) continue;
      // drawText places the baseline; the text cell's top is one ascent above it.
      painter.drawText(QPoint(static_cast<int>(x), static_cast<int>(y + metrics.ascent())),
                       QString::fromStdString(lines[i]));
    }
  }

  const uint8_t font_index = ColourTableIndex(info.FontColor);
  for (int32_t row = 0; row < picture.Height(); ++row) {
    const uchar* source = mask.constScanLine(row);
    uint8_t* target = picture.Row(row);
    for (int32_t column = 0; column < picture.Width(); ++column) {
      if (source[column] < 128) target[column] = font_index;
    }
  }
}

}  // namespace

void GrowBorder(IndexedPicture& picture, uint8_t from, uint8_t to, uint8_t over,
                int32_t radius) {
  if (radius <= 0) return;  // the square holds only the source pixel itself
  const int32_t width = picture.Width();
  const int32_t height = picture.Height();
  const int64_t r = radius;
  // `to` differs from `from` and `over` in every use, so a pixel painted here never
  // becomes a source in the same pass and the scan order does not matter: rows outer.
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = picture.Row(y);
    const int32_t top = static_cast<int32_t>(std::max<int64_t>(0, y - r));
    const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(height - 1, y + r));
    for (int32_t x = 0; x < width; ++x) {
      if (row[x] != from) continue;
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

IndexedPicture DrawSubBitmap(const TSubBitmapInfo& info) {
  const uint8_t back = ColourTableIndex(info.BackColor);
  if (info.Width <= 0 || info.Height <= 0) {
    return IndexedPicture(std::max(info.Width, 1), std::max(info.Height, 1), back);
  }
  if (!Bmp4FileSize(info.Width, info.Height)) throw CannotCreateFile(info.FileName);
  IndexedPicture picture(info.Width, info.Height, back);
  DrawTextLines(info, picture);

  const uint8_t font = ColourTableIndex(info.FontColor);
  const uint8_t inner = ColourTableIndex(info.InnerBorderColor);
  const uint8_t outer = ColourTableIndex(info.OuterBorderColor);
  if (info.DrawInnerBorder) GrowBorder(picture, font, inner, back, info.InnerBorderSize);
  if (info.DrawOuterBorder) {
    GrowBorder(picture, info.DrawInnerBorder ? inner : font, outer, back, info.OuterBorderSize);
  }
  return picture;
}

void RenderSubBitmap(const TSubBitmapInfo& info) {
  const std::string bytes = EncodeBmp4(DrawSubBitmap(info));
  OutputFile file(info.FileName, OutputFile::Buffering::kNone);
  file.Write(bytes);
  file.Close();
}

}  // namespace tembrix
