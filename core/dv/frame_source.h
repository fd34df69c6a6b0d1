// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the extraction run gets its frames from: a reader that hands out whole compressed
// DV frames in stream order, and the source that runs it on a worker thread.

#include <atomic>
#include <climits>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/base/errors.h"
#include "core/base/frame_rate.h"

namespace tembrix {

// One frame as the source hands it on. The bytes belong to the source and stay valid
// only during the call that receives them.
struct FrameBuffer {
  const uint8_t* data = nullptr;
  int32_t length = 0;
  double sample_time = 0.0;  // the frame's start, in seconds from the start of the stream
};

// The zero-based index of the frame that starts at `sample_time` seconds. The time is
// first rounded to 100-ns units, then to the nearest frame start, so a frame's own start
// time gives back its index exactly, also when the container stores times coarsely.
int64_t SampleTimeToFrame(double sample_time, FrameRate rate);

// A file, or anything else, that cannot serve as a frame source: the message names the
// file and the reason.
class SourceError : public Error {
 public:
  using Error::Error;
};
// The reason is a message of its own (Message(MessageId::kNoDvFrames)), the system's
// (MessageArg::SystemError) or, where nothing names it, a text as it stands.
SourceError CannotOpenSource(std::string_view file_name,
                             MessageArg reason);  // "Cannot open file %s: %s"
SourceError CannotReadSource(std::string_view file_name,
                             MessageArg reason);  // "Cannot read file %s: %s"

// What a reader met in a damaged file and worked around.
struct ReadProblems {
  // Frames the container places where the file holds nothing (an index entry past the end
  // of the file followed by frames in it, an entry of a size no DV frame has): handed on
  // empty, so they keep their places without a date of their own.
  int64_t unreadable_frames = 0;
  // The container's times were implausible (no or an absurd frame rate, times that do not
  // increase): frames are numbered in the order they were read.
  bool numbered_by_order = false;
  // The file ends before frames its index lists (a copy cut short): the stream ends
  // after frame `frames_present` of the `frames_listed` of the index. Both 0 otherwise.
  int64_t frames_listed = 0;
  int64_t frames_present = 0;
  // Frames that were not where the index (AVI) or the frame before (raw DV) put them
  // (bytes lost or added in a damaged copy, a damaged index), found by their headers.
  // libavformat may read other bytes there.
  int64_t frames_moved = 0;
};

// Reads frames one after the other. Used by one thread at a time.
class FrameReader {
 public:
  virtual ~FrameReader() = default;
  // The next frame in stream order: its length and sample time in `frame`, with at least
  // its first `head` bytes (all of them when it is shorter) at frame.data; `loaded` tells
  // how many bytes are there. False at the end of the stream. The bytes stay valid until
  // the next call. Raises SourceError when the file cannot be read.
  virtual bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) = 0;
  // Reads the rest of the frame last read: frame.data then holds all its bytes. Readers
  // that always load whole frames keep this one. Raises SourceError.
  virtual void ReadRest(FrameBuffer& frame, int32_t& loaded) { loaded = frame.length; }
  // The number of frames of the stream, as well as the container tells it.
  virtual int64_t FrameCount() const = 0;
  virtual FrameRate Rate() const = 0;
  // What was worked around so far.
  virtual ReadProblems Problems() const { return {}; }
};

// A frame on its way to the handler. Only its head may be in memory yet: most DV frames
// are decided by their first bytes, and the rest is read only when asked for.
class DeliveredFrame {
 public:
  int32_t Length() const { return frame_.length; }
  double SampleTime() const { return frame_.sample_time; }
  const uint8_t* Head() const { return frame_.data; }
  int32_t HeadLength() const { return loaded_; }
  // The whole frame, read now when only its head was.
  const FrameBuffer& Whole() {
    if (loaded_ < frame_.length) reader_->ReadRest(frame_, loaded_);
    return frame_;
  }

 private:
  friend class FrameSource;
  explicit DeliveredFrame(FrameReader* reader) : reader_(reader) {}
  FrameReader* reader_;
  FrameBuffer frame_;
  int32_t loaded_ = 0;
};

// Runs a reader on a worker thread and hands every frame to a handler, in stream order.
// Positions count frames.
class FrameSource {
 public:
  // Called on the worker thread for every frame; returning false ends the run.
  using FrameHandler = std::function<bool(DeliveredFrame&)>;
  // Called on the worker thread, once, when the run ends by itself: end of stream, a read
  // failure (see TakeError) or a handler that asked to end. Not called once Stop() has
  // been asked for before the end, but an end that races with Stop() may still report,
  // so the consumer's stop must be harmless twice. It must not wait for the thread that
  // calls Stop(): a window posts it to its own thread.
  using FinishedHandler = std::function<void()>;

  // Frames reach the handler with at least their first `head_size` bytes loaded.
  static constexpr int32_t kWholeFrames = INT32_MAX;
  explicit FrameSource(std::unique_ptr<FrameReader> reader, int32_t head_size = kWholeFrames);
  ~FrameSource();  // stops
  FrameSource(const FrameSource&) = delete;
  FrameSource& operator=(const FrameSource&) = delete;

  // Starts the worker thread. Harmless while it runs. A run after Stop() goes on from
  // where the last one stopped.
  void Run(FrameHandler on_frame, FinishedHandler on_finished);
  // Ends the run. When it returns, no handler runs or will run. Harmless when stopped.
  void Stop();

  // The number of frames of the stream.
  int64_t StopPosition() const { return reader_->FrameCount(); }
  // The position in frames past the last frame read: the number of frames read so far,
  // counting frames missing from the stream before it; at the end, all of them.
  int64_t CurrentPosition() const { return frames_read_.load(std::memory_order_relaxed); }
  int64_t SampleTimeToFrame(double sample_time) const;
  FrameRate Rate() const { return rate_; }

  // What the reader worked around so far (valid after Stop(), or before a run).
  ReadProblems Problems() const { return reader_->Problems(); }

  // The error that ended the last run, as it was raised (a SourceError for a read
  // failure), or null. Valid after Stop(); clears it.
  std::exception_ptr TakeError();

 private:
  void Work(const FrameHandler& on_frame, const FinishedHandler& on_finished);

  std::unique_ptr<FrameReader> reader_;
  int32_t head_size_;
  FrameRate rate_;
  std::thread worker_;
  std::atomic<bool> stop_requested_{false};
  std::atomic<int64_t> frames_read_{0};
  std::exception_ptr error_;  // written by the worker, read after join
};

}  // namespace tembrix
