// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/frame_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tembrix {
namespace {

// GCC's 128-bit integer, which ISO C++ lacks: __extension__ marks the use as meant.
__extension__ typedef __int128 Int128;

}  // namespace

int64_t SampleTimeToFrame(double sample_time, FrameRate rate) {
  constexpr Int128 kUnitsPerSecond = 10'000'000;  // 100-ns units
  const Int128 units = std::llround(sample_time * 1e7);
  // Nearest frame start: floor((units * num / den / 1e7) + 1/2), in integers.
  const Int128 scale = 2 * static_cast<Int128>(rate.den) * kUnitsPerSecond;
  const Int128 twice = 2 * units * rate.num + static_cast<Int128>(rate.den) * kUnitsPerSecond;
  Int128 index = twice / scale;
  if (twice % scale != 0 && twice < 0) --index;  // floor for times before the start
  return static_cast<int64_t>(index);
}

SourceError CannotOpenSource(std::string_view file_name, MessageArg reason) {
  return SourceError(
      Message(MessageId::kCannotOpenSource, {ShownFileName(file_name), std::move(reason)}));
}

SourceError CannotReadSource(std::string_view file_name, MessageArg reason) {
  return SourceError(
      Message(MessageId::kCannotReadSource, {ShownFileName(file_name), std::move(reason)}));
}

FrameSource::FrameSource(std::unique_ptr<FrameReader> reader, int32_t head_size)
    : reader_(std::move(reader)), head_size_(head_size), rate_(reader_->Rate()) {}

FrameSource::~FrameSource() { Stop(); }

int64_t FrameSource::SampleTimeToFrame(double sample_time) const {
  return tembrix::SampleTimeToFrame(sample_time, rate_);
}

void FrameSource::Run(FrameHandler on_frame, FinishedHandler on_finished) {
  if (worker_.joinable()) return;
  stop_requested_.store(false, std::memory_order_relaxed);
  worker_ = std::thread([this, on_frame = std::move(on_frame),
                         on_finished = std::move(on_finished)] { Work(on_frame, on_finished); });
}

void FrameSource::Stop() {
  if (!worker_.joinable()) return;
  stop_requested_.store(true, std::memory_order_relaxed);
  worker_.join();
}

std::exception_ptr FrameSource::TakeError() { return std::exchange(error_, nullptr); }

void FrameSource::Work(const FrameHandler& on_frame, const FinishedHandler& on_finished) {
  DeliveredFrame frame(reader_.get());
  try {
    while (!stop_requested_.load(std::memory_order_relaxed)) {
      if (!reader_->ReadFrame(frame.frame_, head_size_, frame.loaded_)) break;
      // The position is the stream's, past this frame: a frame the container marks as
      // dropped (an empty AVI chunk) leaves a gap in the sample times and still counts.
      const int64_t past_frame = SampleTimeToFrame(frame.frame_.sample_time) + 1;
      frames_read_.store(std::max(frames_read_.load(std::memory_order_relaxed) + 1, past_frame),
                         std::memory_order_relaxed);
      if (!on_frame(frame)) break;  // may read the rest of the frame, and fail to
    }
  } catch (...) {
    error_ = std::current_exception();
  }
  // A stop asked for from outside is not an end of its own: Stop() is already waiting.
  if (!stop_requested_.load(std::memory_order_relaxed) && on_finished) on_finished();
}

}  // namespace tembrix
