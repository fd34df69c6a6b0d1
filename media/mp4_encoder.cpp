// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp4_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "core/base/errors.h"
#include "core/dv/frame_source.h"
#include "media/av_support.h"
#include "media/burn_in_script.h"
#include "media/libass_fonts.h"
#include "media/mp4_boxes.h"
#include "media/mux_support.h"

namespace tembrix::media {
namespace {

// Turns a DV input into an MP4: the video is deinterlaced, may have the date drawn in, and is
// encoded by libx264, while up to two stereo pairs become AAC. One Lane is built per stream, then
// the text track and chapters are added, and the header is written last of these because the muxer
// must know its streams by then. Transcode pushes each packet through decoder, filter graph and
// encoder, emptying each stage as it goes, and weaves in the date events at the pace of the video.
// After the trailer the closed file may be patched before it is committed.
constexpr int kMaxAudioPairs = 2;

struct CodecFreer {
  // FFmpeg's free calls want the address of the pointer so that they can null it; here they null
  // the deleter's own copy.
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecFreer>;
struct GraphFreer {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
using FilterGraph = std::unique_ptr<AVFilterGraph, GraphFreer>;
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
struct OutputFreer {  // its pb belongs to a MuxFile
  void operator()(AVFormatContext* c) const { avformat_free_context(c); }
};

[[noreturn]] void Fail(const std::string& output, const std::string& what, int error) {
  throw UnableToWrite(output, Message(MessageId::kAboutFile, {what, AvReason(error)}));
}

// FFmpeg reports failure as a negative code, so zero and positive results pass. The text in `what`
// tells the user which step failed.
void Check(int result, const std::string& output, const char* what) {
  if (result < 0) Fail(output, what, result);
}

// One stream of the output with its decoder, filter graph and encoder.
struct Lane {
  // Compared with each packet's stream index; -1 matches no packet.
  int input_index = -1;
  // Borrowed: the format contexts own the two streams, and the graph owns the source and sink
  // below. Only the decoder, encoder and graph are freed with the lane.
  AVStream* in = nullptr;
  AVStream* out = nullptr;
  CodecContext decoder, encoder;
  FilterGraph graph;
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
};

CodecContext OpenDecoder(const AVStream* stream, const std::string& input) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) throw CannotOpenSource(input, "no decoder for its audio or video");
  CodecContext context(avcodec_alloc_context3(codec));
  if (!context) throw Error(Message(MessageId::kOutOfMemory));
  avcodec_parameters_to_context(context.get(), stream->codecpar);
  // The codec parameters do not carry the unit of the packets' timestamps, so the decoder is told
  // it here.
  context->pkt_timebase = stream->time_base;
  // With 0 libavcodec picks the number of threads itself; it has to be set before the codec is
  // opened.
  context->thread_count = 0;
  if (const int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0)
    throw CannotOpenSource(input, AvReason(opened));
  return context;
}

// The graph owns the filter returned. avfilter_init_dict takes the options it knows out of the
// dictionary and leaves any others in it, so the caller still frees the dictionary afterwards.
AVFilterContext* AddFilter(AVFilterGraph* graph, const char* filter, const char* name,
                           AVDictionary** options, const std::string& output) {
  const AVFilter* kind = avfilter_get_by_name(filter);
  if (!kind) throw Error(Message(MessageId::kNoFfmpegFilter, {filter}));
  AVFilterContext* context = avfilter_graph_alloc_filter(graph, kind, name);
  if (!context) throw Error(Message(MessageId::kOutOfMemory));
  Check(avfilter_init_dict(context, options), output, "video filter");
  return context;
}

// The script with each style's face replaced by `family` (unchanged when that is empty):
// FFmpeg's ass filter cannot name libass a face for the faces it does not find.
std::string WithStandInFace(const std::string& script, const std::string& family) {
  if (family.empty()) return script;
  std::string out;
  size_t at = 0;
  while (at < script.size()) {
    size_t end = script.find('\n', at);
    // One past the line break, so that the break is copied with its line; a last line without one
    // ends at the script's end.
    end = end == std::string::npos ? script.size() : end + 1;
    std::string_view line(script.data() + at, end - at);
    const size_t comma = line.find(',');
    // The face is the second field of a style, between the first two commas: "Style:
    // Date,Arial,36" becomes "Style: Date,WenQuanYi Zen Hei,36" with that family.
    if (line.starts_with("Style: ") && comma != std::string_view::npos) {
      const size_t next = line.find(',', comma + 1);
      out.append(line.substr(0, comma + 1)).append(family);
      if (next != std::string_view::npos) out.append(line.substr(next));
    } else {
      out.append(line);
    }
    at = end;
  }
  return out;
}

// buffer -> bwdif -> format -> [ass] -> buffersink. bwdif takes the field order each
// frame carries: the DV decoder sets it from the frame's own header. The date is drawn
// at the stored size (720 x 576 or 480), as the script's frame is, like the ASS preview
// draws it; the display aspect stays the stream's sample aspect.
void BuildVideoGraph(Lane& lane, const std::string& output, const std::string& burn_in_file) {
  lane.graph.reset(avfilter_graph_alloc());
  AVFilterGraph* graph = lane.graph.get();
  const AVCodecContext* d = lane.decoder.get();
  char args[256];
  // An unknown sample aspect has a numerator of 0; square pixels are assumed then.
  const AVRational sar = d->sample_aspect_ratio.num > 0 ? d->sample_aspect_ratio : AVRational{1, 1};
  // The source cannot learn these from the frames before the graph is configured. The time base is
  // the input stream's, because the decoded frames keep the timestamps of their packets.
  std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                d->width, d->height, d->pix_fmt, lane.in->time_base.num, lane.in->time_base.den,
                sar.num, sar.den);
  Check(avfilter_graph_create_filter(&lane.source, avfilter_get_by_name("buffer"), "in", args,
                                     nullptr, graph),
        output, "video filter");
  Check(avfilter_graph_create_filter(&lane.sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                     nullptr, graph),
        output, "video filter");
  // Kept in the order of the flow: the loop at the end links each filter to the next, so the
  // optional date filter needs no linking of its own.
  std::vector<AVFilterContext*> chain{lane.source};
  {
    AVDictionary* options = nullptr;
    // One picture out for each frame in, not one per field: 25 frames a second stay 25. The
    // encoder's frame rate and the packet durations in DrainEncoder count on this.
    av_dict_set(&options, "mode", "send_frame", 0);
    av_dict_set(&options, "parity", "auto", 0);
    // Filters every frame, including those not flagged as interlaced.
    av_dict_set(&options, "deint", "all", 0);
    chain.push_back(AddFilter(graph, "bwdif", "deinterlace", &options, output));
    av_dict_free(&options);
  }
  {
    AVDictionary* options = nullptr;
    // Comes after bwdif so that the chroma is rescaled on whole pictures; before it, lines of two
    // different moments would be mixed.
    av_dict_set(&options, "pix_fmts", "yuv420p", 0);
    chain.push_back(AddFilter(graph, "format", "yuv420p", &options, output));
    av_dict_free(&options);
  }
  if (!burn_in_file.empty()) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "filename", burn_in_file.c_str(), 0);
    if (const LibassFonts fonts = ShippedLibassFonts(); !fonts.folder.empty()) {
      av_dict_set(&options, "fontsdir", fonts.folder.c_str(), 0);
    }
    chain.push_back(AddFilter(graph, "ass", "date", &options, output));
    av_dict_free(&options);
  }
  chain.push_back(lane.sink);
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    Check(avfilter_link(chain[i], 0, chain[i + 1], 0), output, "video filter");
  // Settles formats and sizes along the chain and inserts converters where neighbours differ.
  // AddVideoLane can read the sink's properties only after this.
  Check(avfilter_graph_config(graph, nullptr), output, "video filter");
}

