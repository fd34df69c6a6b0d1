#include "media/dv_file_reader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/base/unique_fd.h"

namespace tembrix::media {
namespace {

// What Debian's libavformat 5.1 does with DV files, as seen on them:
// - AVI (type 1, type 2, OpenDML): index entries point at the chunk header ("00dc" or
//   "00__" and a 32-bit size), 8 bytes before the frame's data.
// - MOV: index entries point at the frame's data.
// - raw DV: no index; frames of one size lie back to back from the first frame on.
// - Matroska: no usable index when opening; frames come as packets.
// - Raw DV and AVI type 1 learn their time base from the first frame read.
// The first packet read through libavformat tells where the first frame's data lies,
// which confirms the index layout before it is trusted.
constexpr int64_t kAviChunkHeaderSize = 8;

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextCloser>;

struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

double TimeOf(int64_t timestamp, AVRational time_base) {
  return static_cast<double>(timestamp) * time_base.num / time_base.den;
}

bool IsValid(AVRational rate) { return rate.num > 0 && rate.den > 0; }

// Frames read straight from the file at known places: first the head the caller asks
// for, the rest of a frame only when asked. Reading a few hundred bytes a frame costs
// far less than reading the whole file, and less than mapping it: a page fault costs
// more than copying the page it brings.
class FrameFile {
 public:
  FrameFile(std::string file_name, UniqueFd fd, int64_t size)
      : file_name_(std::move(file_name)), fd_(std::move(fd)), size_(size) {}

  int64_t Size() const { return size_; }

  // Reads the head of the frame of `length` bytes at `start`.
  void Load(int64_t start, int64_t length, double sample_time, TBufferCB& frame, int32_t head,
            int32_t& loaded) {
    start_ = start;
    if (buffer_.size() < static_cast<size_t>(length)) buffer_.resize(static_cast<size_t>(length));
    frame.Data = buffer_.data();
    frame.DataLength = static_cast<int32_t>(length);
    frame.SampleTime = sample_time;
    loaded = 0;
    ReadUpTo(std::min<int64_t>(head, length), loaded);
  }
  void LoadRest(const TBufferCB& frame, int32_t& loaded) { ReadUpTo(frame.DataLength, loaded); }

 private:
  void ReadUpTo(int64_t end, int32_t& loaded) {
    while (loaded < end) {
      const ssize_t n = ::pread(fd_.Get(), buffer_.data() + loaded,
                                static_cast<size_t>(end - loaded), start_ + loaded);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw CannotReadSource(file_name_, std::strerror(errno));
      if (n == 0) throw CannotReadSource(file_name_, "the file ends within a frame");
      loaded += static_cast<int32_t>(n);
    }
  }

  std::string file_name_;
  UniqueFd fd_;
  int64_t size_;
  int64_t start_ = 0;
  std::vector<uint8_t> buffer_;  // grows to the largest frame, once
};

// Frames lie in the file at the places libavformat's index gives.
class IndexedFrameReader final : public FrameReader {
 public:
  IndexedFrameReader(FormatContext context, AVStream* stream, FrameFile file, int64_t data_offset,
                     int64_t origin, int64_t frame_count, FrameRate rate)
      : context_(std::move(context)),
        stream_(stream),
        file_(std::move(file)),
        entries_(avformat_index_get_entries_count(stream)),
        data_offset_(data_offset),
        origin_(origin),
        frame_count_(frame_count),
        rate_(rate) {}

  bool ReadFrame(TBufferCB& frame, int32_t head, int32_t& loaded) override {
    while (next_ < entries_) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, next_++);
      if (entry == nullptr || (entry->flags & AVINDEX_DISCARD_FRAME)) continue;
      const int64_t start = entry->pos + data_offset_;
      if (start < 0 || start >= file_.Size()) return false;  // the file ends early
      // A frame cut off by the end of the file is handed on as far as it goes.
      const int64_t length = std::min<int64_t>(entry->size, file_.Size() - start);
      file_.Load(start, length, TimeOf(entry->timestamp - origin_, stream_->time_base), frame, head, loaded);
      return true;
    }
    return false;
  }
  void ReadRest(TBufferCB& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  FormatContext context_;  // owns the index
  AVStream* stream_;
  FrameFile file_;
  int entries_;
  int next_ = 0;
  int64_t data_offset_;
  int64_t origin_;
  int64_t frame_count_;
  FrameRate rate_;
};

// Raw DV: frames of one size back to back.
class RawFrameReader final : public FrameReader {
 public:
  RawFrameReader(FrameFile file, int64_t first, int64_t frame_size, AVRational time_base,
                 FrameRate rate)
      : file_(std::move(file)),
        first_(first),
        frame_size_(frame_size),
        time_base_(time_base),
        rate_(rate),
        frame_count_((file_.Size() - first + frame_size - 1) / frame_size) {}

