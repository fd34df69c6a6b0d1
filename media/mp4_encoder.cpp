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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/file_sink.h"
#include "core/base/temporary_file.h"
#include "core/base/unique_fd.h"
#include "core/dv/frame_source.h"
#include "media/av_support.h"

namespace tembrix::media {
namespace {

namespace fs = std::filesystem;

constexpr AVRational kMilliseconds{1, 1000};
constexpr int kMaxAudioPairs = 2;

struct CodecFreer {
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
struct OutputCloser {
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

[[noreturn]] void Fail(const std::string& output, const std::string& what, int error) {
  throw UnableToWrite(output, Message(MessageId::kAboutFile, {what, AvReason(error)}));
}

void Check(int result, const std::string& output, const char* what) {
  if (result < 0) Fail(output, what, result);
}

// One stream of the output with its decoder, filter graph and encoder.
struct Lane {
  int input_index = -1;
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
  context->pkt_timebase = stream->time_base;
  context->thread_count = 0;
  if (const int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0)
    throw CannotOpenSource(input, AvReason(opened));
  return context;
}

// The burn-in script in a scratch file of the temporary folder, since the ass filter
// reads a file; libass reads it whole when the filter starts, so it is removed as soon
// as the filter graph is made (or when that fails). Its name is made of safe characters
// only (the folder of TMPDIR only when it has no others), and it reaches the filter as an
// option's value, never through a graph description, whose parser gives ':', ',', '['
// and quotes a meaning. It is a scratch name like any other ("tembrix-burn-in.ass.part-
// HOST-BOOT-PID-N"), so the next run removes a script that a killed one left; older
// versions named it "tembrix-burn-in-XXXXXX.ass", which goes once more than a day old.
class ScratchScript {
 public:
  explicit ScratchScript(const std::string& script) {
    std::string folder = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp == '/' && IsSafe(tmp)) {
      folder = tmp;
    }
    RemoveOlderScripts(folder);
    file_.emplace(folder + "/tembrix-burn-in.ass");
    std::string name = file_->Name();
    if (!IsSafe(name)) {  // a host name of other characters: a name of its own
      file_.reset();
      name = folder + "/tembrix-burn-in-XXXXXX.ass";
      UniqueFd fd(::mkstemps(name.data(), 4));
      if (!fd.IsValid()) throw CannotCreateFile(name, errno);
      path_ = name;
      if (!fd.WriteAll(script) || !fd.Close()) throw UnableToWrite(path_, errno);
      return;
    }
    UniqueFd fd = UniqueFd::Open(name.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (!fd.IsValid() || ::fchmod(fd.Get(), 0600) != 0) throw CannotCreateFile(name, errno);
    if (!fd.WriteAll(script) || !fd.Close()) throw UnableToWrite(name, errno);
    path_ = name;
  }
  ~ScratchScript() {
    if (!file_ && !path_.empty()) ::unlink(path_.c_str());
  }
  ScratchScript(const ScratchScript&) = delete;
  ScratchScript& operator=(const ScratchScript&) = delete;
  const std::string& Path() const { return path_; }

 private:
  static bool IsSafe(std::string_view name) {
    return name.find_first_not_of(
               "/._-+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
           std::string_view::npos;
  }
  // The scripts of older versions more than a day old: a run that young may still be
  // drawing from its script.
  static void RemoveOlderScripts(const std::string& folder) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (name.size() != std::string_view("tembrix-burn-in-XXXXXX.ass").size() ||
          !name.starts_with("tembrix-burn-in-") || !name.ends_with(".ass") ||
          !entry->is_regular_file(error) || entry->is_symlink(error)) {
        continue;
      }
      const auto modified = entry->last_write_time(error);
      if (!error && now - modified > std::chrono::hours(24)) fs::remove(entry->path(), error);
      error.clear();
    }
  }

