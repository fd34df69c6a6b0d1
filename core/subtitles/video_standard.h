// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video standard of a run, PAL or NTSC: frame rate, frame size and the timecode
// rate of DVD tools (the times at which frames begin: core/base/frame_rate.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/frame_rate.h"
#include "core/base/message.h"

namespace tembrix {

class DateTimeList;

// The video standard as TvTypeChoice::type and presets ("TVType") hold it.
enum TvType : int {
  kTvPal = 0,
  kTvNtsc = 1,
};

// The video standard of a subtitle job, the same for every format: the one the user
// chose (forced), or else the one the list's one-second steps tell, found when the job
// runs (ResolveTvType); until then `type` is only the standard whose defaults the
// Scenarist geometry holds. Presets keep it in their Scenarist section.
struct TvTypeChoice {
  int type = kTvPal;  // TvType
  bool forced = false;

  bool operator==(const TvTypeChoice&) const = default;
};

struct VideoStandard {
  std::string_view name;  // "PAL", "NTSC"
  FrameRate rate;         // 25/1, 30000/1001
  int32_t timecode_rate;  // frames per timecode second: 25, 30
  int32_t frame_width;    // 720
  int32_t frame_height;   // 576, 480
  int32_t default_top;    // top of a subtitle picture, 166 lines above the frame's end
};

// The standard of a tv_type; anything but kTvNtsc is PAL.
const VideoStandard& VideoStandardOf(int tv_type);

// Sets the TV system and moves the picture geometry that still holds the defaults of
// the standard `choice` had (video height, top) to this standard's: what the user set
// stays.
struct ScenaristSettings;
void SetTvType(TvTypeChoice& choice, ScenaristSettings& geometry, int tv_type);

// Frames per second of the list's recording, from its one-second steps: the mean of
// the distances in frames between records whose time goes up by exactly one second,
// taking those within 2 frames of their median.
// Looks at the first few thousand steps; no steps (or undated records only) give
// nullopt.
std::optional<double> MeasuredFrameRate(const DateTimeList& list);

// The warning for a list whose one-second steps contradict the chosen standard
// (none when they agree or cannot be measured), naming the list file.
std::optional<Message> VideoStandardWarning(std::optional<double> measured_rate, int tv_type,
                                            std::string_view list_file);

// The standard a measured rate tells (the nearer of 25 and 29.97), or nullopt for no
// rate or one far from both.
std::optional<int> MeasuredTvType(std::optional<double> measured_rate);

// "the list X has too few one-second steps to tell its video standard: PAL is used".
Message PalAssumedWarning(std::string_view list_file);

// The automatic standard: unless `choice` is forced, sets the one the list's
// one-second steps tell (SetTvType, so the geometry left at the defaults follows), or
// PAL when they cannot tell, and returns the warning that says so (PalAssumedWarning);
// none otherwise. A forced standard stays as it is.
std::optional<Message> ResolveTvType(TvTypeChoice& choice, ScenaristSettings& geometry,
                                     std::optional<double> measured_rate,
                                     std::string_view list_file);

}  // namespace tembrix
