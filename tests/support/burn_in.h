// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitles as a viewer sees them: FFmpeg's "subtitles" filter (libass) burns a file's
// subtitles onto a mid-grey frame, and the test reads the frame's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "core/scenarist/palette_colors.h"
#include "tests/support/test_support.h"

namespace tembrix::testing {

inline constexpr int kBurnInGrey = 128;  // the frame's red, green and blue

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}

// What a palette entry at a contrast (15 opaque ... 0 transparent) gives over the grey
// frame, as a DVD player mixes it.
inline Rgb OverGrey(int palette_index, int contrast) {
  const PaletteColor& c = kPaletteColors[static_cast<size_t>(palette_index)];
  const auto mix = [&](int value) {
    return (value * contrast + kBurnInGrey * (15 - contrast) + 7) / 15;
  };
  return {mix(c.red), mix(c.green), mix(c.blue)};
}

struct BurnedFrame {
  int width = 0;
  int height = 0;
  std::string rgb;  // rgb24, row by row

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
            static_cast<uint8_t>(rgb[i + 2])};
  }
  // Pixels within `tolerance` of `color` in each channel.
  int Count(Rgb color, int tolerance = 4) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb p = At(x, y);
        if (std::abs(p.red - color.red) <= tolerance &&
            std::abs(p.green - color.green) <= tolerance &&
            std::abs(p.blue - color.blue) <= tolerance) {
          ++count;
        }
      }
    }
    return count;
  }
  // The colour of the ink drawn on the most pixels but those within `tolerance` of the
  // colours in `but`.
  Rgb CommonestInk(std::initializer_list<Rgb> but = {}, int tolerance = 4) const {
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb p = At(x, y);
        if (p.red == kBurnInGrey && p.green == kBurnInGrey && p.blue == kBurnInGrey) continue;
        if (std::any_of(but.begin(), but.end(), [&](const Rgb& c) {
              return std::abs(p.red - c.red) <= tolerance &&
                     std::abs(p.green - c.green) <= tolerance &&
                     std::abs(p.blue - c.blue) <= tolerance;
            })) {
          continue;
        }
        ++counts[{p.red, p.green, p.blue}];
      }
    }
    Rgb commonest{kBurnInGrey, kBurnInGrey, kBurnInGrey};
    int most = 0;
    for (const auto& [color, count] : counts) {
      if (count > most) {
        most = count;
        commonest = {std::get<0>(color), std::get<1>(color), std::get<2>(color)};
      }
    }
    return commonest;
  }
  // Pixels that are not the grey of the frame: the subtitle's ink.
  int Ink() const { return width * height - Count({kBurnInGrey, kBurnInGrey, kBurnInGrey}, 0); }
  // The columns and rows the ink spans, 0 when there is none.
  int InkWidth() const { return Span(true); }
  int InkHeight() const { return Span(false); }

 private:
  int Span(bool columns) const {
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb p = At(x, y);
        if (p.red == kBurnInGrey && p.green == kBurnInGrey && p.blue == kBurnInGrey) continue;
        const int at = columns ? x : y;
        first = first < 0 ? at : std::min(first, at);
        last = std::max(last, at);
      }
    }
    return first < 0 ? 0 : last - first + 1;
  }
};

// The frame at `seconds` of a grey 25 fps video of the given size with the subtitles of
// `file` (an .ass file, or a Matroska file whose subtitle track is drawn) burned in.
inline BurnedFrame BurnIn(const std::string& file, double seconds, int width = 720,
                          int height = 576) {
  TempDir dir;
  char source[128];
  std::snprintf(source, sizeof source, "color=c=0x808080:s=%dx%d:r=25:d=%.2f,format=rgb24", width,
                height, seconds + 1);
  char at[32];
  std::snprintf(at, sizeof at, "%.3f", seconds);
  std::string output;
  const int status =
      RunCommand("ffmpeg -nostdin -v error -f lavfi -i " + ShellQuote(source) + " -vf " +
                     ShellQuote("subtitles=filename='" + file + "'") + " -ss " + at +
                     " -frames:v 1 -f rawvideo -pix_fmt rgb24 " + ShellQuote(dir.File("frame.rgb")),
                 &output);
  EXPECT_EQ(status, 0) << output;
  BurnedFrame frame{width, height, ReadFileBytes(dir.File("frame.rgb"))};
  EXPECT_EQ(frame.rgb.size(), static_cast<size_t>(width) * height * 3);
  if (frame.rgb.size() != static_cast<size_t>(width) * height * 3)
    frame.rgb.assign(static_cast<size_t>(width) * height * 3, static_cast<char>(kBurnInGrey));
  return frame;
}

}  // namespace tembrix::testing
