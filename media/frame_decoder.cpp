// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/frame_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/base/errors.h"
#include "core/base/utf8_path.h"
#include "core/dv/frame_source.h"
#include "media/av_support.h"
#include "media/input_file.h"

namespace tembrix::media {
namespace {

// Turns one numbered frame of a DV file into an RGB picture, scales RGB pictures, and finds the
// video lying beside a list file. The constructor opens the input once and leaves demuxer, codec
// and timing in State. Decode then seeks by the time computed from the frame number, reads packets
// up to that frame, decodes one and converts it to RGB. Start time and frame duration link frame
// numbers to stream times, so both are set before any seek. The deleters here let unique_ptr
// release the libav objects when an exception leaves early.
struct CodecContextFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// What a file holds instead of DV video, for the error that refuses it.
Message OtherContent(const AVFormatContext* context) {
  // The first video stream decides the message; without one the file is reported as holding no
  // video. A codec without a descriptor is called "other".
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVCodecParameters* codec = context->streams[i]->codecpar;
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
      const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->codec_id);
      return Message(MessageId::kHoldsOtherVideo,
                     {std::string(descriptor ? descriptor->long_name : "other")});
    }
  }
  return Message(MessageId::kHoldsNoVideo);
}

}  // namespace

int32_t DisplayWidth(int32_t width, int sar_num, int sar_den) {
  if (sar_num <= 0 || sar_den <= 0) return width;
  // Adding half the divisor rounds to nearest: 720 at 16/15 gives (11520 + 7) / 15 = 768, and 720
  // at 32/27 gives (23040 + 13) / 27 = 853. The product is taken in 64 bits so that a large aspect
  // numerator does not overflow.
  return static_cast<int32_t>((int64_t{width} * sar_num + sar_den / 2) / sar_den);
}

void ScaleRgb(const uint8_t* rgb, int32_t width, int32_t height, int32_t stride, uint8_t* out,
              int32_t out_width, int32_t out_height, int32_t out_stride) {
  // The preview scales one size over and over: the context is kept per thread.
  thread_local std::unique_ptr<SwsContext, ScalerFreer> scaler;
  // sws_getCachedContext returns the context it was given when the sizes match, and otherwise
  // frees it and makes a new one. Ownership must therefore be released to it first, or the old
  // context would be freed twice.
  scaler.reset(sws_getCachedContext(scaler.release(), width, height, AV_PIX_FMT_RGB24, out_width,
                                    out_height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr));
  if (!scaler)
    throw Error(Message(MessageId::kCannotScale, {std::to_string(width), std::to_string(height)}));
  const uint8_t* const in_planes[1] = {rgb};
  const int in_strides[1] = {stride};
  uint8_t* const out_planes[1] = {out};
  const int out_strides[1] = {out_stride};
  sws_scale(scaler.get(), in_planes, in_strides, 0, height, out_planes, out_strides);
}

// Members are destroyed in reverse order, so the order here matters: the format context goes
// before the AvInput it reads through. The stream is borrowed from the format context and is not
// freed on its own.
struct DvFrameDecoder::State {
  std::string file_name;
  std::shared_ptr<InputFile> file;
  std::unique_ptr<AvInput> io;
  FormatContext format;
  AVStream* stream = nullptr;
  std::unique_ptr<AVCodecContext, CodecContextFreer> codec;
  std::unique_ptr<AVFrame, FrameFreer> picture;
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  Packet packet;
  AVRational frame_duration{1, 25};  // in seconds
  int64_t start = 0;                 // the first frame's time, in the stream's time base
  int64_t frame_count = 0;

  // The 0-based frame of a packet's time.
  int64_t FrameOfTime(int64_t time) const {
    // av_rescale_q rounds to the nearest frame, which absorbs coarse time bases. With millisecond
    // times and 30000/1001 frames a second, the second frame is stamped 33 after the start: 33 x
    // 30 / 1001 = 0.99, which becomes frame 1.
    return av_rescale_q(time - start, stream->time_base, frame_duration);
  }
  int64_t TimeOfFrame(int64_t frame) const {
    return start + av_rescale_q(frame, frame_duration, stream->time_base);
  }
};

