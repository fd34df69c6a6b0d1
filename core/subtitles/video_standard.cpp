// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/video_standard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/list/date_time_list.h"
#include "core/scenarist/scenarist_settings.h"

namespace tembrix {
namespace {

constexpr VideoStandard kPal{"PAL", kPalFrameRate, 25, 720, 576, 410};
constexpr VideoStandard kNtsc{"NTSC", kNtscFrameRate, 30, 720, 480, 314};

// One-second steps looked at: enough for a stable median, cheap on any list.
constexpr size_t kMaxSteps = 4096;

// Seconds since the start of the record's day, or -1 for a record that is not a time.
int64_t SecondOfDay(const DateTimeList& list, const ListRecord& record) {
  constexpr uint8_t kTimeWords = (1u << 4) | (1u << 5) | (1u << 6);  // words 5, 6 and 7
  if ((record.numbers & kTimeWords) != kTimeWords || record.IsUndated()) return -1;
  const DvDateTime value = list.ValueOf(record);
  return int64_t{value.hour} * 3600 + int64_t{value.minute} * 60 + value.second;
}

int64_t FrameOf(const ListRecord& record) { return record.IsNumber(1) ? record.frame : -1; }

}  // namespace

const VideoStandard& VideoStandardOf(int tv_type) { return tv_type == kTvNtsc ? kNtsc : kPal; }

void SetTvType(TvTypeChoice& choice, ScenaristSettings& geometry, int tv_type) {
  const VideoStandard& from = VideoStandardOf(choice.type);
  const VideoStandard& to = VideoStandardOf(tv_type);
  choice.type = tv_type;
  if (geometry.video_height == std::to_string(from.frame_height)) {
    geometry.video_height = std::to_string(to.frame_height);
  }
  if (geometry.top == from.default_top) geometry.top = to.default_top;
}

std::optional<double> MeasuredFrameRate(const DateTimeList& list) {
  std::vector<int64_t> steps;
  if (list.LineCount() < 3) return std::nullopt;
  int64_t previous_second = SecondOfDay(list, list.Line(0));
  int64_t previous_frame = FrameOf(list.Line(0));
  for (size_t i = 1; i + 1 < list.LineCount() && steps.size() < kMaxSteps; ++i) {
    const int64_t second = SecondOfDay(list, list.Line(i));
    const int64_t frame = FrameOf(list.Line(i));
    if (previous_second >= 0 && second == previous_second + 1 && previous_frame >= 0 &&
        frame > previous_frame) {
      steps.push_back(frame - previous_frame);
    }
    previous_second = second;
    previous_frame = frame;
  }
  if (steps.empty()) return std::nullopt;
  // The mean of the steps near the median: NTSC steps alternate between 29 and 30
  // frames, and a step across a cut or a dropout (47 frames for a second) says nothing.
  std::sort(steps.begin(), steps.end());
  const int64_t median = steps[steps.size() / 2];
  double sum = 0;
  size_t count = 0;
  for (const int64_t step : steps) {
    if (step < median - 2 || step > median + 2) continue;
    sum += static_cast<double>(step);
    ++count;
  }
  return sum / static_cast<double>(count);
}

std::optional<int> MeasuredTvType(std::optional<double> measured_rate) {
  if (!measured_rate) return std::nullopt;
  const double rate = *measured_rate;
  // Between the two rates the nearer one wins; far from both, nothing can be told.
  if (rate < 20 || rate > 36) return std::nullopt;
  return rate < 27.5 ? kTvPal : kTvNtsc;
}

std::optional<Message> ResolveTvType(TvTypeChoice& choice, ScenaristSettings& geometry,
                                     std::optional<double> measured_rate,
                                     std::string_view list_file) {
  if (choice.forced) return std::nullopt;
  const std::optional<int> measured = MeasuredTvType(measured_rate);
  SetTvType(choice, geometry, measured.value_or(kTvPal));
  if (measured) return std::nullopt;
  return PalAssumedWarning(list_file);
}

Message PalAssumedWarning(std::string_view list_file) {
  return Message(MessageId::kPalAssumed, {list_file});
}

std::optional<Message> VideoStandardWarning(std::optional<double> measured_rate, int tv_type,
                                            std::string_view list_file) {
  const std::optional<int> measured_type = MeasuredTvType(measured_rate);
  if (!measured_type) return std::nullopt;
  const double rate = *measured_rate;
  const VideoStandard& measured = VideoStandardOf(*measured_type);
  const VideoStandard& chosen = VideoStandardOf(tv_type);
  if (measured.name == chosen.name) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", rate);
  return Message(
      MessageId::kStandardContradicted,
      {list_file, std::string(text), std::string(measured.name), std::string(chosen.name)});
}

}  // namespace tembrix