// abuffer -> aformat (AAC's planar float) -> abuffersink in frames of 1024 samples.
void BuildAudioGraph(Lane& lane, const std::string& output) {
  lane.graph.reset(avfilter_graph_alloc());
  const AVCodecContext* d = lane.decoder.get();
  // Stands when the decoder reports no channels.
  char layout[64] = "stereo";
  if (d->ch_layout.nb_channels > 0)
    av_channel_layout_describe(&d->ch_layout, layout, sizeof layout);
  char args[256];
  std::snprintf(args, sizeof args, "sample_rate=%d:sample_fmt=%s:channel_layout=%s:time_base=%d/%d",
                d->sample_rate, av_get_sample_fmt_name(d->sample_fmt), layout,
                lane.in->time_base.num, lane.in->time_base.den);
  Check(avfilter_graph_create_filter(&lane.source, avfilter_get_by_name("abuffer"), "in", args,
                                     nullptr, lane.graph.get()),
        output, "audio filter");
  Check(avfilter_graph_create_filter(&lane.sink, avfilter_get_by_name("abuffersink"), "out",
                                     nullptr, nullptr, lane.graph.get()),
        output, "audio filter");
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  // The names are seen from the parsed text: its open input connects to the output of our source,
  // called "in", and its open output to our sink, called "out". That is why the source goes into
  // `outputs` and the sink into `inputs`.
  outputs->name = av_strdup("in");
  outputs->filter_ctx = lane.source;
  inputs->name = av_strdup("out");
  inputs->filter_ctx = lane.sink;
  const int parsed =
      avfilter_graph_parse_ptr(lane.graph.get(), "aformat=sample_fmts=fltp:channel_layouts=stereo",
                               &inputs, &outputs, nullptr);
  // Freed before the result is checked, because Check may throw.
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  Check(parsed, output, "audio filter");
  Check(avfilter_graph_config(lane.graph.get(), nullptr), output, "audio filter");
  // The AAC encoder wants frames of this length, whatever the decoder delivers. At 48000 Hz and 25
  // frames a second a DV frame brings 1920 samples: 1024 go out and 896 wait for the next. Only
  // the last frame may be shorter.
  av_buffersink_set_frame_size(lane.sink, 1024);
}