DvFrameDecoder::DvFrameDecoder(const std::string& file_name) : state_(std::make_unique<State>()) {
  av_log_set_level(AV_LOG_QUIET);  // what went wrong is ours to tell
  State& s = *state_;
  s.file_name = file_name;
  // In this mode ReadAt fetches the range asked for instead of filling 128 KiB windows, which
  // suits jumps to single frames.
  s.file = std::make_shared<InputFile>(file_name, ReadMode::kHeads);
  s.io = std::make_unique<AvInput>(s.file);
  s.format = OpenInput(file_name, InputFormats::kDv, s.io->Context());
  // The frame rate and length of raw DV are known only from its first frames.
  avformat_find_stream_info(s.format.get(), nullptr);
  s.stream = FindDvStream(s.format.get());
  if (s.stream == nullptr) throw CannotOpenSource(file_name, OtherContent(s.format.get()));
  // Discarded streams let the demuxer skip their packets, such as audio. Decode still checks the
  // stream index of what it gets.
  for (unsigned i = 0; i < s.format->nb_streams; ++i) {
    if (s.format->streams[i] != s.stream) s.format->streams[i]->discard = AVDISCARD_ALL;
  }

  // The average rate comes first, then libavformat's guess, then the picture height. A height that
  // is not 480, even an unknown 0, counts as 25 frames a second. Past these checks the numerator
  // is positive, so the inverse below is a valid duration.
  AVRational rate = s.stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = s.stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) {
    rate = s.stream->codecpar->height == 480 ? AVRational{30000, 1001} : AVRational{25, 1};
  }
  s.frame_duration = av_inv_q(rate);
  s.start = s.stream->start_time != AV_NOPTS_VALUE ? s.stream->start_time : 0;
  // The container's own count is preferred over one worked out from a duration: 10 s at 25 frames
  // a second gives 250. If all three sources are missing the count stays 0, meaning unknown, and
  // Decode learns of the end by reaching it.
  if (s.stream->nb_frames > 0) {
    s.frame_count = s.stream->nb_frames;
  } else if (s.stream->duration > 0 && s.stream->duration != AV_NOPTS_VALUE) {
    s.frame_count = av_rescale_q(s.stream->duration, s.stream->time_base, s.frame_duration);
  } else if (s.format->duration > 0 && s.format->duration != AV_NOPTS_VALUE) {
    s.frame_count = av_rescale_q(s.format->duration, kMicroseconds, s.frame_duration);
  }

  const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
  if (decoder == nullptr) throw CannotOpenSource(file_name, Message(MessageId::kNoDvDecoder));
  s.codec.reset(avcodec_alloc_context3(decoder));
  s.picture.reset(av_frame_alloc());
  s.packet.reset(av_packet_alloc());
  if (!s.codec || !s.picture || !s.packet)
    throw CannotOpenSource(file_name, Message(MessageId::kOutOfMemory));
  avcodec_parameters_to_context(s.codec.get(), s.stream->codecpar);
  s.codec->thread_count = 1;
  if (const int result = avcodec_open2(s.codec.get(), decoder, nullptr); result < 0) {
    throw CannotOpenSource(file_name, AvReason(result));
  }
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
DvFrameDecoder::~DvFrameDecoder() = default;

const std::string& DvFrameDecoder::FileName() const { return state_->file_name; }
int64_t DvFrameDecoder::FrameCount() const { return state_->frame_count; }
// The limit of 1/27 s (0.037) lies between the two frame durations: 1001/30000 s (0.033) falls
// below it, 1/25 s (0.04) does not.
bool DvFrameDecoder::IsNtsc() const {
  // 525-line DV has 480 lines of picture; its rate is the sure sign where the frame size
  // is not known yet.
  return state_->stream->codecpar->height == 480 ||
         av_cmp_q(state_->frame_duration, AVRational{1, 27}) < 0;
}

