// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Matroska and MP4 writers share: the input opened for a writer, the frame
// clock that puts list frames on the output's time line, the clip's window over the
// input's packets, the chapters, the date-time events as packets, and the file the muxer
// writes into.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/file_sink.h"
#include "core/base/progress.h"
#include "media/av_support.h"
#include "media/streaming_file_output.h"
#include "media/video_tracks.h"

namespace tembrix::media {

inline constexpr AVRational kMilliseconds{1, 1000};

// The input of a writer with its first DV stream. Raises tembrix::Error `is_the_input`
// (kMatroskaIsTheInput, kMp4IsTheInput) when `output` is the input itself, SourceError
// when it cannot be read or holds no DV video. Sets the progress's total to the input's
// size.
struct WriterInput {
  FormatContext context;
  AVStream* dv = nullptr;
};
WriterInput OpenWriterInput(const std::string& input, const std::string& output,
                            MessageId is_the_input, tembrix::Progress* progress);

// Where frame 1 of the list lies and how long a frame lasts, as the frame reader counts
// them: AVI and raw DV positions are frame numbers from 0; QuickTime and Matroska streams
// that start later count from their first timestamp. Times are counted in whole steps of
// `Steps`: the stream's start and each frame's distance from it are rounded to a step
// before they are added. The Matroska copy counts in milliseconds, the MP4 in
// microseconds (rounded to milliseconds only where a time is written in them). The two
// agree wherever the stream starts at a whole millisecond (AVI and raw DV at 0, the
// usual QuickTime and Matroska starts); for one that does not (NTSC cut at a frame,
// 1001/30000 s) they differ by a millisecond at times, and each file keeps its own.
class FrameClock {
 public:
  enum class Steps { kMillisecond, kMicrosecond };

  FrameClock(const AVFormatContext* input, const AVStream* dv, Steps steps);

  AVRational FrameDuration() const { return frame_duration_; }
  AVRational FrameRate() const { return av_inv_q(frame_duration_); }
  // The same clock with frame 1 at 0: a clip's.
  FrameClock Rebased() const;

  // The start of a list frame (from 1) and the end of one (the next one's start).
  int64_t StartUs(int64_t frame) const { return av_rescale_q(Start(frame), step_, kMicroseconds); }
  int64_t StartMs(int64_t frame) const { return av_rescale_q(Start(frame), step_, kMilliseconds); }
  int64_t EndUs(int64_t frame) const { return StartUs(frame + 1); }
  int64_t EndMs(int64_t frame) const { return StartMs(frame + 1); }
  int64_t HalfFrameUs() const { return av_rescale_q(1, frame_duration_, kMicroseconds) / 2; }

 private:
  int64_t Start(int64_t frame) const {  // in steps
    return origin_ + av_rescale_q(frame - 1, frame_duration_, step_);
  }

  AVRational frame_duration_{1, 25};
  AVRational step_ = kMilliseconds;
  int64_t origin_ = 0;  // in steps
};

// The input's packets that belong to a clip of list frames first to last: those whose
// middle lies within it (a video frame by its own time, audio with the frames it plays
// under), shifted so that the clip starts at 0.
class ClipWindow {
 public:
  ClipWindow(const FrameClock& clock, int64_t first_frame, int64_t last_frame);

  int64_t StartUs() const { return start_us_; }
  // Stands the demuxer at or before the clip's start (a second early, for audio stored
  // ahead of its video; every DV frame is a key frame); from the file's start where it
  // cannot seek.
  void Seek(AVFormatContext* input) const;

  enum class Place { kWithin, kOutside, kPast };
  // Where a packet at `at_us` (its time in microseconds) lies. kPast: a second past the
  // clip's end, when every stream has passed it. A packet within is shifted to the clip's
  // time.
  Place Admit(AVPacket* packet, AVRational time_base, int64_t at_us) const;

 private:
  int64_t start_us_ = 0;
  int64_t end_us_ = 0;
  int64_t half_frame_us_ = 0;
};

// The clocks of a writer: the input's, and the one its output is written on, which is a
// clip's own (frame 1 at 0) when frames `first_frame` to `last_frame` are a clip
// (first_frame > 0), with the clip's window.
struct WriterTimes {
  FrameClock input;
  std::optional<ClipWindow> clip;
  FrameClock output;
};
WriterTimes TimesOf(const WriterInput& input, FrameClock::Steps steps, int64_t first_frame,
                    int64_t last_frame);

// A chapter per recording, at the times of its frames on `clock`, in place of the
// output's own. Raises tembrix::Error("out of memory").
void AddChapters(AVFormatContext* output, const std::vector<Chapter>& chapters,
                 const FrameClock& clock);

// The date-time events as packets of a subtitle stream, written in order as the copy
// reaches the start of each on `clock` (the muxer interleaves them). An event's line
// is its read order and fields, "ReadOrder,Layer,Style,...,Text", as Matroska keeps ASS
// events; `payload` makes the packet's data of it (false: the event is left out).
class EventPackets {
 public:
  using Payload =
      std::function<bool(const std::string& line, int64_t duration_ms, AVPacket& packet)>;
  using Write = std::function<void(AVPacket*)>;

  EventPackets(const std::vector<TrackEvent>& events, const FrameClock& clock,
               const AVStream* stream, Payload payload);

  // Every event not yet written that starts at or before `time_ms`.
  void WriteUntil(int64_t time_ms, const Write& write);

 private:
  const std::vector<TrackEvent>& events_;
  FrameClock clock_;
  const AVStream* stream_;
  Payload payload_;
  size_t next_ = 0;
};

// The file a writer's muxer writes into, as every output is written (FileSink): under a
// scratch name beside the final one, renamed when complete; a device in place.
//
// A copy that goes over the file once (Matroska) streams into it (StreamingFileOutput):
// the disk takes each stretch while the muxer goes on, and it leaves the page cache. A
// file that the muxer reads back and writes again at its end (MP4 with its index first:
// the whole media data is moved behind the index) goes through libavformat's own file
// I/O: there the data stays in the page cache for that second pass, and the encoder, not
// the disk, sets the pace.
class MuxFile {
 public:
  enum class Writing { kStreamed, kRewritten };

  MuxFile(const std::string& output, Writing writing);
  ~MuxFile();
  MuxFile(const MuxFile&) = delete;
  MuxFile& operator=(const MuxFile&) = delete;

  const std::string& WriteName() const { return sink_.WriteName(); }
  bool InPlace() const { return sink_.InPlace(); }
  // Opens the file for the muxer; its AVFormatContext::pb, never closed by libavformat.
  AVIOContext* Open();
  // Writes what libavformat buffers and closes the file. Raises "Unable to write to %s".
  void Close();
  // Puts the file under its final name, with the modification time `file_time` (seconds
  // since 1970) when given and it was not written in place.
  void Commit(std::optional<int64_t> file_time);

 private:
  std::string output_;
  Writing writing_;
  FileSink sink_;
  std::optional<StreamingFileOutput> streamed_;
  AVIOContext* rewritten_ = nullptr;
};

// "Unable to write to %s (reason)", for a failure of libavformat's.
[[noreturn]] void ThrowUnableToWrite(const std::string& output, MessageArg reason);

}  // namespace tembrix::media
