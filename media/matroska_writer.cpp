// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/matroska_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/errors.h"
#include "core/dv/frame_source.h"
#include "media/av_support.h"
#include "media/mux_support.h"

namespace tembrix::media {
namespace {

struct OutputFreer {  // its pb belongs to a MuxFile
  void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
using OutputContext = std::unique_ptr<AVFormatContext, OutputFreer>;

bool FitsMatroska(AVMediaType kind) {
  return kind == AVMEDIA_TYPE_VIDEO || kind == AVMEDIA_TYPE_AUDIO ||
         kind == AVMEDIA_TYPE_SUBTITLE || kind == AVMEDIA_TYPE_ATTACHMENT;
}

// "stream %1 (%2, %3) is left out ...": its number, kind and codec or tag.
Message StreamLeftOut(const AVStream* stream) {
  const char* kind = av_get_media_type_string(stream->codecpar->codec_type);
  std::string codec = avcodec_get_name(stream->codecpar->codec_id);
  if (stream->codecpar->codec_id == AV_CODEC_ID_NONE && stream->codecpar->codec_tag != 0) {
    char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
    codec = av_fourcc_make_string(tag, stream->codecpar->codec_tag);
  }
  return Message(MessageId::kStreamLeftOut,
                 {std::to_string(stream->index), std::string(kind ? kind : "unknown"), codec});
}

// The input's tags, with the recording date the tape's own or none: never the input
// file's (the time a program wrote it), which would pass for the recording's on a tape
// without dates.
void CopyTags(AVFormatContext* output, const AVFormatContext* input, const MatroskaJob& job) {
  av_dict_copy(&output->metadata, input->metadata, 0);
  av_dict_set(&output->metadata, "creation_time", nullptr, 0);
  av_dict_set(&output->metadata, "DATE_RECORDED", nullptr, 0);
  if (!job.creation_time.empty())
    av_dict_set(&output->metadata, "creation_time", job.creation_time.c_str(), 0);
  if (!job.date_recorded.empty())
    av_dict_set(&output->metadata, "DATE_RECORDED", job.date_recorded.c_str(), 0);
}

// Every input stream Matroska holds, as it is; the others are told of in `left_out`.
// The first stream of each kind is the default one unless the input marks its own.
// Returns the output stream of each input stream (by its index), nullptr for one left out.
std::vector<AVStream*> AddCopiedStreams(AVFormatContext* output, const AVFormatContext* input,
                                        std::vector<Message>& left_out) {
  bool kind_has_default[AVMEDIA_TYPE_NB] = {};
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* in = input->streams[i];
    if (in->codecpar->codec_type >= 0 && (in->disposition & AV_DISPOSITION_DEFAULT)) {
      kind_has_default[in->codecpar->codec_type] = true;
    }
  }
  std::vector<AVStream*> output_of(input->nb_streams, nullptr);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* in = input->streams[i];
    if (!FitsMatroska(in->codecpar->codec_type)) {
      left_out.push_back(StreamLeftOut(in));
      continue;
    }
    AVStream* out = avformat_new_stream(output, nullptr);
    output_of[i] = out;
    if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0)
      throw Error(Message(MessageId::kOutOfMemory));
    out->codecpar->codec_tag = 0;
    out->time_base = in->time_base;
    out->disposition = in->disposition;
    const int kind = in->codecpar->codec_type;
    if (kind >= 0 && kind != AVMEDIA_TYPE_SUBTITLE && !kind_has_default[kind]) {
      out->disposition |= AV_DISPOSITION_DEFAULT;
      kind_has_default[kind] = true;
    }
    av_dict_copy(&out->metadata, in->metadata, 0);
  }
  return output_of;
}

// The date-time track: ASS, its script header as the codec's private data.
AVStream* AddDateTrack(AVFormatContext* output, const MatroskaJob& job) {
  AVStream* subtitles = avformat_new_stream(output, nullptr);
  if (!subtitles) throw Error(Message(MessageId::kOutOfMemory));
  subtitles->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
  subtitles->codecpar->codec_id = AV_CODEC_ID_ASS;
  subtitles->time_base = kMilliseconds;
  const size_t header_size = job.ass_header.size();
  subtitles->codecpar->extradata =
      static_cast<uint8_t*>(av_mallocz(header_size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!subtitles->codecpar->extradata) throw Error(Message(MessageId::kOutOfMemory));
  std::memcpy(subtitles->codecpar->extradata, job.ass_header.data(), header_size);
  subtitles->codecpar->extradata_size = static_cast<int>(header_size);
  subtitles->disposition = job.subtitles_default ? AV_DISPOSITION_DEFAULT : 0;
  av_dict_set(&subtitles->metadata, "language", job.subtitle_language.c_str(), 0);
  if (!job.subtitle_title.empty())
    av_dict_set(&subtitles->metadata, "title", job.subtitle_title.c_str(), 0);
  return subtitles;
}

// An event's packet as Matroska keeps ASS: its line as it is.
bool AssPacket(const std::string& line, int64_t, AVPacket& packet) {
  if (av_new_packet(&packet, static_cast<int>(line.size())) < 0)
    throw Error(Message(MessageId::kOutOfMemory));
  std::memcpy(packet.data, line.data(), line.size());
  packet.flags |= AV_PKT_FLAG_KEY;
  return true;
}

void WriteHeader(AVFormatContext* output, const MatroskaJob& job) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "default_mode", "passthrough", 0);  // the dispositions set above
  av_dict_set(&options, "write_crc32", job.checksums ? "1" : "0", 0);
  const int header_written = avformat_write_header(output, &options);
  av_dict_free(&options);
  // A stream that Matroska cannot hold, most likely.
  if (header_written < 0) ThrowUnableToWrite(job.output, AvReason(header_written));
}