  std::optional<TemporaryFile> file_;  // removes the script when it goes
  std::string path_;
};

AVFilterContext* AddFilter(AVFilterGraph* graph, const char* filter, const char* name,
                           AVDictionary** options, const std::string& output) {
  const AVFilter* kind = avfilter_get_by_name(filter);
  if (!kind) throw Error(Message(MessageId::kNoFfmpegFilter, {filter}));
  AVFilterContext* context = avfilter_graph_alloc_filter(graph, kind, name);
  if (!context) throw Error(Message(MessageId::kOutOfMemory));
  Check(avfilter_init_dict(context, options), output, "video filter");
  return context;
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
  const AVRational sar = d->sample_aspect_ratio.num > 0 ? d->sample_aspect_ratio : AVRational{1, 1};
  std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                d->width, d->height, d->pix_fmt, lane.in->time_base.num, lane.in->time_base.den,
                sar.num, sar.den);
  Check(avfilter_graph_create_filter(&lane.source, avfilter_get_by_name("buffer"), "in", args,
                                     nullptr, graph),
        output, "video filter");
  Check(avfilter_graph_create_filter(&lane.sink, avfilter_get_by_name("buffersink"), "out", nullptr,
                                     nullptr, graph),
        output, "video filter");
  std::vector<AVFilterContext*> chain{lane.source};
  {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "mode", "send_frame", 0);
    av_dict_set(&options, "parity", "auto", 0);
    av_dict_set(&options, "deint", "all", 0);
    chain.push_back(AddFilter(graph, "bwdif", "deinterlace", &options, output));
    av_dict_free(&options);
  }
  {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "pix_fmts", "yuv420p", 0);
    chain.push_back(AddFilter(graph, "format", "yuv420p", &options, output));
    av_dict_free(&options);
  }
  if (!burn_in_file.empty()) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "filename", burn_in_file.c_str(), 0);
    chain.push_back(AddFilter(graph, "ass", "date", &options, output));
    av_dict_free(&options);
  }
  chain.push_back(lane.sink);
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    Check(avfilter_link(chain[i], 0, chain[i + 1], 0), output, "video filter");
  Check(avfilter_graph_config(graph, nullptr), output, "video filter");
}

// abuffer -> aformat (AAC's planar float) -> abuffersink in frames of 1024 samples.
void BuildAudioGraph(Lane& lane, const std::string& output) {
  lane.graph.reset(avfilter_graph_alloc());
  const AVCodecContext* d = lane.decoder.get();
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
  outputs->name = av_strdup("in");
  outputs->filter_ctx = lane.source;
  inputs->name = av_strdup("out");
  inputs->filter_ctx = lane.sink;
  const int parsed =
      avfilter_graph_parse_ptr(lane.graph.get(), "aformat=sample_fmts=fltp:channel_layouts=stereo",
                               &inputs, &outputs, nullptr);
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  Check(parsed, output, "audio filter");
  Check(avfilter_graph_config(lane.graph.get(), nullptr), output, "audio filter");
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
    const bool sound =
        packet->stream_index == stream_index &&
        std::any_of(packet->data, packet->data + packet->size, [](uint8_t b) { return b != 0; });
    av_packet_unref(packet.get());
    if (sound) return true;
  }
  return false;
}

// Big-endian box sizes and types of an MP4 file.
uint64_t BigEndian(std::string_view bytes) {
  uint64_t value = 0;
  for (const char c : bytes) value = value << 8 | static_cast<unsigned char>(c);
  return value;
}

