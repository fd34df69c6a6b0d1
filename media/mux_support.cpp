// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mux_support.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/utf8_path.h"
#include "core/dv/frame_source.h"

namespace tembrix::media {

// Opens the DV input for a writer, puts list frames on a time line, cuts a clip out of the
// packets, turns chapters and events into libavformat's structures and manages the output file.
// OpenWriterInput comes first, since TimesOf builds its clocks from the stream found there. For a
// clip, the window is measured on the input's clock, while a rebased clock serves the output.
// MuxFile goes through Open, Close and Commit in that order, and failures are thrown as errors.
WriterInput OpenWriterInput(const std::string& input, const std::string& output,
                            MessageId is_the_input, tembrix::Progress* progress) {
  // The level is global to the process, so it also silences libavformat and libavcodec elsewhere.
  av_log_set_level(AV_LOG_QUIET);  // errors are ours to tell
  std::error_code ignored;
  // Compares the files themselves, not the spelling of their paths; an output that does not exist
  // yet gives an error code and false, which lets the job go on.
  if (std::filesystem::equivalent(Utf8Path(input), Utf8Path(output), ignored)) {
    throw Error(Message(is_the_input, {ShownFileName(output)}));
  }
  WriterInput opened{OpenInput(input, InputFormats::kDv)};
  if (const int found = avformat_find_stream_info(opened.context.get(), nullptr); found < 0)
    throw CannotOpenSource(input, AvReason(found));
  opened.dv = FindDvStream(opened.context.get());
  if (!opened.dv) throw CannotOpenSource(input, Message(MessageId::kNoDvVideoStream));
  if (progress) {
    const int64_t size = avio_size(opened.context->pb);
    // avio_size returns a negative error code when the size is unknown; the total is then 0.
    progress->SetTotal(size > 0 ? size : 0);
  }
  return opened;
}

FrameClock::FrameClock(const AVFormatContext* input, const AVStream* dv, Steps steps)
    : step_(steps == Steps::kMillisecond ? kMilliseconds : kMicroseconds) {
  AVRational rate = dv->avg_frame_rate;
  // Without a usable rate from either field, the 1/25 s default stays.
  if (rate.num <= 0 || rate.den <= 0) rate = dv->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) frame_duration_ = av_inv_q(rate);
  const std::string_view format = input->iformat->name;
  // The origin is rounded to a step on its own. For a start of 1001/30000 s at that same frame
  // length, frame 2 begins at 33 + 33 = 66 ms in millisecond steps, but at 33367 + 33367 = 66734
  // us, written as 67 ms, in microsecond steps.
  if (format != "avi" && format != "dv" && dv->start_time != AV_NOPTS_VALUE && dv->start_time > 0) {
    origin_ = av_rescale_q(dv->start_time, dv->time_base, step_);
  }
}

FrameClock FrameClock::Rebased() const {
  FrameClock clock = *this;
  clock.origin_ = 0;
  return clock;
}

WriterTimes TimesOf(const WriterInput& input, FrameClock::Steps steps, int64_t first_frame,
                    int64_t last_frame) {
  const FrameClock clock(input.context.get(), input.dv, steps);
  // Any first_frame of 0 or less means the whole input, whatever last_frame holds; input and
  // output then share one clock.
  if (first_frame <= 0) return {clock, std::nullopt, clock};
  return {clock, ClipWindow(clock, first_frame, last_frame), clock.Rebased()};
}

ClipWindow::ClipWindow(const FrameClock& clock, int64_t first_frame, int64_t last_frame)
    : start_us_(clock.StartUs(first_frame)),
      end_us_(clock.EndUs(last_frame)),
      half_frame_us_(clock.HalfFrameUs()) {}