// True when any sample of the stream's 16-bit PCM packets is not 0: a second stereo
// pair that a camcorder recorded nothing on is all zeros. Reads the input once more,
// stopping at the first sound.
bool HasSignal(const std::string& input, int stream_index) {
  FormatContext context;
  try {
    context = OpenInput(input, InputFormats::kDv);
  } catch (const SourceError&) {
    // In doubt the pair counts as having sound, so a failure here never drops a recording.
    return true;
  }
  if (avformat_find_stream_info(context.get(), nullptr) < 0) return true;
  const AVStream* stream = context->streams[stream_index];
  if (stream->codecpar->codec_id != AV_CODEC_ID_PCM_S16LE &&
      stream->codecpar->codec_id != AV_CODEC_ID_PCM_S16BE)
    return true;  // not PCM: kept
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    if (static_cast<int>(i) != stream_index) context->streams[i]->discard = AVDISCARD_ALL;
  }
  Packet packet(av_packet_alloc());
  while (av_read_frame(context.get(), packet.get()) >= 0) {
    // A 16-bit sample is non-zero exactly when one of its bytes is, so the test works on bytes and
    // serves both byte orders.
    const bool sound =
        packet->stream_index == stream_index &&
        std::any_of(packet->data, packet->data + packet->size, [](uint8_t b) { return b != 0; });
    av_packet_unref(packet.get());
    if (sound) return true;
  }
  return false;
}

// The video lane: the DV stream decoded, through the video graph with the burn-in
// script, encoded by libx264 at the graph's size and aspect.
void AddVideoLane(std::vector<Lane>& lanes, AVFormatContext* output, AVStream* dv,
                  const FrameClock& clock, const Mp4Job& job) {
  // Has to be the first lane added, since Transcode takes the front one for the video. The
  // reference is good only until the vector grows again.
  Lane& video = lanes.emplace_back();
  video.input_index = dv->index;
  video.in = dv;
  video.decoder = OpenDecoder(dv, job.input);
  {
    // The ass filter reads the script while it is being initialised, so the scratch script is
    // needed only until the graph is built.
    std::optional<ScratchScript> burn_in;
    if (!job.burn_in_script.empty()) {
      burn_in.emplace(WithStandInFace(job.burn_in_script, ShippedLibassFonts().family));
    }
    BuildVideoGraph(video, job.output, burn_in ? burn_in->Path() : std::string());
  }
  const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
  if (!x264) throw Error(Message(MessageId::kNoX264));
  video.encoder.reset(avcodec_alloc_context3(x264));
  AVCodecContext* e = video.encoder.get();
  // Size, format, aspect and time base come from the configured sink and not from the decoder, so
  // the encoder fits whatever the filters hand it.
  e->width = av_buffersink_get_w(video.sink);
  e->height = av_buffersink_get_h(video.sink);
  e->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(video.sink));
  e->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(video.sink);
  e->time_base = av_buffersink_get_time_base(video.sink);
  // Given separately because the time base may be much finer than one frame, such as 1/1000
  // against 1/25.
  e->framerate = clock.FrameRate();
  e->thread_count = 0;
  // Puts the parameter sets into the codec's extradata, where the MP4 muxer looks for them, and so
  // must be set before the encoder is opened.
  e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", job.preset.c_str(), 0);
  av_dict_set_int(&options, "crf", job.crf, 0);
  const int opened = avcodec_open2(e, x264, &options);
  av_dict_free(&options);
  if (opened < 0) throw Error(Message(MessageId::kX264Refused, {job.preset}));
  video.out = avformat_new_stream(output, nullptr);
  // Copied after opening, as the extradata does not exist before.
  avcodec_parameters_from_context(video.out->codecpar, e);
  // Only a proposal: avformat_write_header may choose another, which is why DrainEncoder rescales
  // to the stream's value at that time.
  video.out->time_base = e->time_base;
  video.out->sample_aspect_ratio = e->sample_aspect_ratio;
  video.out->disposition = AV_DISPOSITION_DEFAULT;
}