// FFmpeg's MP4 muxer enables the first track of each kind whatever its disposition, and
// players take an enabled subtitle track as one to show. Unless it is to be shown without
// being chosen, the date track's header is marked not enabled in the finished file, as
// the muxer marks its own chapter text track; it stays in the player's subtitle menu.
void DisableSubtitleTrack(const std::string& file, const std::string& shown) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  const auto fail = [&] { return Error(Message(MessageId::kCannotMarkDateTrack, {shown})); };
  uint64_t offset = 0;
  std::string moov;
  while (moov.empty()) {
    std::string head(16, '\0');
    stream.seekg(static_cast<std::streamoff>(offset));
    if (!stream.read(head.data(), 8)) throw fail();
    uint64_t size = BigEndian(std::string_view(head).substr(0, 4));
    if (size == 1 && stream.read(head.data() + 8, 8))
      size = BigEndian(std::string_view(head).substr(8, 8));
    if (size < 8) throw fail();
    if (head.compare(4, 4, "moov") == 0) {
      if (size > (uint64_t{1} << 30)) throw fail();
      moov.resize(size);
      stream.seekg(static_cast<std::streamoff>(offset));
      if (!stream.read(moov.data(), static_cast<std::streamsize>(size))) throw fail();
    } else {
      offset += size;
    }
  }
  // The boxes of a type among those in [begin, end) of `moov`.
  const auto children = [&](size_t begin, size_t end, const char* type) {
    std::vector<size_t> found;
    for (size_t at = begin; at + 8 <= end;) {
      const uint64_t size = BigEndian(std::string_view(moov).substr(at, 4));
      if (size < 8 || at + size > end) break;
      if (moov.compare(at + 4, 4, type) == 0) found.push_back(at);
      at += size;
    }
    return found;
  };
  const auto end_of = [&](size_t box) {
    return box + BigEndian(std::string_view(moov).substr(box, 4));
  };
  for (const size_t trak : children(8, moov.size(), "trak")) {
    const auto tkhd = children(trak + 8, end_of(trak), "tkhd");
    const auto mdia = children(trak + 8, end_of(trak), "mdia");
    if (tkhd.empty() || mdia.empty()) continue;
    const auto hdlr = children(mdia[0] + 8, end_of(mdia[0]), "hdlr");
    // hdlr: header, version and flags, pre_defined, then the handler type.
    if (hdlr.empty() || moov.compare(hdlr[0] + 16, 4, "sbtl") != 0) continue;
    const size_t flags = tkhd[0] + 11;  // the low byte of the version-and-flags word
    const char cleared = static_cast<char>(moov[flags] & ~0x01);
    stream.seekp(static_cast<std::streamoff>(offset + flags));
    if (!stream.write(&cleared, 1) || !stream.flush()) throw fail();
  }
}

}  // namespace