// The copy of the input's packets into the output, the events interleaved.
class PacketCopy {
 public:
  PacketCopy(const MatroskaJob& job, AVFormatContext* input, AVFormatContext* output,
             std::vector<AVStream*> output_of, std::optional<ClipWindow> clip, EventPackets& events)
      : job_(job),
        input_(input),
        output_(output),
        output_of_(std::move(output_of)),
        clip_(std::move(clip)),
        events_(events) {}

  // Copies every packet; returns the number of damaged ones left out.
  int64_t Run(tembrix::Progress* progress) {
    Packet packet(av_packet_alloc());
    if (!packet) throw Error(Message(MessageId::kOutOfMemory));
    if (clip_ && job_.first_frame > 1) clip_->Seek(input_);
    int64_t damaged = 0;
    int64_t failed_at = -1;
    while (true) {
      if (progress && progress->IsCancelled()) throw Cancelled();
      const int read = av_read_frame(input_, packet.get());
      if (read == AVERROR_EOF) break;
      if (read < 0) {
        // A packet the demuxer rejects (a raw DV frame that a cut has damaged) is a
        // damaged frame: it is left out, and the copy goes on from where the demuxer
        // stands. A failure that makes no headway, or one of the storage, ends the copy.
        const int64_t at = avio_tell(input_->pb);
        if (at == failed_at || input_->pb->error < 0)
          throw CannotReadSource(job_.input, AvReason(read));
        failed_at = at;
        ++damaged;
        continue;
      }
      if (progress) progress->SetDone(avio_tell(input_->pb));
      const bool past = !Copy(packet.get());
      av_packet_unref(packet.get());
      if (past) break;
    }
    events_.WriteUntil(INT64_MAX, Writer());
    return damaged;
  }

 private:
  // Copies one packet unless it is outside the clip; false once the clip is past.
  bool Copy(AVPacket* packet) {
    const AVStream* in = input_->streams[packet->stream_index];
    AVStream* out = output_of_[static_cast<size_t>(packet->stream_index)];
    if (!out) return true;
    packet->stream_index = out->index;
    int64_t when = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (clip_) {
      const int64_t at_us = when == AV_NOPTS_VALUE
                                ? clip_->StartUs()
                                : av_rescale_q(when, in->time_base, kMicroseconds);
      const ClipWindow::Place place = clip_->Admit(packet, in->time_base, at_us);
      if (place == ClipWindow::Place::kPast) return false;
      if (place == ClipWindow::Place::kOutside) return true;
      when = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    }
    if (when != AV_NOPTS_VALUE)
      events_.WriteUntil(av_rescale_q(when, in->time_base, kMilliseconds), Writer());
    av_packet_rescale_ts(packet, in->time_base, out->time_base);
    packet->pos = -1;
    Write(packet);  // takes the packet's data and leaves it blank
    return true;
  }

  void Write(AVPacket* packet) {
    if (const int written = av_interleaved_write_frame(output_, packet); written < 0)
      ThrowUnableToWrite(job_.output, AvReason(written));
  }
  EventPackets::Write Writer() {
    return [this](AVPacket* packet) { Write(packet); };
  }

  const MatroskaJob& job_;
  AVFormatContext* input_;
  AVFormatContext* output_;
  std::vector<AVStream*> output_of_;  // by input stream index
  std::optional<ClipWindow> clip_;
  EventPackets& events_;
};

}  // namespace

std::vector<Message> WriteMatroska(const MatroskaJob& job, tembrix::Progress* progress) {
  WriterInput input =
      OpenWriterInput(job.input, job.output, MessageId::kMatroskaIsTheInput, progress);
  // A clip: the input's packets within it, shifted to start at 0; the events and chapters
  // on a clock of the clip's own.
  const WriterTimes times =
      TimesOf(input, FrameClock::Steps::kMillisecond, job.first_frame, job.last_frame);
  const FrameClock& out_clock = times.output;

  MuxFile file(job.output, MuxFile::Writing::kStreamed);
  AVFormatContext* raw_output = nullptr;
  if (avformat_alloc_output_context2(&raw_output, nullptr, "matroska", file.WriteName().c_str()) <
      0) {
    throw CannotCreateFile(job.output);
  }
  OutputContext output(raw_output);
  CopyTags(output.get(), input.context.get(), job);
  std::vector<Message> left_out;
  std::vector<AVStream*> output_of = AddCopiedStreams(output.get(), input.context.get(), left_out);
  const AVStream* subtitles = AddDateTrack(output.get(), job);
  AddChapters(output.get(), job.chapters, out_clock);  // those of the input give way
  output->pb = file.Open();
  WriteHeader(output.get(), job);

  EventPackets events(job.events, out_clock, subtitles, AssPacket);
  PacketCopy copy(job, input.context.get(), output.get(), std::move(output_of), times.clip, events);
  if (const int64_t damaged = copy.Run(progress); damaged > 0) {
    left_out.emplace_back(
        damaged == 1 ? MessageId::kDamagedFrameLeftOut : MessageId::kDamagedFramesLeftOut,
        std::vector<MessageArg>{std::to_string(damaged)});
  }
  if (const int written = av_write_trailer(output.get()); written < 0)
    ThrowUnableToWrite(job.output, AvReason(written));
  file.Close();
  file.Commit(job.file_time);
  return left_out;
}

}  // namespace tembrix::media