// Audio: each stereo pair a stream of the input, as AAC; the second only with signal.
// Returns the notes for the summary.
std::vector<Message> AddAudioLanes(std::vector<Lane>& lanes, AVFormatContext* output,
                                   const AVFormatContext* input, const Mp4Job& job) {
  std::vector<Message> notes;
  std::vector<AVStream*> pairs;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        static_cast<int>(pairs.size()) < kMaxAudioPairs)
      pairs.push_back(input->streams[i]);
  }
  for (size_t p = 0; p < pairs.size(); ++p) {
    // Only the second pair is tested; the first is kept even when silent. A pair left out gets no
    // lane, and Decode then drops its packets.
    if (p == 1 && !HasSignal(job.input, pairs[p]->index)) {
      notes.emplace_back(MessageId::kSilentPairLeftOut);
      continue;
    }
    Lane& audio = lanes.emplace_back();
    audio.input_index = pairs[p]->index;
    audio.in = pairs[p];
    audio.decoder = OpenDecoder(pairs[p], job.input);
    BuildAudioGraph(audio, job.output);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    audio.encoder.reset(avcodec_alloc_context3(aac));
    AVCodecContext* e = audio.encoder.get();
    e->sample_rate = av_buffersink_get_sample_rate(audio.sink);
    e->sample_fmt = AV_SAMPLE_FMT_FLTP;
    // The same stereo planar float that the audio graph's aformat delivers.
    av_channel_layout_default(&e->ch_layout, 2);
    e->bit_rate = 192000;
    e->time_base = {1, e->sample_rate};
    e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(e, aac, nullptr), job.output, "AAC encoder");
    audio.out = avformat_new_stream(output, nullptr);
    avcodec_parameters_from_context(audio.out->codecpar, e);
    audio.out->time_base = e->time_base;
    audio.out->disposition = p == 0 ? AV_DISPOSITION_DEFAULT : 0;
  }
  return notes;
}

// The date-time track: mov_text made by libavcodec's encoder from the ASS events.
AVStream* AddDateTrack(CodecContext& encoder, AVFormatContext* output, const Mp4Job& job) {
  const AVCodec* mov_text = avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT);
  // Placed in the caller's holder because MovTextPacket goes on using this encoder until the last
  // event is written.
  encoder.reset(avcodec_alloc_context3(mov_text));
  AVCodecContext* e = encoder.get();
  e->time_base = kMilliseconds;
  // Allocated with FFmpeg's allocator, because the codec context frees it. The extra byte is a
  // closing zero, which the size below leaves out. The encoder reads the header as it opens, so it
  // has to be in place by then.
  e->subtitle_header = static_cast<uint8_t*>(av_mallocz(job.ass_header.size() + 1));
  std::memcpy(e->subtitle_header, job.ass_header.data(), job.ass_header.size());
  e->subtitle_header_size = static_cast<int>(job.ass_header.size());
  Check(avcodec_open2(e, mov_text, nullptr), job.output, "mov_text encoder");
  AVStream* text = avformat_new_stream(output, nullptr);
  avcodec_parameters_from_context(text->codecpar, e);
  text->time_base = kMilliseconds;
  text->disposition = job.subtitles_default ? AV_DISPOSITION_DEFAULT : 0;
  av_dict_set(&text->metadata, "language", job.subtitle_language.c_str(), 0);
  av_dict_set(&text->metadata, "handler_name", "Date/time", 0);
  return text;
}

