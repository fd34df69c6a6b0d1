// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small RGB picture as the bytes of an image file, for pages that embed it.

#include <cstdint>
#include <string>

namespace tembrix {

struct EncodedImage {
  std::string mime_type;  // "image/jpeg", or "image/png" where Qt has no JPEG writer
  std::string bytes;
};

// Encodes `width` x `height` pixels of three bytes (red, green, blue), rows `stride`
// bytes apart, as a JPEG of the given quality (0 to 100), else as a PNG.
EncodedImage EncodeRgbImage(const uint8_t* rgb, int32_t width, int32_t height, int32_t stride,
                            int quality = 80);

}  // namespace tembrix
