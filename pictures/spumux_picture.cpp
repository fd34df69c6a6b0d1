#include "pictures/spumux_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QVector>
#include <algorithm>
#include <cstring>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/scenarist/indexed_picture.h"
#include "pictures/scenarist_picture.h"

namespace tembrix {
namespace {

void DrawInto(const std::string& text, const std::string& file_name, int32_t width,
              int32_t height, const ScenaristSettings& settings, QImage& image) {
  // A run draws thousands of pictures of one size: the key-colour picture keeps its
  // memory from one picture to the next.
  thread_local IndexedPicture picture;
  DrawSubBitmap(ScenaristBitmapInfo(text, file_name, width, height, settings), picture);

  // The picture's pixels are entries of the standard table; the entries of the four key
  // colours become the settings' colours, every other one stays transparent.
  QVector<QRgb> table(static_cast<qsizetype>(kStandardColourTable.size()), qRgba(0, 0, 0, 0));
  table[ColourTableIndex(kWhite)] =
      SpumuxColour(settings.background_color, settings.background_contrast);
  table[ColourTableIndex(kBlack)] = SpumuxColour(settings.font_color, settings.font_contrast);
  table[ColourTableIndex(kRed)] =
      SpumuxColour(settings.inner_border_color, settings.inner_border_contrast);
  table[ColourTableIndex(kBlue)] =
      SpumuxColour(settings.outer_border_color, settings.outer_border_contrast);

  if (image.width() != picture.Width() || image.height() != picture.Height() ||
      image.format() != QImage::Format_Indexed8) {
    image = QImage(picture.Width(), picture.Height(), QImage::Format_Indexed8);
    if (image.isNull()) throw CannotCreateFile(file_name);  // no memory for it
  }
  image.setColorTable(table);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    std::memcpy(image.scanLine(y), picture.Row(y), static_cast<size_t>(picture.Width()));
  }
}

}  // namespace

QRgb SpumuxColour(int index, int contrast) {
  const auto& rgb = kSpumuxPaletteColours[static_cast<size_t>(
      std::clamp(index, 0, static_cast<int>(kSpumuxPaletteColours.size()) - 1))];
  const int alpha = std::clamp(contrast, 0, 15) * 17;
  if (alpha == 0) return qRgba(0, 0, 0, 0);
  return qRgba(rgb[0], rgb[1], rgb[2], alpha);
}

QImage DrawSpumuxPicture(const std::string& text, int32_t width, int32_t height,
                         const ScenaristSettings& settings) {
  QImage image;
  DrawInto(text, std::string(), width, height, settings, image);
  return image;
}

std::string EncodePng(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) throw Error("cannot encode a PNG picture");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void RenderSpumuxPicture(const std::string& text, const std::string& file_name, int32_t width,
                         int32_t height, const ScenaristSettings& settings) {
  thread_local QImage image;
  DrawInto(text, file_name, width, height, settings, image);
  const std::string bytes = EncodePng(image);
  OutputFile file(file_name, OutputFile::Buffering::kNone);
  file.Write(bytes);
  file.Close();
}

}  // namespace tembrix