// An event's packet of the mov_text encoder's making; one it cannot hold is left out.
EventPackets::Payload MovTextPacket(AVCodecContext* encoder) {
  return [encoder](const std::string& line, int64_t duration_ms, AVPacket& packet) {
    AVSubtitleRect rect{};
    rect.type = SUBTITLE_ASS;
    rect.ass = const_cast<char*>(line.c_str());
    AVSubtitleRect* rects[] = {&rect};
    AVSubtitle subtitle{};
    subtitle.num_rects = 1;
    subtitle.rects = rects;
    // The start time stays 0, so the end time is the duration.
    subtitle.end_display_time = static_cast<uint32_t>(duration_ms);
    uint8_t buffer[4096];
    const int size = avcodec_encode_subtitle(encoder, buffer, sizeof buffer, &subtitle);
    // Text too long for the buffer ends up here as well: one event is lost, not the whole job.
    if (size < 0) return false;
    if (av_new_packet(&packet, size) < 0) throw Error(Message(MessageId::kOutOfMemory));
    std::memcpy(packet.data, buffer, static_cast<size_t>(size));
    return true;
  };
}

// faststart: the index first, so a browser plays at once; use_metadata_tags: the
// QuickTime creation date with its zone, which galleries read first.
void WriteHeader(AVFormatContext* output, const Mp4Job& job) {
  // The tags go into the file with the header, so they have to be set before it is written.
  if (!job.creation_time.empty())
    av_dict_set(&output->metadata, "creation_time", job.creation_time.c_str(), 0);
  if (!job.creation_date.empty())
    av_dict_set(&output->metadata, "com.apple.quicktime.creationdate", job.creation_date.c_str(),
                0);
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart+use_metadata_tags", 0);
  const int header = avformat_write_header(output, &options);
  // Freed before Check, which may throw.
  av_dict_free(&options);
  Check(header, job.output, "MP4 header");
}

// The input's packets through the lanes' decoders, filters and encoders into the output,
// the date-time events interleaved.
class Transcode {
 public:
  // The job, lanes and events are held by reference and the contexts as plain pointers, so all of
  // them must outlive this object. The list must already hold the video lane, because the body
  // reads its front.
  Transcode(const Mp4Job& job, AVFormatContext* input, AVFormatContext* output,
            std::vector<Lane>& lanes, const FrameClock& out_clock, std::optional<ClipWindow> clip,
            std::optional<EventPackets>& events)
      : job_(job),
        input_(input),
        output_(output),
        lanes_(lanes),
        frame_duration_(out_clock.FrameDuration()),
        clip_(std::move(clip)),
        events_(events),
        packet_(av_packet_alloc()),
        frame_(av_frame_alloc()),
        filtered_(av_frame_alloc()) {
    // The burn-in script's times count from the output's first frame (a Matroska or
    // QuickTime input may start later than 0): the frames pass the filters at those times.
    const AVStream* dv = lanes_.front().in;
    // With a first frame at 80 ms and a 1/1000 time base the shift is 80: a frame stamped 120
    // passes the filters as 40 and gets the 80 back in DrainFilter. Without a script the shift
    // stays 0 and changes nothing.
    if (!job.burn_in_script.empty())
      burn_in_shift_ = av_rescale_q(out_clock.StartUs(1), kMicroseconds, dv->time_base);
  }

  void Run(tembrix::Progress* progress) {
    if (clip_ && job_.first_frame > 1) clip_->Seek(input_);
    while (true) {
      // The exception leaves WriteMp4 before Commit is reached.
      if (progress && progress->IsCancelled()) throw Cancelled();
      const int read = av_read_frame(input_, packet_.get());
      if (read == AVERROR_EOF) break;
      if (read < 0) {
        if (input_->pb && input_->pb->error < 0) throw CannotReadSource(job_.input, AvReason(read));
        continue;
      }
      if (progress) progress->SetDone(avio_tell(input_->pb));
      if (!Decode()) break;
    }
    WriteEventsUntil(INT64_MAX);
    // Decoders, filters and encoders may still hold frames after the last packet; without this the
    // end of the film would be missing.
    for (Lane& lane : lanes_) Flush(lane);
  }

