// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/matroska_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/file_sink.h"
#include "core/dv/frame_source.h"
#include "media/av_support.h"
#include "media/streaming_file_output.h"

namespace tembrix::media {
namespace {

namespace fs = std::filesystem;

constexpr AVRational kMilliseconds{1, 1000};

struct OutputFreer {  // its pb belongs to a StreamingFileOutput
  void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

// Where frame 1 of the list lies, and the frame rate: as the frame reader counts them.
// AVI and raw DV positions are frame numbers from 0; QuickTime and Matroska streams that
// start later count from their first timestamp.
struct FrameClock {
  AVRational frame_duration{1, 25};
  int64_t origin_ms = 0;

  int64_t StartOf(int64_t frame) const {  // the start of a list frame (from 1), in ms
    return origin_ms + av_rescale_q(frame - 1, frame_duration, kMilliseconds);
  }
  int64_t EndOf(int64_t frame) const { return StartOf(frame + 1); }
};

FrameClock ClockOf(const AVFormatContext* context, const AVStream* stream) {
  FrameClock clock;
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) clock.frame_duration = av_inv_q(rate);
  const std::string_view format = context->iformat->name;
  if (format != "avi" && format != "dv" && stream->start_time != AV_NOPTS_VALUE &&
      stream->start_time > 0) {
    clock.origin_ms = av_rescale_q(stream->start_time, stream->time_base, kMilliseconds);
  }
  return clock;
}

bool FitsMatroska(AVMediaType kind) {
  return kind == AVMEDIA_TYPE_VIDEO || kind == AVMEDIA_TYPE_AUDIO ||
         kind == AVMEDIA_TYPE_SUBTITLE || kind == AVMEDIA_TYPE_ATTACHMENT;
}

// "stream 2 (data, tmcd)": its number, kind and codec or tag.
// "stream %1 (%2, %3)": its index, its kind and its codec as FFmpeg names them.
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

}  // namespace

void SetFileTime(const std::string& file_name, int64_t seconds) {
  struct stat info {};
  if (::stat(file_name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, file_name.c_str(), times, 0);
}

std::vector<Message> WriteMatroska(const MatroskaJob& job, tembrix::Progress* progress) {
  av_log_set_level(AV_LOG_QUIET);  // errors are ours to tell
  std::error_code ignored;
  if (fs::equivalent(job.input, job.output, ignored)) {
    throw Error(Message(MessageId::kMatroskaIsTheInput, {ShownFileName(job.output)}));
  }

  FormatContext input = OpenInput(job.input, InputFormats::kDv);
  if (const int found = avformat_find_stream_info(input.get(), nullptr); found < 0) {
    throw CannotOpenSource(job.input, AvReason(found));
  }
  const AVStream* dv_stream = FindDvStream(input.get());
  if (!dv_stream) throw CannotOpenSource(job.input, Message(MessageId::kNoDvVideoStream));
  const FrameClock clock = ClockOf(input.get(), dv_stream);
  if (progress) {
    const int64_t size = avio_size(input->pb);
    progress->SetTotal(size > 0 ? size : 0);
  }

  FileSink sink(job.output, FileSink::Buffering::kNone);
  StreamingFileOutput file(sink.WriteName(), job.output);
  AVFormatContext* raw_output = nullptr;
  if (avformat_alloc_output_context2(&raw_output, nullptr, "matroska", sink.WriteName().c_str()) <
      0) {
    throw CannotCreateFile(job.output);
  }
  std::unique_ptr<AVFormatContext, OutputFreer> output(raw_output);
  av_dict_copy(&output->metadata, input->metadata, 0);
  // The recording date is the tape's own or none: never the input file's (the time a
  // program wrote it), which would pass for the recording's on a tape without dates.
  av_dict_set(&output->metadata, "creation_time", nullptr, 0);
  av_dict_set(&output->metadata, "DATE_RECORDED", nullptr, 0);
  if (!job.creation_time.empty())
    av_dict_set(&output->metadata, "creation_time", job.creation_time.c_str(), 0);
  if (!job.date_recorded.empty())
    av_dict_set(&output->metadata, "DATE_RECORDED", job.date_recorded.c_str(), 0);
  // A clip: the input's packets from `clip_start` on, each stream's up to `clip_end`,
  // shifted to start at 0; the events and chapters on a clock of the clip's own.
  const bool clip = job.first_frame > 0;
  FrameClock out_clock = clock;
  if (clip) out_clock.origin_ms = 0;
  const int64_t clip_start_us =
      clip ? av_rescale_q(clock.StartOf(job.first_frame), kMilliseconds, kMicroseconds) : 0;
  const int64_t clip_end_us =
      clip ? av_rescale_q(clock.EndOf(job.last_frame), kMilliseconds, kMicroseconds) : 0;
  const int64_t half_frame_us = av_rescale_q(1, clock.frame_duration, kMicroseconds) / 2;

  // Every input stream, as it is. The first stream of each kind is the default one
  // unless the input marks its own.
  bool kind_has_default[AVMEDIA_TYPE_NB] = {};
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* in = input->streams[i];
    if (in->codecpar->codec_type >= 0 && (in->disposition & AV_DISPOSITION_DEFAULT)) {
      kind_has_default[in->codecpar->codec_type] = true;
    }
  }
  std::vector<Message> left_out;
  std::vector<AVStream*> output_of(input->nb_streams, nullptr);  // by input stream index
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* in = input->streams[i];
    if (!FitsMatroska(in->codecpar->codec_type)) {
      left_out.push_back(StreamLeftOut(in));
      continue;
    }
    AVStream* out = avformat_new_stream(output.get(), nullptr);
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

  // The date-time track: ASS, its script header as the codec's private data.
  AVStream* subtitles = avformat_new_stream(output.get(), nullptr);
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

  // A chapter per recording; those of the input give way.
  for (size_t i = 0; i < job.chapters.size(); ++i) {
    const MatroskaChapter& chapter = job.chapters[i];
    auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    if (!out) throw Error(Message(MessageId::kOutOfMemory));
    out->id = static_cast<int64_t>(i) + 1;
    out->time_base = kMilliseconds;
    out->start = out_clock.StartOf(chapter.first_frame);
    out->end = out_clock.EndOf(chapter.last_frame);
    av_dict_set(&out->metadata, "title", chapter.title.c_str(), 0);
    void* grown = av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter*));
    if (!grown) {
      av_dict_free(&out->metadata);
      av_free(out);
      throw Error(Message(MessageId::kOutOfMemory));
    }
    output->chapters = static_cast<AVChapter**>(grown);
    output->chapters[output->nb_chapters++] = out;
  }

  output->pb = file.Context();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "default_mode", "passthrough", 0);  // the dispositions set above
  av_dict_set(&options, "write_crc32", job.checksums ? "1" : "0", 0);
  const int header_written = avformat_write_header(output.get(), &options);
  av_dict_free(&options);
  if (header_written < 0) {  // a stream that Matroska cannot hold, most likely
    throw UnableToWrite(job.output, AvReason(header_written));
  }

  Packet packet(av_packet_alloc());
  if (!packet) throw Error(Message(MessageId::kOutOfMemory));
  const auto write = [&](AVPacket* p) {
    if (const int written = av_interleaved_write_frame(output.get(), p); written < 0) {
      throw UnableToWrite(job.output, AvReason(written));
    }
  };
  // Subtitle events go in as the copy reaches their start; the muxer interleaves them.
  size_t next_event = 0;
  const auto write_events_until = [&](int64_t time_ms) {
    for (; next_event < job.events.size(); ++next_event) {
      const MatroskaSubtitleEvent& event = job.events[next_event];
      const int64_t start = out_clock.StartOf(event.first_frame);
      if (start > time_ms) break;
      const std::string data = std::to_string(next_event) + "," + event.fields;
      Packet entry(av_packet_alloc());
      if (!entry || av_new_packet(entry.get(), static_cast<int>(data.size())) < 0)
        throw Error(Message(MessageId::kOutOfMemory));
      std::memcpy(entry->data, data.data(), data.size());
      entry->pts = entry->dts = av_rescale_q(start, kMilliseconds, subtitles->time_base);
      entry->duration = av_rescale_q(out_clock.EndOf(event.last_frame) - start, kMilliseconds,
                                     subtitles->time_base);
      entry->flags |= AV_PKT_FLAG_KEY;
      entry->stream_index = subtitles->index;
      write(entry.get());
    }
  };

  if (clip && job.first_frame > 1) {
    // Every DV frame is a key frame: the demuxer stands at or before the clip's start
    // (a second early, for audio stored ahead of its video), and the copy skips to it.
    const int64_t target = std::max<int64_t>(0, clip_start_us - AV_TIME_BASE);
    if (avformat_seek_file(input.get(), -1, INT64_MIN, target, target, 0) < 0)
      avformat_seek_file(input.get(), -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
  }
  int64_t damaged = 0;
  int64_t failed_at = -1;
  while (true) {
    if (progress && progress->IsCancelled()) throw Cancelled();
    const int read = av_read_frame(input.get(), packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) {
      // A packet the demuxer rejects (a raw DV frame that a cut has damaged) is a damaged
      // frame: it is left out, and the copy goes on from where the demuxer stands. A
      // failure that makes no headway, or one of the storage, ends the copy.
      const int64_t at = avio_tell(input->pb);
      if (at == failed_at || input->pb->error < 0)
        throw CannotReadSource(job.input, AvReason(read));
      failed_at = at;
      ++damaged;
      continue;
    }
    if (progress) progress->SetDone(avio_tell(input->pb));
    const AVStream* in = input->streams[packet->stream_index];
    AVStream* out = output_of[static_cast<size_t>(packet->stream_index)];
    if (!out) {
      av_packet_unref(packet.get());
      continue;
    }
    packet->stream_index = out->index;
    int64_t when = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (clip) {
      // A packet belongs to the clip when its middle lies within it: a video frame by
      // its own time, audio with the frames it plays under. The copy ends a second past
      // the clip, when every stream has passed its end.
      const int64_t at_us =
          when == AV_NOPTS_VALUE ? clip_start_us : av_rescale_q(when, in->time_base, kMicroseconds);
      if (at_us >= clip_end_us + AV_TIME_BASE) break;
      const int64_t middle_us =
          at_us + (packet->duration > 0
                       ? av_rescale_q(packet->duration, in->time_base, kMicroseconds) / 2
                       : half_frame_us);
      if (middle_us < clip_start_us || middle_us >= clip_end_us) {
        av_packet_unref(packet.get());
        continue;
      }
      const int64_t shift = av_rescale_q(clip_start_us, kMicroseconds, in->time_base);
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= shift;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
      when = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    }
    if (when != AV_NOPTS_VALUE)
      write_events_until(av_rescale_q(when, in->time_base, kMilliseconds));
    av_packet_rescale_ts(packet.get(), in->time_base, out->time_base);
    packet->pos = -1;
    write(packet.get());  // takes the packet's data and leaves it blank
  }
  write_events_until(INT64_MAX);
  if (damaged > 0) {
    left_out.emplace_back(
        damaged == 1 ? MessageId::kDamagedFrameLeftOut : MessageId::kDamagedFramesLeftOut,
        std::vector<MessageArg>{std::to_string(damaged)});
  }
  if (const int written = av_write_trailer(output.get()); written < 0) {
    throw UnableToWrite(job.output, AvReason(written));
  }
  if (!file.Finish()) throw UnableToWrite(job.output, errno);
  sink.Commit();
  if (job.file_time && !sink.InPlace()) SetFileTime(job.output, *job.file_time);
  return left_out;
}

}  // namespace tembrix::media