void ClipWindow::Seek(AVFormatContext* input) const {
  const int64_t target = std::max<int64_t>(0, start_us_ - AV_TIME_BASE);
  // Stream -1 makes the target count in AV_TIME_BASE units, which are microseconds; passing it as
  // the upper limit too keeps the demuxer from landing after it.
  if (avformat_seek_file(input, -1, INT64_MIN, target, target, 0) < 0)
    avformat_seek_file(input, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
}

// `at_us` must be the time before shifting. At 25 fps, frames 26 to 50 span 1000000 to 2000000 us:
// a 40 ms packet at 980000 has its middle at 1000000 and is admitted, one at 960000 is not, and
// kPast begins at 3000000.
ClipWindow::Place ClipWindow::Admit(AVPacket* packet, AVRational time_base, int64_t at_us) const {
  if (at_us >= end_us_ + AV_TIME_BASE) return Place::kPast;
  const int64_t middle_us =
      at_us + (packet->duration > 0 ? av_rescale_q(packet->duration, time_base, kMicroseconds) / 2
                                    : half_frame_us_);
  if (middle_us < start_us_ || middle_us >= end_us_) return Place::kOutside;
  // One shift for pts and dts keeps their distance; a packet that straddles the start can come out
  // with a negative time.
  const int64_t shift = av_rescale_q(start_us_, kMicroseconds, time_base);
  if (packet->pts != AV_NOPTS_VALUE) packet->pts -= shift;
  if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
  return Place::kWithin;
}

void AddChapters(AVFormatContext* output, const std::vector<Chapter>& chapters,
                 const FrameClock& clock) {
  for (size_t i = 0; i < chapters.size(); ++i) {
    // Taken from libavutil's allocator because the output context frees its chapters itself.
    auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!out) throw Error(Message(MessageId::kOutOfMemory));
    out->id = static_cast<int64_t>(i) + 1;
    out->time_base = kMilliseconds;
    out->start = clock.StartMs(chapters[i].first_frame);
    out->end = clock.EndMs(chapters[i].last_frame);
    av_dict_set(&out->metadata, "title", chapters[i].title.c_str(), 0);
    void* grown = av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter*));
    if (!grown || !out->metadata) {
      av_dict_free(&out->metadata);
      av_free(out);
      throw Error(Message(MessageId::kOutOfMemory));
    }
    output->chapters = static_cast<AVChapter**>(grown);
    output->chapters[output->nb_chapters++] = out;
  }
}

// Only a reference to the events is kept, so the vector and the stream must outlive this object.
EventPackets::EventPackets(const std::vector<TrackEvent>& events, const FrameClock& clock,
                           const AVStream* stream, Payload payload)
    : events_(events), clock_(clock), stream_(stream), payload_(std::move(payload)) {}

void EventPackets::WriteUntil(int64_t time_ms, const Write& write) {
  for (; next_ < events_.size(); ++next_) {
    const TrackEvent& event = events_[next_];
    const int64_t start = clock_.StartMs(event.first_frame);
    // Stopping at the first later event relies on the list being sorted by start; next_ stays on
    // it for the next call.
    if (start > time_ms) break;
    const int64_t duration = clock_.EndMs(event.last_frame) - start;
    Packet packet(av_packet_alloc());
    if (!packet) throw Error(Message(MessageId::kOutOfMemory));
    // The read order is the index in the list, so an event left out leaves a gap in the numbers.
    if (!payload_(std::to_string(next_) + "," + event.fields, duration, *packet)) continue;
    // Rescaled here, at write time, because a muxer may change the stream's time base when it
    // writes the header.
    packet->pts = packet->dts = av_rescale_q(start, kMilliseconds, stream_->time_base);
    packet->duration = av_rescale_q(duration, kMilliseconds, stream_->time_base);
    packet->stream_index = stream_->index;
    write(packet.get());
  }
}

MuxFile::MuxFile(const std::string& output, Writing writing)
    : output_(output), writing_(writing), sink_(output, FileSink::Buffering::kNone) {}

MuxFile::~MuxFile() {
  // Reached with an open file only if Close was not; avio_closep nulls the pointer, so nothing is
  // closed twice.
  if (rewritten_) avio_closep(&rewritten_);
}

AVIOContext* MuxFile::Open() {
  if (writing_ == Writing::kStreamed) {
    streamed_.emplace(sink_.WriteName(), output_);
    return streamed_->Context();
  }
  // The "file:" prefix keeps a colon in the path from being read as a protocol name.
  if (const int opened =
          avio_open(&rewritten_, ("file:" + sink_.WriteName()).c_str(), AVIO_FLAG_WRITE);
      opened < 0) {
    ThrowUnableToWrite(output_, Message(MessageId::kAboutFile, {"open", AvReason(opened)}));
  }
  return rewritten_;
}

void MuxFile::Close() {
  if (streamed_) {
    // errno is read straight after Finish, before another call can change it.
    if (!streamed_->Finish()) throw UnableToWrite(output_, errno);
    return;
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  if (const int closed = avio_closep(&rewritten_); closed < 0)
    ThrowUnableToWrite(output_, Message(MessageId::kAboutFile, {"close", AvReason(closed)}));
}

// Call after Close, so that the renamed file is complete; the time is set last, on the final name.
void MuxFile::Commit(std::optional<int64_t> file_time) {
  sink_.Commit();
  if (file_time && !sink_.InPlace()) SetFileTime(output_, *file_time);
}

void ThrowUnableToWrite(const std::string& output, MessageArg reason) {
  throw UnableToWrite(output, std::move(reason));
}

}  // namespace tembrix::media
