// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scenarist/indexed_picture.h"

#include <algorithm>

namespace tembrix {

// Compares squared RGB distances. On a tie the lower index wins, since only a smaller distance
// replaces the best: (64, 0, 0) is 4096 away from both entry 0 and entry 1 and gives 0.
uint8_t ColorTableIndex(Rgb color) {
  uint8_t best = 0;
  // Negative means no entry has been measured yet.
  int best_distance = -1;
  for (size_t i = 0; i < kStandardColorTable.size(); ++i) {
    const Rgb& entry = kStandardColorTable[i];
    const int dr = entry.red - color.red;
    const int dg = entry.green - color.green;
    const int db = entry.blue - color.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = static_cast<uint8_t>(i);
      best_distance = distance;
    }
  }
  return best;
}

IndexedPicture::IndexedPicture(int32_t width, int32_t height, uint8_t fill_index) {
  Reset(width, height, fill_index);
}

void IndexedPicture::Reset(int32_t width, int32_t height, uint8_t fill_index) {
  // Clamped before the casts below, which would turn a negative size into a huge one.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_index);
}

}  // namespace tembrix
