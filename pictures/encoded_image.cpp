// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/encoded_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tembrix {

// Lets a QImage borrow the caller's pixels without copying them, encodes through a QBuffer into
// `bytes`, then copies the result out.
EncodedImage EncodeRgbImage(const uint8_t* rgb, int32_t width, int32_t height, int32_t stride,
                            int quality) {
  const QImage image(rgb, width, height, stride, QImage::Format_RGB888);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EncodedImage encoded;
  if (image.save(&buffer, "JPEG", quality)) {
    encoded.mime_type = "image/jpeg";
  } else {
    // A failed JPEG save may leave partial output, so the array and the write position both
    // restart before the PNG.
    bytes.clear();
    buffer.seek(0);
    image.save(&buffer, "PNG");
    encoded.mime_type = "image/png";
  }
  encoded.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return encoded;
}

}  // namespace tembrix