// Packet, picture, codec and file position are shared by all calls, so calls on one decoder must
// not overlap.
DecodedFrame DvFrameDecoder::Decode(int64_t frame_number) {
  State& s = *state_;
  const auto past_end = [&] {
    if (s.frame_count > 0) {
      return SourceError(Message(MessageId::kPastTheEndOf,
                                 {std::to_string(frame_number), ShownFileName(s.file_name),
                                  std::to_string(s.frame_count)}));
    }
    return SourceError(Message(MessageId::kPastTheEnd,
                               {std::to_string(frame_number), ShownFileName(s.file_name)}));
  };
  // With an unknown count a high number passes here and fails at the end of the file instead.
  // Numbers below 1 get the same error as those past the end.
  if (frame_number < 1 || (s.frame_count > 0 && frame_number > s.frame_count)) throw past_end();
  const int64_t wanted = frame_number - 1;

  // Seek to the frame, or to the one before it that the index knows; without an index
  // libavformat reads its way there. A container that cannot seek starts over.
  if (av_seek_frame(s.format.get(), s.stream->index, s.TimeOfFrame(wanted), AVSEEK_FLAG_BACKWARD) <
      0) {
    // The fallbacks go back to the stream's start, then to the start of the whole file. The loop
    // below reads forward and drops earlier packets, so landing too early costs time but not
    // correctness where packets carry times.
    if (av_seek_frame(s.format.get(), s.stream->index, s.start, AVSEEK_FLAG_BACKWARD) < 0) {
      avformat_seek_file(s.format.get(), -1, INT64_MIN, 0, INT64_MAX, 0);
    }
  }
  // Drops what the decoder held from before the seek. It also revives a decoder left drained by an
  // earlier call that threw before reaching its own flush.
  avcodec_flush_buffers(s.codec.get());

  // The packet of the frame: the first at or after its time (a dropped frame shows the
  // next one, as a player would).
  int64_t counted = -1;  // frames without a time are counted from the seek
  while (true) {
    const int read = av_read_frame(s.format.get(), s.packet.get());
    // Reached when the count was unknown or too high, or when no packet with data follows the
    // wanted frame.
    if (read == AVERROR_EOF) throw past_end();
    if (read < 0) throw CannotReadSource(s.file_name, AvReason(read));
    if (s.packet->stream_index != s.stream->index) {
      av_packet_unref(s.packet.get());
      continue;
    }
    const int64_t time = s.packet->pts != AV_NOPTS_VALUE ? s.packet->pts : s.packet->dts;
    const int64_t frame = time != AV_NOPTS_VALUE ? s.FrameOfTime(time) : ++counted;
    // Empty packets hold no picture and are passed over. If frame 7 is wanted and the seek lands
    // on 5, then 5 and 6 are dropped; should 7 be empty, 8 is decoded in its place.
    if (frame >= wanted && s.packet->size > 0) break;
    av_packet_unref(s.packet.get());
  }
  const int sent = avcodec_send_packet(s.codec.get(), s.packet.get());
  // The decoder keeps its own reference to the data, so the packet is released before the result
  // is checked and the error path leaves nothing behind.
  av_packet_unref(s.packet.get());
  if (sent < 0)
    throw CannotReadSource(
        s.file_name, Message(MessageId::kAtFrame, {std::to_string(frame_number), AvReason(sent)}));
  avcodec_send_packet(s.codec.get(), nullptr);  // DV frames stand alone: drain now
  const int received = avcodec_receive_frame(s.codec.get(), s.picture.get());
  if (received < 0) {
    throw CannotReadSource(s.file_name, Message(MessageId::kAtFrame, {std::to_string(frame_number),
                                                                      AvReason(received)}));
  }

  const AVFrame& picture = *s.picture;
  DecodedFrame frame;
  frame.width = picture.width;
  frame.height = picture.height;
  const AVRational sar = picture.sample_aspect_ratio;
  // An unknown aspect of 0 keeps the stored width, which the test below takes as 4:3: for 720 x
  // 576, 1440 is not above 1728. A PAL width of 1024 gives 2048 and counts as wide, while 768
  // gives 1536 and does not.
  frame.display_width = DisplayWidth(frame.width, sar.num, sar.den);
  frame.display_height = frame.height;
  // 16:9 when the frame is shown wider than 3:2 (4:3 is 4/3, 16:9 is 16/9).
  frame.wide = int64_t{frame.display_width} * 2 > int64_t{frame.height} * 3;
  // Three bytes a pixel without row padding: 720 x 576 takes 1,244,160 bytes.
  frame.rgb.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
  // Source and target sizes are equal, so this converts the pixel format without resizing. The
  // context is rebuilt when a frame's size or format differs from the last one's.
  s.scaler.reset(sws_getCachedContext(
      s.scaler.release(), picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
      frame.width, frame.height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!s.scaler) throw CannotReadSource(s.file_name, Message(MessageId::kCannotConvertToRgb));
  uint8_t* planes[1] = {frame.rgb.data()};
  const int strides[1] = {frame.width * 3};
  sws_scale(s.scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
  // The scaler reads straight from the decoder's buffers, so they are released only after the
  // conversion.
  av_frame_unref(s.picture.get());
  // A decoder that was drained takes packets again only after a flush.
  avcodec_flush_buffers(s.codec.get());
  return frame;
}

std::string FindVideoOfList(const std::string& list_file) {
  namespace fs = std::filesystem;
  // The order is also the order of preference when several videos share the list's base name.
  static constexpr std::array<std::string_view, 5> kExtensions = {".avi", ".dv", ".dif", ".mov",
                                                                  ".mkv"};
  const fs::path list = Utf8Path(list_file);
  // A bare file name has no parent path, so the current folder is searched. A folder that cannot
  // be opened yields no entries, and the result is an empty string.
  const fs::path folder = list.has_parent_path() ? list.parent_path() : fs::path(".");
  const std::string stem = list.stem().string();
  std::error_code error;
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    // The base name must match exactly, case included, and loses just its last extension:
    // "a.b.txt" finds "a.b.avi".
    if (path.stem().string() != stem || !entry.is_regular_file(error)) continue;
    std::string extension = path.extension().string();
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // beyond ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto at = std::find(kExtensions.begin(), kExtensions.end(), extension);
    if (at == kExtensions.end()) continue;
    // The result takes the form of the argument: "tape.txt" gives "tape.avi" without "./", and
    // "in/tape.txt" gives "in/tape.avi".
    found.push_back(list.has_parent_path() ? path.string() : path.filename().string());
  }
  if (found.empty()) return std::string();
  // The same choice on every system: the extensions' order, then the name.
  std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
    // The rank is the extension's place in kExtensions, from 0 for .avi to 4 for .mkv. "a.DV" and
    // "a.dv" both rank 1, so the name decides, and "a.DV" wins because capitals sort first.
    const auto rank = [&](const std::string& name) {
      std::string extension = Utf8Path(name).extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return std::find(kExtensions.begin(), kExtensions.end(), extension) - kExtensions.begin();
    };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  return found.front();
}

}  // namespace tembrix::media
