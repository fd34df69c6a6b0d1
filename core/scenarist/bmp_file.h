// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Uncompressed Windows BMP files with 4 bits per pixel and the standard 16-color table.

#include <cstdint>
#include <optional>
#include <string>

#include "core/scenarist/indexed_picture.h"

namespace tembrix {

// The size in bytes of the BMP file of a width x height picture, or nullopt when it
// does not fit the format's 32-bit size fields.
std::optional<uint32_t> Bmp4FileSize(int32_t width, int32_t height);

// The bytes of the BMP file: a 14-byte file header, a 40-byte information header, the
// 16-entry color table, then the rows bottom-up, two pixels a byte (the left one in
// the high half), each row padded with zeros to a multiple of 4 bytes.
// The picture must fit (Bmp4FileSize).
std::string EncodeBmp4(const IndexedPicture& picture);
// The same into `bytes`, reusing the memory it holds.
void EncodeBmp4(const IndexedPicture& picture, std::string& bytes);

}  // namespace tembrix
