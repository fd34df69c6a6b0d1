// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Named digests of bytes, through libavutil: the same on every machine and in every run.

#include <array>
#include <cstdint>
#include <string_view>

namespace tembrix::media {

// The SHA-256 digest of `bytes`.
std::array<uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace tembrix::media
