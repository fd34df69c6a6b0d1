#include "media/dv_file_reader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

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

// Bytes already scanned are unmapped in steps of this size, so memory stays small
// whatever the size of the file.
constexpr int64_t kReleaseStep = 16 * 1024 * 1024;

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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// A whole file mapped read-only. Pages behind the reading position are handed back.
class MappedFile {
 public:
  MappedFile(int fd, int64_t size) : size_(size) {
    void* data = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (data != MAP_FAILED) data_ = static_cast<const uint8_t*>(data);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool IsMapped() const { return data_ != nullptr; }
  int64_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }

  // Drops the pages before `offset` from this process (they stay in the page cache).
  void ReleaseBefore(int64_t offset) {
    if (offset - released_ < kReleaseStep) return;
    const int64_t page = ::sysconf(_SC_PAGESIZE);
    const int64_t end = offset / page * page;
    if (end <= released_) return;
    ::madvise(const_cast<uint8_t*>(data_ + released_), static_cast<size_t>(end - released_),
              MADV_DONTNEED);
    released_ = end;
  }

 private:
  const uint8_t* data_ = nullptr;
  int64_t size_;
  int64_t released_ = 0;
};

double TimeOf(int64_t timestamp, AVRational time_base) {
  return static_cast<double>(timestamp) * time_base.num / time_base.den;
}

bool IsValid(AVRational rate) { return rate.num > 0 && rate.den > 0; }

// Frames lie in the mapped file at the places libavformat's index gives.
class IndexedFrameReader final : public FrameReader {
 public:
  IndexedFrameReader(FormatContext context, AVStream* stream, std::unique_ptr<MappedFile> file,
                     int64_t data_offset, int64_t frame_count, FrameRate rate)
      : context_(std::move(context)),
        stream_(stream),
        file_(std::move(file)),
        entries_(avformat_index_get_entries_count(stream)),
        data_offset_(data_offset),
        frame_count_(frame_count),
        rate_(rate) {}

  bool ReadFrame(TBufferCB& frame) override {
    while (next_ < entries_) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, next_++);
      if (entry == nullptr || (entry->flags & AVINDEX_DISCARD_FRAME)) continue;
      const int64_t start = entry->pos + data_offset_;
      if (start < 0 || start >= file_->Size()) return false;  // the file ends early
      // A frame cut off by the end of the file is handed on as far as it goes.
      const int64_t length = std::min<int64_t>(entry->size, file_->Size() - start);
      file_->ReleaseBefore(start);
      frame.Data = file_->Data() + start;
      frame.DataLength = static_cast<int32_t>(length);
      frame.SampleTime = TimeOf(entry->timestamp, stream_->time_base);
      return true;
    }
    return false;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  FormatContext context_;  // owns the index
  AVStream* stream_;
  std::unique_ptr<MappedFile> file_;
  int entries_;
  int next_ = 0;
  int64_t data_offset_;
  int64_t frame_count_;
  FrameRate rate_;
};

// Raw DV: frames of one size back to back in the mapped file.
class RawFrameReader final : public FrameReader {
 public:
  RawFrameReader(std::unique_ptr<MappedFile> file, int64_t first, int64_t frame_size,
                 AVRational time_base, FrameRate rate)
      : file_(std::move(file)),
        first_(first),
        frame_size_(frame_size),
        time_base_(time_base),
        rate_(rate),
        frame_count_((file_->Size() - first + frame_size - 1) / frame_size) {}

  bool ReadFrame(TBufferCB& frame) override {
    if (next_ >= frame_count_) return false;
    const int64_t start = first_ + next_ * frame_size_;
    // The last frame may be cut short: it is handed on as far as it goes.
    const int64_t length = std::min(frame_size_, file_->Size() - start);
    file_->ReleaseBefore(start);
    frame.Data = file_->Data() + start;
    frame.DataLength = static_cast<int32_t>(length);
    frame.SampleTime = TimeOf(next_, time_base_);
    ++next_;
    return true;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }

 private:
  std::unique_ptr<MappedFile> file_;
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
                    Packet first_packet, int64_t frame_count, FrameRate rate)
      : file_name_(std::move(file_name)),
        context_(std::move(context)),
        stream_(stream),
        packet_(std::move(first_packet)),
        frame_count_(frame_count),
        rate_(rate) {}

  bool ReadFrame(TBufferCB& frame) override {
    if (!first_pending_ && !ReadPacket()) return false;
    first_pending_ = false;
    int64_t timestamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    frame.Data = packet_->data;
    frame.DataLength = packet_->size;
    frame.SampleTime = timestamp != AV_NOPTS_VALUE
                           ? TimeOf(timestamp, stream_->time_base)
                           : static_cast<double>(delivered_) * rate_.den / rate_.num;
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

bool FormatIs(const AVFormatContext* context, std::string_view names) {
  return std::string_view(context->iformat->name) == names;
}

}  // namespace

std::unique_ptr<FrameReader> OpenDVFile(const std::string& file_name) {
  static std::once_flag quiet_once;
  std::call_once(quiet_once, [] { av_log_set_level(AV_LOG_QUIET); });  // errors are ours to tell

  FileDescriptor fd(file_name.empty() ? -1 : ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw CannotOpenSource(file_name, std::strerror(file_name.empty() ? ENOENT : errno));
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
  const int entries = avformat_index_get_entries_count(stream);

  int64_t frame_count = 0;
  if (stream->nb_frames > 0) {
    frame_count = stream->nb_frames;
  } else if (is_avi && entries > 0) {
    frame_count = entries;
  } else {
    frame_count = FramesFromDuration(context.get(), stream, rate);
  }

  if (S_ISREG(info.st_mode) && info.st_size > 0 && packet->pos >= 0) {
    auto file = std::make_unique<MappedFile>(fd.Get(), static_cast<int64_t>(info.st_size));
    if (file->IsMapped()) {
      if (is_raw && packet->size > 0) {
        return std::make_unique<RawFrameReader>(std::move(file), packet->pos, packet->size,
                                                stream->time_base, rate);
      }
      if ((is_avi || is_mov) && entries > 0) {
        const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
        const int64_t data_offset = packet->pos - first->pos;
        if (first->size == packet->size &&
            data_offset == (is_avi ? kAviChunkHeaderSize : 0)) {
          return std::make_unique<IndexedFrameReader>(std::move(context), stream, std::move(file),
                                                      data_offset, frame_count, rate);
        }
      }
    }
  }
  return std::make_unique<PacketFrameReader>(file_name, std::move(context), stream,
                                             std::move(packet), frame_count, rate);
}

}  // namespace tembrix::media
