// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames per second, and the time at which a frame begins: the one frames-to-time of the
// program. Every subtitle time, duration and sample time is worked out here; the text of
// a time is TimeText's (core/base/time_notation.h).

#include <cstdint>

namespace tembrix {

// Frames per second as a fraction: 25/1 for 625/50, 30000/1001 for 525/60.
struct FrameRate {
  int64_t num = 25;
  int64_t den = 1;

  bool operator==(const FrameRate&) const = default;
};

inline constexpr FrameRate kPalFrameRate{25, 1};
inline constexpr FrameRate kNtscFrameRate{30000, 1001};

// The time at which 0-based frame `frame` begins, frame / rate, in 1/units_per_second
// seconds, truncated: never later than the frame itself, so a subtitle that starts there
// is on that frame and one that ends there is off it. Frames before 0 give 0.
// A subtitle of list frames s to e (the list counts from 1) shows from
// FrameTime(s - 1) to FrameTime(e): subtitles meet without gap or overlap.
inline int64_t FrameTime(int64_t frame, int64_t units_per_second, FrameRate rate) {
  if (frame <= 0) return 0;
  // frame * units * den / num in 64 bits: exact for any 32-bit frame at 1/1000 s.
  return frame * units_per_second * rate.den / rate.num;
}

// The same time in seconds, not rounded: `frames` frames last this long.
inline double FrameSeconds(int64_t frames, FrameRate rate) {
  return static_cast<double>(frames) * static_cast<double>(rate.den) /
         static_cast<double>(rate.num);
}

}  // namespace tembrix