std::vector<Message> WriteMp4(const Mp4Job& job, tembrix::Progress* progress) {
  av_log_set_level(AV_LOG_QUIET);
  std::error_code ignored;
  if (fs::equivalent(job.input, job.output, ignored)) {
    throw Error(Message(MessageId::kMp4IsTheInput, {ShownFileName(job.output)}));
  }
  std::vector<Message> notes;
  FormatContext input = OpenInput(job.input, InputFormats::kDv);
  if (const int found = avformat_find_stream_info(input.get(), nullptr); found < 0)
    throw CannotOpenSource(job.input, AvReason(found));
  AVStream* dv = FindDvStream(input.get());
  if (!dv) throw CannotOpenSource(job.input, Message(MessageId::kNoDvVideoStream));
  if (progress) {
    const int64_t size = avio_size(input->pb);
    progress->SetTotal(size > 0 ? size : 0);
  }
  AVRational rate = dv->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = dv->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = {25, 1};
  const AVRational frame_duration = av_inv_q(rate);
  const int64_t origin_us = dv->start_time != AV_NOPTS_VALUE && dv->start_time > 0 &&
                                    std::string_view(input->iformat->name) != "avi" &&
                                    std::string_view(input->iformat->name) != "dv"
                                ? av_rescale_q(dv->start_time, dv->time_base, kMicroseconds)
                                : 0;
  const auto frame_us = [&](int64_t frame) {  // the start of a list frame (from 1)
    return origin_us + av_rescale_q(frame - 1, frame_duration, kMicroseconds);
  };
  const bool clip = job.first_frame > 0;
  const int64_t clip_start_us = clip ? frame_us(job.first_frame) : 0;
  const int64_t clip_end_us = clip ? frame_us(job.last_frame + 1) : INT64_MAX;
  const int64_t half_frame_us = av_rescale_q(1, frame_duration, kMicroseconds) / 2;
  const int64_t out_origin_us = clip ? 0 : origin_us;
  const auto out_frame_ms = [&](int64_t frame) {
    return av_rescale_q(out_origin_us + av_rescale_q(frame - 1, frame_duration, kMicroseconds),
                        kMicroseconds, kMilliseconds);
  };

  FileSink sink(job.output, FileSink::Buffering::kNone);
  if (sink.InPlace()) throw Error(Message(MessageId::kMp4NotRegular, {ShownFileName(job.output)}));
  AVFormatContext* raw_output = nullptr;
  if (avformat_alloc_output_context2(&raw_output, nullptr, "mp4", sink.WriteName().c_str()) < 0)
    throw CannotCreateFile(job.output);
  std::unique_ptr<AVFormatContext, OutputCloser> output(raw_output);

  // Video.
  std::vector<Lane> lanes;
  lanes.emplace_back();
  Lane& video = lanes.back();
  video.input_index = dv->index;
  video.in = dv;
  video.decoder = OpenDecoder(dv, job.input);
  {
    std::optional<ScratchScript> burn_in;
    if (!job.burn_in_script.empty()) burn_in.emplace(job.burn_in_script);
    BuildVideoGraph(video, job.output, burn_in ? burn_in->Path() : std::string());
  }
  {
    const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
    if (!x264) throw Error(Message(MessageId::kNoX264));
    video.encoder.reset(avcodec_alloc_context3(x264));
    AVCodecContext* e = video.encoder.get();
    e->width = av_buffersink_get_w(video.sink);
    e->height = av_buffersink_get_h(video.sink);
    e->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(video.sink));
    e->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(video.sink);
    e->time_base = av_buffersink_get_time_base(video.sink);
    e->framerate = rate;
    e->thread_count = 0;
    e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", job.preset.c_str(), 0);
    av_dict_set_int(&options, "crf", job.crf, 0);
    const int opened = avcodec_open2(e, x264, &options);
    av_dict_free(&options);
    if (opened < 0) throw Error(Message(MessageId::kX264Refused, {job.preset}));
    video.out = avformat_new_stream(output.get(), nullptr);
    avcodec_parameters_from_context(video.out->codecpar, e);
    video.out->time_base = e->time_base;
    video.out->sample_aspect_ratio = e->sample_aspect_ratio;
    video.out->disposition = AV_DISPOSITION_DEFAULT;
  }

  // Audio: each stereo pair a stream of the input; the second only with signal.
  std::vector<AVStream*> pairs;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        static_cast<int>(pairs.size()) < kMaxAudioPairs)
      pairs.push_back(input->streams[i]);
  }
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (p == 1 && !HasSignal(job.input, pairs[p]->index)) {
      notes.emplace_back(MessageId::kSilentPairLeftOut);
      continue;
    }
    lanes.emplace_back();
    Lane& audio = lanes.back();
    audio.input_index = pairs[p]->index;
    audio.in = pairs[p];
    audio.decoder = OpenDecoder(pairs[p], job.input);
    BuildAudioGraph(audio, job.output);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    audio.encoder.reset(avcodec_alloc_context3(aac));
    AVCodecContext* e = audio.encoder.get();
    e->sample_rate = av_buffersink_get_sample_rate(audio.sink);
    e->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&e->ch_layout, 2);
    e->bit_rate = 192000;
    e->time_base = {1, e->sample_rate};
    e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(e, aac, nullptr), job.output, "AAC encoder");
    audio.out = avformat_new_stream(output.get(), nullptr);
    avcodec_parameters_from_context(audio.out->codecpar, e);
    audio.out->time_base = e->time_base;
    audio.out->disposition = p == 0 ? AV_DISPOSITION_DEFAULT : 0;
  }
  const Lane& video_lane = lanes.front();

  // The date-time track: mov_text made by libavcodec's encoder from the ASS events.
  CodecContext text_encoder;
  AVStream* text = nullptr;
  if (!job.events.empty()) {
    const AVCodec* mov_text = avcodec_find_encoder(AV_CODEC_ID_MOV_TEXT);
    text_encoder.reset(avcodec_alloc_context3(mov_text));
    AVCodecContext* e = text_encoder.get();
    e->time_base = kMilliseconds;
    e->subtitle_header = static_cast<uint8_t*>(av_mallocz(job.ass_header.size() + 1));
    std::memcpy(e->subtitle_header, job.ass_header.data(), job.ass_header.size());
    e->subtitle_header_size = static_cast<int>(job.ass_header.size());
    Check(avcodec_open2(e, mov_text, nullptr), job.output, "mov_text encoder");
    text = avformat_new_stream(output.get(), nullptr);
    avcodec_parameters_from_context(text->codecpar, e);
    text->time_base = kMilliseconds;
    text->disposition = job.subtitles_default ? AV_DISPOSITION_DEFAULT : 0;
    av_dict_set(&text->metadata, "language", job.subtitle_language.c_str(), 0);
    av_dict_set(&text->metadata, "handler_name", "Date/time", 0);
  }

  // Chapters (the MP4 muxer writes them as a chapter text track of its own as well).
  for (size_t i = 0; i < job.chapters.size(); ++i) {
    auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
    chapter->id = static_cast<int64_t>(i) + 1;
    chapter->time_base = kMilliseconds;
    chapter->start = out_frame_ms(job.chapters[i].first_frame);
    chapter->end = out_frame_ms(job.chapters[i].last_frame + 1);
    av_dict_set(&chapter->metadata, "title", job.chapters[i].title.c_str(), 0);
    output->chapters = static_cast<AVChapter**>(
        av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter*)));
    output->chapters[output->nb_chapters++] = chapter;
  }
  if (!job.creation_time.empty())
    av_dict_set(&output->metadata, "creation_time", job.creation_time.c_str(), 0);
  if (!job.creation_date.empty())
    av_dict_set(&output->metadata, "com.apple.quicktime.creationdate", job.creation_date.c_str(),
                0);

  Check(avio_open(&output->pb, ("file:" + sink.WriteName()).c_str(), AVIO_FLAG_WRITE), job.output,
        "open");
  AVDictionary* mux_options = nullptr;
  // faststart: the index first, so a browser plays at once; use_metadata_tags: the
  // QuickTime creation date with its zone, which galleries read first.
  av_dict_set(&mux_options, "movflags", "+faststart+use_metadata_tags", 0);
  const int header = avformat_write_header(output.get(), &mux_options);
  av_dict_free(&mux_options);
  Check(header, job.output, "MP4 header");

  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc()), filtered(av_frame_alloc());
  const auto write = [&](AVPacket* p) {
    Check(av_interleaved_write_frame(output.get(), p), job.output, "write");
  };
  const auto drain_encoder = [&](Lane& lane) {
    while (true) {
      const int received = avcodec_receive_packet(lane.encoder.get(), packet.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, job.output, "encoder");
      // A frame lasts one frame period: without it the muxer gives the last one no time.
      if (packet->duration <= 0 && lane.encoder->codec_type == AVMEDIA_TYPE_VIDEO)
        packet->duration = av_rescale_q(1, frame_duration, lane.encoder->time_base);
      av_packet_rescale_ts(packet.get(), lane.encoder->time_base, lane.out->time_base);
      packet->stream_index = lane.out->index;
      write(packet.get());
    }
  };
  // The burn-in script's times count from the output's first frame (a Matroska or
  // QuickTime input may start later than 0): the frames pass the filters at those times.
  const int64_t burn_in_shift =
      job.burn_in_script.empty() ? 0 : av_rescale_q(out_origin_us, kMicroseconds, dv->time_base);
  const auto drain_filter = [&](Lane& lane) {
    while (true) {
      const int got = av_buffersink_get_frame(lane.sink, filtered.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      Check(got, job.output, "filter");
      if (&lane == &lanes.front() && filtered->pts != AV_NOPTS_VALUE)
        filtered->pts +=
            av_rescale_q(burn_in_shift, dv->time_base, av_buffersink_get_time_base(lane.sink));
      filtered->pict_type = AV_PICTURE_TYPE_NONE;
      Check(avcodec_send_frame(lane.encoder.get(), filtered.get()), job.output, "encoder");
      av_frame_unref(filtered.get());
      drain_encoder(lane);
    }
  };
  const auto drain_decoder = [&](Lane& lane) {
    while (true) {
      const int got = avcodec_receive_frame(lane.decoder.get(), frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      if (got < 0) return;  // a damaged frame: the filter goes on with the next
      frame->pts = frame->best_effort_timestamp;
      if (&lane == &lanes.front() && frame->pts != AV_NOPTS_VALUE) frame->pts -= burn_in_shift;
      Check(av_buffersrc_add_frame_flags(lane.source, frame.get(), AV_BUFFERSRC_FLAG_KEEP_REF),
            job.output, "filter");
      av_frame_unref(frame.get());
      drain_filter(lane);
    }
  };
  size_t next_event = 0;
  const auto write_events_until = [&](int64_t ms) {
    for (; text && next_event < job.events.size(); ++next_event) {
      const MatroskaSubtitleEvent& event = job.events[next_event];
      const int64_t start = out_frame_ms(event.first_frame);
      if (start > ms) break;
      const std::string ass = std::to_string(next_event) + "," + event.fields;
      AVSubtitleRect rect{};
      rect.type = SUBTITLE_ASS;
      rect.ass = const_cast<char*>(ass.c_str());
      AVSubtitleRect* rects[] = {&rect};
      AVSubtitle subtitle{};
      subtitle.num_rects = 1;
      subtitle.rects = rects;
      subtitle.end_display_time = static_cast<uint32_t>(out_frame_ms(event.last_frame + 1) - start);
      uint8_t buffer[4096];
      const int size =
          avcodec_encode_subtitle(text_encoder.get(), buffer, sizeof buffer, &subtitle);
      if (size < 0) continue;  // an event the encoder cannot hold is left out
      Packet entry(av_packet_alloc());
      if (av_new_packet(entry.get(), size) < 0) throw Error(Message(MessageId::kOutOfMemory));
      std::memcpy(entry->data, buffer, static_cast<size_t>(size));
      entry->pts = entry->dts = start;
      entry->duration = subtitle.end_display_time;
      entry->stream_index = text->index;
      write(entry.get());
    }
  };

  if (clip && job.first_frame > 1) {
    const int64_t target = std::max<int64_t>(0, clip_start_us - AV_TIME_BASE);
    avformat_seek_file(input.get(), -1, INT64_MIN, target, target, 0);
  }
  while (true) {
    if (progress && progress->IsCancelled()) throw Cancelled();
    const int read = av_read_frame(input.get(), packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) {
      if (input->pb && input->pb->error < 0) throw CannotReadSource(job.input, AvReason(read));
      continue;
    }
    if (progress) progress->SetDone(avio_tell(input->pb));
    Lane* lane = nullptr;
    for (Lane& l : lanes)
      if (l.input_index == packet->stream_index) lane = &l;
    if (!lane) {
      av_packet_unref(packet.get());
      continue;
    }
    const int64_t when = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    const int64_t at_us =
        when == AV_NOPTS_VALUE ? 0 : av_rescale_q(when, lane->in->time_base, kMicroseconds);
    if (clip) {
      if (at_us >= clip_end_us + AV_TIME_BASE) {
        av_packet_unref(packet.get());
        break;
      }
      const int64_t middle_us =
          at_us + (packet->duration > 0
                       ? av_rescale_q(packet->duration, lane->in->time_base, kMicroseconds) / 2
                       : half_frame_us);
      if (middle_us < clip_start_us || middle_us >= clip_end_us) {
        av_packet_unref(packet.get());
        continue;
      }
      const int64_t shift = av_rescale_q(clip_start_us, kMicroseconds, lane->in->time_base);
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= shift;
      if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
    }
    if (lane == &video_lane)
      write_events_until(av_rescale_q(at_us - clip_start_us, kMicroseconds, kMilliseconds));
    const int sent = avcodec_send_packet(lane->decoder.get(), packet.get());
    av_packet_unref(packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) continue;  // a damaged packet
    drain_decoder(*lane);
  }
  write_events_until(INT64_MAX);
  for (Lane& lane : lanes) {
    avcodec_send_packet(lane.decoder.get(), nullptr);
    drain_decoder(lane);
    Check(av_buffersrc_add_frame_flags(lane.source, nullptr, 0), job.output, "filter");
    drain_filter(lane);
    avcodec_send_frame(lane.encoder.get(), nullptr);
    drain_encoder(lane);
  }
  Check(av_write_trailer(output.get()), job.output, "MP4 trailer");
  Check(avio_closep(&output->pb), job.output, "close");
  if (text && !job.subtitles_default)
    DisableSubtitleTrack(sink.WriteName(), ShownFileName(job.output));
  sink.Commit();
  if (job.file_time) SetFileTime(job.output, *job.file_time);
  return notes;
}

}  // namespace tembrix::media
