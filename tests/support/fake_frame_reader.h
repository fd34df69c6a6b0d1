// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame reader for tests: frames come from a function, and a gate can hold the worker
// before a chosen frame so that a test can look at a run in its middle.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/dv/frame_source.h"
#include "tests/support/dv_frame_builder.h"

namespace tembrix::testing {

class Gate {
 public:
  // The reader calls this before frame `index`; it blocks there until Open().
  void Pass(int64_t index) {
    std::unique_lock lock(mutex_);
    if (index != hold_at_ || open_) return;
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  void HoldAt(int64_t index) { hold_at_ = index; }
  void WaitUntilReached() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return reached_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t hold_at_ = -1;
  bool reached_ = false;
  bool open_ = false;
};

class FakeFrameReader final : public FrameReader {
 public:
  // Fills the frame with index `index`; false at the end of the stream.
  using Producer = std::function<bool(int64_t index, FrameBuffer& frame)>;

  FakeFrameReader(Producer produce, int64_t frame_count, FrameRate rate = {25, 1},
                  std::shared_ptr<Gate> gate = nullptr)
      : produce_(std::move(produce)),
        frame_count_(frame_count),
        rate_(rate),
        gate_(std::move(gate)) {}

  // Frames come whole unless told otherwise: then only the head asked for is "loaded",
  // and the rest is counted when it is asked for.
  void LoadHeadsOnly() { heads_only_ = true; }
  int64_t RestsRead() const { return rests_read_; }

  bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) override {
    if (gate_) gate_->Pass(next_);
    if (!produce_(next_++, frame)) return false;
    loaded = heads_only_ ? std::min(head, frame.length) : frame.length;
    return true;
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override {
    ++rests_read_;
    loaded = frame.length;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  Producer produce_;
  int64_t frame_count_;
  FrameRate rate_;
  std::shared_ptr<Gate> gate_;
  int64_t next_ = 0;
  bool heads_only_ = false;
  int64_t rests_read_ = 0;
};

// A PAL clip whose recorded second goes up by one every 25 frames, from the given value
// on; `frames` < 0 makes it endless.
class SecondsClip {
 public:
  SecondsClip(DvDateTime first, int seconds) {
    for (int s = 0; s < seconds; ++s) {
      DvDateTime value = first;
      value.second += s;
      frames_.push_back(
          DvFrameBuilder(kFrame625).Detection(0x20).Packs(0, kVA2Packs11And12, value).Build());
    }
  }
  FakeFrameReader::Producer Producer(int64_t frames) const {
    return [this, frames](int64_t index, FrameBuffer& frame) {
      if (frames >= 0 && index >= frames) return false;
      const auto& bytes = frames_[static_cast<size_t>(index / 25) % frames_.size()];
      frame.data = bytes.data();
      frame.length = static_cast<int32_t>(bytes.size());
      frame.sample_time = static_cast<double>(index) / 25.0;
      return true;
    };
  }

 private:
  std::vector<std::vector<uint8_t>> frames_;
};

}  // namespace tembrix::testing