  bool ReadFrame(TBufferCB& frame, int32_t head, int32_t& loaded) override {
    if (next_ >= frame_count_) return false;
    const int64_t start = first_ + next_ * frame_size_;
    // The last frame may be cut short: it is handed on as far as it goes.
    const int64_t length = std::min(frame_size_, file_.Size() - start);
    file_.Load(start, length, TimeOf(next_, time_base_), frame, head, loaded);
    ++next_;
    return true;
  }
  void ReadRest(TBufferCB& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  FrameFile file_;
  int64_t first_;
  int64_t frame_size_;
  AVRational time_base_;
  FrameRate rate_;
  int64_t frame_count_;
  int64_t next_ = 0;
};

// Frames as libavformat's packets, where there is no index to follow.
class PacketFrameReader final : public FrameReader {
 public:
  PacketFrameReader(std::string file_name, FormatContext context, AVStream* stream,
                    Packet first_packet, int64_t origin, int64_t frame_count, FrameRate rate)
      : file_name_(std::move(file_name)),
        context_(std::move(context)),
        stream_(stream),
        packet_(std::move(first_packet)),
        origin_(origin),
        frame_count_(frame_count),
        rate_(rate) {}

  bool ReadFrame(TBufferCB& frame, int32_t, int32_t& loaded) override {
    if (!first_pending_ && !ReadPacket()) return false;
    first_pending_ = false;
    int64_t timestamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    frame.Data = packet_->data;
    frame.DataLength = packet_->size;
    loaded = packet_->size;
    frame.SampleTime = timestamp != AV_NOPTS_VALUE
                           ? TimeOf(timestamp - origin_, stream_->time_base)
                           : static_cast<double>(delivered_) * static_cast<double>(rate_.den) /
                                 static_cast<double>(rate_.num);
    ++delivered_;
    return true;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  bool ReadPacket() {
    while (true) {
      av_packet_unref(packet_.get());
      const int result = av_read_frame(context_.get(), packet_.get());
      if (result == AVERROR_EOF) return false;
      if (result < 0) throw CannotReadSource(file_name_, AvErrorText(result));
      if (packet_->stream_index == stream_->index) return true;
    }
  }

  std::string file_name_;
  FormatContext context_;
  AVStream* stream_;
  Packet packet_;
  int64_t origin_;
  int64_t frame_count_;
  FrameRate rate_;
  bool first_pending_ = true;
  int64_t delivered_ = 0;
};

AVStream* FindDVStream(AVFormatContext* context) {
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    AVStream* stream = context->streams[i];
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        stream->codecpar->codec_id == AV_CODEC_ID_DVVIDEO) {
      return stream;
    }
  }
  return nullptr;
}

// The frame count when the container states none: its duration in frame units.
int64_t FramesFromDuration(const AVFormatContext* context, const AVStream* stream, FrameRate rate) {
  double seconds = -1.0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    seconds = TimeOf(stream->duration, stream->time_base);
  } else if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
    seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
  }
  if (seconds < 0.0) return 0;
  return std::llround(seconds * static_cast<double>(rate.num) / static_cast<double>(rate.den));
}

// The offset of the last of the RIFF chunks that follow one another from the start of an
// AVI file: past 1 GiB an AVI goes on in "AVIX" RIFFs after its first. Stops at the first
// chunk that is not a RIFF or does not fit in the file.
int64_t LastRiffStart(int fd, int64_t file_size) {
  int64_t offset = 0;
  int64_t last = 0;
  uint8_t header[8];
  while (offset + 8 <= file_size && ::pread(fd, header, sizeof header, offset) == 8 &&
         std::memcmp(header, "RIFF", 4) == 0) {
    last = offset;
    const uint32_t body = AV_RL32(header + 4);
    offset += 8 + static_cast<int64_t>(body) + (body & 1);
  }
  return last;
}

bool FormatIs(const AVFormatContext* context, std::string_view names) {
  return std::string_view(context->iformat->name) == names;
}

}  // namespace