 private:
  // Sends the packet read to its lane's decoder unless it is outside the clip; false
  // once the clip is past.
  bool Decode() {
    Lane* lane = nullptr;
    for (Lane& l : lanes_)
      if (l.input_index == packet_->stream_index) lane = &l;
    // A stream that is not converted, such as a silent second pair.
    if (!lane) {
      av_packet_unref(packet_.get());
      return true;
    }
    const int64_t when = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    const int64_t at_us =
        when == AV_NOPTS_VALUE ? 0 : av_rescale_q(when, lane->in->time_base, kMicroseconds);
    const int64_t clip_start_us = clip_ ? clip_->StartUs() : 0;
    if (clip_) {
      const ClipWindow::Place place = clip_->Admit(packet_.get(), lane->in->time_base, at_us);
      // Every early return has to let go of the packet first, since av_read_frame does not release
      // what it held.
      if (place != ClipWindow::Place::kWithin) av_packet_unref(packet_.get());
      if (place == ClipWindow::Place::kPast) return false;
      if (place == ClipWindow::Place::kOutside) return true;
    }
    // The video alone sets the pace of the events. at_us is still the input's time, so the clip's
    // start comes off: a packet at 12 s in a clip that starts at 10 s asks for the events until
    // 2000 ms.
    if (lane == &lanes_.front())
      WriteEventsUntil(av_rescale_q(at_us - clip_start_us, kMicroseconds, kMilliseconds));
    const int sent = avcodec_send_packet(lane->decoder.get(), packet_.get());
    // The decoder has taken its own reference. The packet must be blank before draining, because
    // DrainEncoder receives the encoded data into the same one.
    av_packet_unref(packet_.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) return true;  // a damaged packet
    DrainDecoder(*lane);
    return true;
  }

  // Ends the stages in the order of the flow, a null packet or frame being the end mark for each.
  // Ending a later stage first would lose what an earlier one still hands on. The lane takes no
  // more input after this.
  void Flush(Lane& lane) {
    avcodec_send_packet(lane.decoder.get(), nullptr);
    DrainDecoder(lane);
    Check(av_buffersrc_add_frame_flags(lane.source, nullptr, 0), job_.output, "filter");
    DrainFilter(lane);
    avcodec_send_frame(lane.encoder.get(), nullptr);
    DrainEncoder(lane);
  }

  void DrainDecoder(Lane& lane) {
    while (true) {
      const int got = avcodec_receive_frame(lane.decoder.get(), frame_.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) return;  // a damaged frame: the filter goes on with the next
      // libavcodec's own estimate, which falls back on the decoding time when a frame has no
      // usable presentation time.
      frame_->pts = frame_->best_effort_timestamp;
      if (&lane == &lanes_.front() && frame_->pts != AV_NOPTS_VALUE) frame_->pts -= burn_in_shift_;
      // The graph takes a reference of its own, so this one remains ours and is released just
      // below.
      Check(av_buffersrc_add_frame_flags(lane.source, frame_.get(), AV_BUFFERSRC_FLAG_KEEP_REF),
            job_.output, "filter");
      av_frame_unref(frame_.get());
      DrainFilter(lane);
    }
  }

  void DrainFilter(Lane& lane) {
    while (true) {
      const int got = av_buffersink_get_frame(lane.sink, filtered_.get());
      // Wanting more input is normal here: bwdif holds a frame back until it has seen the next
      // one.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      Check(got, job_.output, "filter");
      // The sink may count in another unit than the input stream, so the shift is converted first:
      // 80 in 1/1000 is added as 160 when the sink counts in 1/2000.
      if (&lane == &lanes_.front() && filtered_->pts != AV_NOPTS_VALUE)
        filtered_->pts += av_rescale_q(burn_in_shift_, lanes_.front().in->time_base,
                                       av_buffersink_get_time_base(lane.sink));
      // DV frames are all intra pictures, and libx264 takes a type set on a frame as an order.
      // Left in place, it would make each frame a keyframe and swell the file.
      filtered_->pict_type = AV_PICTURE_TYPE_NONE;
      Check(avcodec_send_frame(lane.encoder.get(), filtered_.get()), job_.output, "encoder");
      av_frame_unref(filtered_.get());
      DrainEncoder(lane);
    }
  }