std::unique_ptr<FrameReader> OpenDVFile(const std::string& file_name) {
  static std::once_flag quiet_once;
  std::call_once(quiet_once, [] { av_log_set_level(AV_LOG_QUIET); });  // errors are ours to tell

  UniqueFd fd = UniqueFd::Open(file_name.c_str(), O_RDONLY);
  if (!fd.IsValid()) throw CannotOpenSource(file_name, std::strerror(file_name.empty() ? ENOENT : errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw CannotOpenSource(file_name, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw CannotOpenSource(file_name, std::strerror(EISDIR));

  AVFormatContext* raw_context = nullptr;
  const int opened = avformat_open_input(&raw_context, file_name.c_str(), nullptr, nullptr);
  if (opened < 0) {
    throw CannotOpenSource(file_name, "not a media file (" + AvErrorText(opened) + ")");
  }
  FormatContext context(raw_context);
  AVStream* stream = FindDVStream(context.get());
  if (stream == nullptr) throw CannotOpenSource(file_name, "no DV video stream");
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    if (context->streams[i] != stream) context->streams[i]->discard = AVDISCARD_ALL;
  }

  // The index the file itself holds. Taken before any packet is read: where the file has
  // none (an AVI whose capture was cut off), libavformat adds entries as it reads, and an
  // index of the frames read so far would end the stream there.
  const int entries = avformat_index_get_entries_count(stream);

  // The first frame: where its data lies, and the stream's real time base.
  Packet packet(av_packet_alloc());
  if (!packet) throw CannotOpenSource(file_name, "out of memory");
  while (true) {
    const int result = av_read_frame(context.get(), packet.get());
    if (result < 0) throw CannotOpenSource(file_name, "no DV frames");
    if (packet->stream_index == stream->index) break;
    av_packet_unref(packet.get());
  }

  FrameRate rate{stream->time_base.den, stream->time_base.num};
  if (IsValid(stream->avg_frame_rate)) {
    rate = {stream->avg_frame_rate.num, stream->avg_frame_rate.den};
  } else if (IsValid(stream->r_frame_rate)) {
    rate = {stream->r_frame_rate.num, stream->r_frame_rate.den};
  }

  const bool is_avi = FormatIs(context.get(), "avi");
  const bool is_mov = FormatIs(context.get(), "mov,mp4,m4a,3gp,3g2,mj2");
  const bool is_raw = FormatIs(context.get(), "dv");

  // An AVI index that ends before the file's last RIFF (an idx1 index alone, in a file
  // that goes on in "AVIX" RIFFs) leaves frames out: such a file is read as packets,
  // which follow the chunks of the file itself.
  const bool is_regular = S_ISREG(info.st_mode);
  const bool index_covers_file =
      entries > 0 &&
      (!is_avi || (is_regular && avformat_index_get_entry(stream, entries - 1)->pos >=
                                     LastRiffStart(fd.Get(), info.st_size)));

  // Sample times count from the start of the stream, as a player shows the file: a QuickTime
  // or Matroska stream whose timestamps start later (a file cut out of a longer one with
  // its times kept) still begins at frame 1. AVI and raw DV times are frame positions
  // already, where a leading empty chunk is a dropped frame that keeps its place.
  const int64_t origin =
      !is_avi && !is_raw && stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0
          ? stream->start_time
          : 0;

  int64_t frame_count = 0;
  if (stream->nb_frames > 0) {
    frame_count = stream->nb_frames;
  } else if (is_avi && index_covers_file) {
    frame_count = entries;
  } else {
    frame_count = FramesFromDuration(context.get(), stream, rate);
  }

  if (is_regular && packet->pos >= 0) {
    const auto size = static_cast<int64_t>(info.st_size);
    if (is_raw && packet->size > 0) {
      return std::make_unique<RawFrameReader>(FrameFile(file_name, std::move(fd), size), packet->pos,
                                              packet->size, stream->time_base, rate);
    }
    if ((is_avi || is_mov) && index_covers_file) {
      const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
      const int64_t data_offset = packet->pos - first->pos;
      if (first->size == packet->size && data_offset == (is_avi ? kAviChunkHeaderSize : 0)) {
        return std::make_unique<IndexedFrameReader>(std::move(context), stream,
                                                    FrameFile(file_name, std::move(fd), size),
                                                    data_offset, origin, frame_count, rate);
      }
    }
  }
  return std::make_unique<PacketFrameReader>(file_name, std::move(context), stream,
                                             std::move(packet), origin, frame_count, rate);
}

}  // namespace tembrix::media