  void DrainEncoder(Lane& lane) {
    while (true) {
      const int received = avcodec_receive_packet(lane.encoder.get(), packet_.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, job_.output, "encoder");
      // A frame lasts one frame period: without it the muxer gives the last one no time.
      if (packet_->duration <= 0 && lane.encoder->codec_type == AVMEDIA_TYPE_VIDEO)
        packet_->duration = av_rescale_q(1, frame_duration_, lane.encoder->time_base);
      // Done after the duration is filled in, so that it is converted together with both
      // timestamps.
      av_packet_rescale_ts(packet_.get(), lane.encoder->time_base, lane.out->time_base);
      // The encoder knows nothing of the output's streams, so the packet has to be given its
      // number here.
      packet_->stream_index = lane.out->index;
      Write(packet_.get());
    }
  }

  void WriteEventsUntil(int64_t ms) {
    // Without events there is no text track, and this does nothing.
    if (events_) events_->WriteUntil(ms, [this](AVPacket* packet) { Write(packet); });
  }
  void Write(AVPacket* packet) {
    // The muxer takes over the packet's data and leaves it blank, so the caller can reuse it
    // without releasing it.
    Check(av_interleaved_write_frame(output_, packet), job_.output, "write");
  }

  const Mp4Job& job_;
  AVFormatContext* input_;
  AVFormatContext* output_;
  std::vector<Lane>& lanes_;  // the video lane first
  AVRational frame_duration_;
  std::optional<ClipWindow> clip_;
  std::optional<EventPackets>& events_;
  int64_t burn_in_shift_ = 0;  // in the DV stream's time base
  Packet packet_;
  Frame frame_, filtered_;
};

}  // namespace

std::vector<Message> WriteMp4(const Mp4Job& job, tembrix::Progress* progress) {
  WriterInput input = OpenWriterInput(job.input, job.output, MessageId::kMp4IsTheInput, progress);
  const WriterTimes times =
      TimesOf(input, FrameClock::Steps::kMicrosecond, job.first_frame, job.last_frame);
  const FrameClock& out_clock = times.output;

  MuxFile file(job.output, MuxFile::Writing::kRewritten);
  // Moving the index to the front and disabling the date track both change bytes already written,
  // so an output written in place is refused.
  if (file.InPlace()) throw Error(Message(MessageId::kMp4NotRegular, {ShownFileName(job.output)}));
  AVFormatContext* raw_output = nullptr;
  if (avformat_alloc_output_context2(&raw_output, nullptr, "mp4", file.WriteName().c_str()) < 0)
    throw CannotCreateFile(job.output);
  // Declared after the MuxFile so that it is destroyed before it, and before the lanes, which
  // point to its streams and so go first.
  std::unique_ptr<AVFormatContext, OutputFreer> output(raw_output);

  std::vector<Lane> lanes;
  AddVideoLane(lanes, output.get(), input.dv, times.input, job);
  std::vector<Message> notes = AddAudioLanes(lanes, output.get(), input.context.get(), job);
  CodecContext text_encoder;
  const AVStream* text =
      job.events.empty() ? nullptr : AddDateTrack(text_encoder, output.get(), job);
  // The MP4 muxer writes the chapters as a chapter text track of its own as well.
  AddChapters(output.get(), job.chapters, out_clock);
  output->pb = file.Open();
  WriteHeader(output.get(), job);

  // Stays empty when the job has no events.
  std::optional<EventPackets> events;
  if (text) events.emplace(job.events, out_clock, text, MovTextPacket(text_encoder.get()));
  Transcode(job, input.context.get(), output.get(), lanes, out_clock, times.clip, events)
      .Run(progress);
  Check(av_write_trailer(output.get()), job.output, "MP4 trailer");
  // Has to come before the patch below, which opens the same file by name and needs the finished
  // index in it.
  file.Close();
  if (text && !job.subtitles_default)
    DisableSubtitleTrack(file.WriteName(), ShownFileName(job.output));
  // Comes last, so the output gets its final name only with the track flag already changed.
  file.Commit(job.file_time);
  return notes;
}

}  // namespace tembrix::media
