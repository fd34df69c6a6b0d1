// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/dv_file_reader.h"

extern "C" {
#include <libavcodec/dv_profile.h>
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
#include "media/av_support.h"

namespace tembrix::media {
namespace {

// What Debian's libavformat 5.1 does with DV files, as seen on them:
// - AVI (type 1, type 2, OpenDML): index entries point at the chunk header ("00dc" or
//   "00__" and a 32-bit size), 8 bytes before the frame's data.
// - MOV: index entries point at the frame's data.
// - raw DV: no index; frames of one size lie back to back from the first frame on, and
//   libavformat reads them in steps of the first frame's size whatever they hold.
// - Matroska: no usable index when opening; frames come as packets.
// - Raw DV and AVI type 1 learn their time base from the first frame read.
// The first packet read through libavformat tells where the first frame's data lies,
// which confirms the index layout before it is trusted.
constexpr int64_t kAviChunkHeaderSize = 8;

// The largest DV frame (DVCPRO HD, 1080 lines at 50 fields): no index entry makes a
// frame larger, whatever size it claims.
constexpr int64_t kMaxDvFrameSize = 576000;

// Every DV frame starts with the header section of its first DIF sequence: the header
// block, then the subcode blocks SC0 and SC1 and the first VAUX block, 80 bytes each.
// Each block begins with its ID: ID0 holds the section type in its top 3 bits (0 header,
// 1 subcode, 2 VAUX), ID1 the DIF sequence number in its top 4 bits and the channel (FSC)
// in bit 3, ID2 the block number within its section. libavformat looks for the header
// block alone (1F 07 00 3F); checking four blocks makes a false match in picture data
// practically impossible.
constexpr int64_t kDifBlockSize = 80;
constexpr int32_t kFrameStartSize = 3 * kDifBlockSize + 3;

bool IsBlockId(const uint8_t* id, int section_type, int block_number) {
  return (id[0] >> 5) == section_type &&  // SCT2-0
         (id[1] & 0xF8) == 0 &&           // sequence 0, channel 0
         id[2] == block_number;           // DBN
}

bool IsFrameStart(const uint8_t* bytes) {
  return IsBlockId(bytes, 0, 0) && IsBlockId(bytes + kDifBlockSize, 1, 0) &&
         IsBlockId(bytes + 2 * kDifBlockSize, 1, 1) && IsBlockId(bytes + 3 * kDifBlockSize, 2, 0);
}

double TimeOf(int64_t timestamp, AVRational time_base) {
  return static_cast<double>(timestamp) * time_base.num / time_base.den;
}

// Seconds from `origin` to `timestamp`, without overflow for any two timestamps.
double TimeOf(int64_t timestamp, int64_t origin, AVRational time_base) {
  return (static_cast<double>(timestamp) - static_cast<double>(origin)) * time_base.num /
         time_base.den;
}

bool IsValid(AVRational rate) { return rate.num > 0 && rate.den > 0; }

double SecondsOfFrame(int64_t index, FrameRate rate) {
  return static_cast<double>(index) * static_cast<double>(rate.den) / static_cast<double>(rate.num);
}

// A container's frame rate is taken when it lies within a factor of two of the rate the
// DV frames themselves carry (24p material in 30-frame DV, for one, is stored at 23.976):
// a zero, negative or absurd rate (a broken QuickTime time scale) is not.
bool IsPlausibleRate(FrameRate rate, FrameRate dv_rate) {
  if (rate.num <= 0 || rate.den <= 0) return false;
  const double ratio = (static_cast<double>(rate.num) / static_cast<double>(rate.den)) /
                       (static_cast<double>(dv_rate.num) / static_cast<double>(dv_rate.den));
  return ratio >= 0.5 && ratio <= 2.0;
}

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
  void Load(int64_t start, int64_t length, double sample_time, FrameBuffer& frame, int32_t head,
            int32_t& loaded) {
    start_ = start;
    if (buffer_.size() < static_cast<size_t>(length)) buffer_.resize(static_cast<size_t>(length));
    frame.data = buffer_.data();
    frame.length = static_cast<int32_t>(length);
    frame.sample_time = sample_time;
    loaded = 0;
    ReadUpTo(std::min<int64_t>(head, length), loaded);
  }
  void LoadRest(const FrameBuffer& frame, int32_t& loaded) { ReadUpTo(frame.length, loaded); }
  // A frame of which nothing can be read: handed on empty, as a dropped frame is.
  void LoadNothing(double sample_time, FrameBuffer& frame, int32_t& loaded) {
    frame.data = buffer_.data();
    frame.length = 0;
    frame.sample_time = sample_time;
    loaded = 0;
  }
  // Reads up to `length` bytes at `offset` into `bytes`; returns how many were read.
  int64_t ReadAt(int64_t offset, uint8_t* bytes, int64_t length) {
    int64_t done = 0;
    while (done < length) {
      const ssize_t n =
          ::pread(fd_.Get(), bytes + done, static_cast<size_t>(length - done), offset + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw CannotReadSource(file_name_, std::strerror(errno));
      if (n == 0) break;
      done += n;
    }
    return done;
  }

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

// How frames are numbered: from the container's times when they are plausible, else in
// the order they come.
struct Numbering {
  FrameRate rate;      // the container's rate, or the DV frames' own when by order
  int64_t origin = 0;  // the time of the first frame, in the stream's time base
  bool by_order = false;
};

// Frames lie in the file at the places libavformat's index gives.
class IndexedFrameReader final : public FrameReader {
 public:
  IndexedFrameReader(FormatContext context, AVStream* stream, FrameFile file, int64_t data_offset,
                     int64_t max_frame_size, Numbering numbering, int64_t frame_count)
      : context_(std::move(context)),
        stream_(stream),
        file_(std::move(file)),
        entries_(avformat_index_get_entries_count(stream)),
        data_offset_(data_offset),
        max_frame_size_(max_frame_size),
        numbering_(numbering),
        frame_count_(frame_count) {}

  bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) override {
    while (next_ < entries_) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, next_++);
      if (entry == nullptr) continue;
      // A frame cut away by an edit list is not shown, unless the times are not to be
      // trusted at all: then every packet counts.
      if (!numbering_.by_order && (entry->flags & AVINDEX_DISCARD_FRAME)) continue;
      const double sample_time =
          numbering_.by_order ? SecondsOfFrame(delivered_, numbering_.rate)
                              : TimeOf(entry->timestamp, numbering_.origin, stream_->time_base);
      ++delivered_;
      const int64_t start =
          entry->pos >= 0 && entry->pos < file_.Size() ? entry->pos + data_offset_ : -1;
      if (start < 0 || start >= file_.Size() || entry->size <= 0) {
        // Nothing of this frame is in the file: it keeps its place, without a date.
        if (entry->size > 0) ++unreadable_;
        file_.LoadNothing(sample_time, frame, loaded);
        return true;
      }
      // A frame cut off by the end of the file is handed on as far as it goes.
      const int64_t length =
          std::min({static_cast<int64_t>(entry->size), max_frame_size_, file_.Size() - start});
      file_.Load(start, length, sample_time, frame, head, loaded);
      return true;
    }
    return false;
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return numbering_.rate; }
  ReadProblems Problems() const override { return {unreadable_, numbering_.by_order}; }

 private:
  FormatContext context_;  // owns the index
  AVStream* stream_;
  FrameFile file_;
  int entries_;
  int next_ = 0;
  int64_t data_offset_;
  int64_t max_frame_size_;
  Numbering numbering_;
  int64_t frame_count_;
  int64_t delivered_ = 0;
  int64_t unreadable_ = 0;
};

// Raw DV: frames of one size back to back. Each frame is expected where the one before
// ends; where no frame starts there (bytes lost or added in a damaged copy), the next
// frame start is looked for from just after the last one found, so the damage costs the
// frames it touches and no more. Bytes between two frame starts beyond one frame's size
// hold no frame that can be read: they are handed on as empty frame-sized pieces, so the
// file never gives fewer frames than its length in frames, as libavformat counts them.
class RawFrameReader final : public FrameReader {
 public:
  RawFrameReader(FrameFile file, int64_t first, int64_t frame_size, FrameRate rate)
      : file_(std::move(file)),
        frame_size_(frame_size),
        rate_(rate),
        frame_count_((file_.Size() - first + frame_size - 1) / frame_size),
        next_(first),
        last_start_(first) {}

  bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) override {
    if (next_ >= file_.Size()) return false;
    const double sample_time = SecondsOfFrame(delivered_, rate_);
    const int32_t head_size = std::max(head, kFrameStartSize);
    if (next_ >= stretch_end_) {
      Load(next_, sample_time, frame, head_size, loaded);
      if (!StartsFrame(frame, loaded)) {
        const int64_t found = FindFrameStart(last_start_ + 1);
        if (found < next_) {
          next_ = found;  // the frame before was cut short
          Load(next_, sample_time, frame, head_size, loaded);
        } else {
          stretch_end_ = found;  // no frame starts before `found`
        }
      }
    }
    ++delivered_;
    if (next_ < stretch_end_) {
      file_.LoadNothing(sample_time, frame, loaded);
      ++unreadable_;
      next_ += std::min(frame_size_, stretch_end_ - next_);
      return true;
    }
    last_start_ = next_;
    next_ += frame.length;
    return true;
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }
  ReadProblems Problems() const override { return {unreadable_, false}; }

 private:
  // The frame at `start`, one frame's size long or up to the end of the file.
  void Load(int64_t start, double sample_time, FrameBuffer& frame, int32_t head, int32_t& loaded) {
    file_.Load(start, std::min(frame_size_, file_.Size() - start), sample_time, frame, head,
               loaded);
  }
  // Where the frame before says the next one begins, its header block is enough (the
  // check libavformat makes): a frame damaged after its header, a dropout that wiped its
  // subcode and VAUX blocks, keeps its place as a frame without a date. The search for a
  // frame start elsewhere checks the four blocks.
  static bool StartsFrame(const FrameBuffer& frame, int32_t loaded) {
    return loaded >= kFrameStartSize &&
           (IsFrameStart(frame.data) ||
            (IsBlockId(frame.data, 0, 0) && (frame.data[3] & 0x3F) == 0x3F));
  }
  // The first frame start at or after `from`, or the end of the file.
  int64_t FindFrameStart(int64_t from) {
    constexpr int64_t kChunk = 1 << 16;
    std::vector<uint8_t> bytes(static_cast<size_t>(kChunk + kFrameStartSize));
    for (int64_t offset = from; offset < file_.Size(); offset += kChunk) {
      const int64_t read = file_.ReadAt(offset, bytes.data(), kChunk + kFrameStartSize);
      for (int64_t i = 0; i < std::min(kChunk, read - kFrameStartSize + 1); ++i) {
        if (bytes[static_cast<size_t>(i)] >> 5 == 0 && IsFrameStart(bytes.data() + i))
          return offset + i;
      }
    }
    return file_.Size();
  }

  FrameFile file_;
  int64_t frame_size_;
  FrameRate rate_;
  int64_t frame_count_;
  int64_t next_;             // where the next frame is expected
  int64_t last_start_;       // the last place where a frame start was found
  int64_t stretch_end_ = 0;  // up to here no frame starts: handed on as empty pieces
  int64_t delivered_ = 0;
  int64_t unreadable_ = 0;
};

// Frames as libavformat's packets, where there is no index to follow. A packet whose
// time does not come after the one before, or has none, turns the numbering to packet
// order from there on.
class PacketFrameReader final : public FrameReader {
 public:
  PacketFrameReader(std::string file_name, FormatContext context, AVStream* stream,
                    Packet first_packet, Numbering numbering, int64_t frame_count)
      : file_name_(std::move(file_name)),
        context_(std::move(context)),
        stream_(stream),
        packet_(std::move(first_packet)),
        numbering_(numbering),
        frame_count_(frame_count) {}

  bool ReadFrame(FrameBuffer& frame, int32_t, int32_t& loaded) override {
    if (!first_pending_ && !ReadPacket()) return false;
    first_pending_ = false;
    const int64_t timestamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    int64_t number = last_number_ + 1;
    if (!numbering_.by_order) {
      const int64_t from_time =
          timestamp == AV_NOPTS_VALUE
              ? number
              : SampleTimeToFrame(TimeOf(timestamp, numbering_.origin, stream_->time_base),
                                  numbering_.rate);
      if (from_time > last_number_) {
        number = from_time;
      } else {
        numbering_.by_order = true;
      }
    }
    frame.data = packet_->data;
    frame.length = packet_->size;
    loaded = packet_->size;
    frame.sample_time = SecondsOfFrame(number, numbering_.rate);
    last_number_ = number;
    return true;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return numbering_.rate; }
  ReadProblems Problems() const override { return {0, numbering_.by_order}; }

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
  Numbering numbering_;
  int64_t frame_count_;
  bool first_pending_ = true;
  int64_t last_number_ = -1;
};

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

// Whether the index's times give the frames it shows numbers that strictly increase and
// stay within twice their count (a broken QuickTime "stts" gives frames equal or wildly
// spread times).
bool IndexTimesArePlausible(const AVStream* stream, int entries, int64_t origin, FrameRate rate) {
  int64_t last = -1;
  int64_t count = 0;
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), i);
    if (entry == nullptr || (entry->flags & AVINDEX_DISCARD_FRAME)) continue;
    const int64_t number =
        SampleTimeToFrame(TimeOf(entry->timestamp, origin, stream->time_base), rate);
    if (number <= last) return false;
    last = number;
    ++count;
  }
  return count > 0 && last < 2 * count;
}

bool FormatIs(const AVFormatContext* context, std::string_view names) {
  return std::string_view(context->iformat->name) == names;
}

struct OpenedStream {
  FormatContext context;
  AVStream* stream = nullptr;
  int entries = 0;  // of the index the file itself holds
  Packet packet;    // the first frame
};

// Opens the file with libavformat and reads its first DV frame. QuickTime edit lists are
// followed unless `ignore_edit_lists`.
OpenedStream OpenStream(const std::string& file_name, bool ignore_edit_lists) {
  OpenedStream opened;
  AVDictionary* options = nullptr;
  if (ignore_edit_lists) av_dict_set(&options, "ignore_editlist", "1", 0);
  AVFormatContext* raw_context = nullptr;
  const int result = avformat_open_input(&raw_context, file_name.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (result < 0) {
    throw CannotOpenSource(file_name, "not a media file (" + AvErrorText(result) + ")");
  }
  opened.context.reset(raw_context);
  AVFormatContext* context = opened.context.get();
  AVStream* stream = FindDvStream(context);
  if (stream == nullptr) throw CannotOpenSource(file_name, "no DV video stream");
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    if (context->streams[i] != stream) context->streams[i]->discard = AVDISCARD_ALL;
  }
  opened.stream = stream;

  // The index the file itself holds. Taken before any packet is read: where the file has
  // none (an AVI whose capture was cut off), libavformat adds entries as it reads, and an
  // index of the frames read so far would end the stream there.
  opened.entries = avformat_index_get_entries_count(stream);

  // The first frame: where its data lies, and the stream's real time base.
  opened.packet.reset(av_packet_alloc());
  if (!opened.packet) throw CannotOpenSource(file_name, "out of memory");
  while (true) {
    const int read = av_read_frame(context, opened.packet.get());
    if (read < 0) throw CannotOpenSource(file_name, "no DV frames");
    if (opened.packet->stream_index == stream->index) break;
    av_packet_unref(opened.packet.get());
  }
  return opened;
}

}  // namespace

std::unique_ptr<FrameReader> OpenDvFile(const std::string& file_name) {
  static std::once_flag quiet_once;
  std::call_once(quiet_once, [] { av_log_set_level(AV_LOG_QUIET); });  // errors are ours to tell

  UniqueFd fd = UniqueFd::Open(file_name.c_str(), O_RDONLY);
  if (!fd.IsValid())
    throw CannotOpenSource(file_name, std::strerror(file_name.empty() ? ENOENT : errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw CannotOpenSource(file_name, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw CannotOpenSource(file_name, std::strerror(EISDIR));

  OpenedStream opened = OpenStream(file_name, false);
  FormatContext context = std::move(opened.context);
  AVStream* stream = opened.stream;
  int entries = opened.entries;
  Packet packet = std::move(opened.packet);

  // The rate the DV frames carry in their own header, and their size.
  const AVDVProfile* profile =
      packet->size > 0
          ? av_dv_frame_profile(nullptr, packet->data, static_cast<unsigned>(packet->size))
          : nullptr;

  FrameRate rate{stream->time_base.den, stream->time_base.num};
  if (IsValid(stream->avg_frame_rate)) {
    rate = {stream->avg_frame_rate.num, stream->avg_frame_rate.den};
  } else if (IsValid(stream->r_frame_rate)) {
    rate = {stream->r_frame_rate.num, stream->r_frame_rate.den};
  }
  FrameRate dv_rate = IsValid(stream->time_base) ? rate : FrameRate{25, 1};
  if (profile != nullptr && IsValid(profile->time_base)) {
    dv_rate = {profile->time_base.den, profile->time_base.num};
  }
  const int64_t max_frame_size = profile != nullptr ? profile->frame_size : kMaxDvFrameSize;

  const bool is_avi = FormatIs(context.get(), "avi");
  const bool is_mov = FormatIs(context.get(), "mov,mp4,m4a,3gp,3g2,mj2");
  const bool is_raw = FormatIs(context.get(), "dv");

  // An AVI index that ends before the file's last RIFF (an idx1 index alone, in a file
  // that goes on in "AVIX" RIFFs), or spans fewer frames than the stream header counts (a
  // damaged index; dropped frames are not indexed but keep their places), leaves frames
  // out: such a file is read as packets, which follow the chunks of the file itself.
  const bool is_regular = S_ISREG(info.st_mode);
  const auto index_span = [&] {  // in double: a damaged index may hold any timestamps
    return static_cast<double>(avformat_index_get_entry(stream, entries - 1)->timestamp) -
           static_cast<double>(avformat_index_get_entry(stream, 0)->timestamp) + 1.0;
  };
  bool index_covers_file =
      entries > 0 &&
      (!is_avi || (is_regular && index_span() >= static_cast<double>(stream->nb_frames) &&
                   avformat_index_get_entry(stream, entries - 1)->pos >=
                       LastRiffStart(fd.Get(), info.st_size)));

  // Frames count from the file's first frame, as a player shows the file: a QuickTime or
  // Matroska stream whose timestamps start later (a file cut out of a longer one with its
  // times kept) and an AVI stream with a start delay ("strh" dwStart) still begin at
  // frame 1. After the first, AVI times are frame positions, where an empty chunk is a
  // dropped frame that keeps its place.
  Numbering numbering{rate, 0, false};
  if (is_avi) {
    numbering.origin = index_covers_file ? avformat_index_get_entry(stream, 0)->timestamp
                       : packet->dts != AV_NOPTS_VALUE ? packet->dts
                                                       : 0;
  } else if (!is_raw && stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0) {
    numbering.origin = stream->start_time;
  }
  // Times that cannot be trusted number the frames in the order they come, at the rate
  // of the DV frames.
  const auto number_by_order = [&] { numbering = {dv_rate, 0, true}; };
  if (!IsValid(stream->time_base) || !IsPlausibleRate(rate, dv_rate) ||
      (index_covers_file && !IndexTimesArePlausible(stream, entries, numbering.origin, rate))) {
    number_by_order();
    if (is_mov) {
      // Edit lists are read in the same broken time scale and may hide every frame but
      // the first: every sample of the track counts.
      opened = OpenStream(file_name, true);
      context = std::move(opened.context);
      stream = opened.stream;
      entries = opened.entries;
      packet = std::move(opened.packet);
      index_covers_file = entries > 0;
    }
  }

  int64_t frame_count = 0;
  if (stream->nb_frames > 0) {
    frame_count = stream->nb_frames;
  } else if (is_avi && index_covers_file) {
    frame_count = entries;
  } else {
    frame_count = FramesFromDuration(context.get(), stream, numbering.rate);
  }

  if (is_regular && packet->pos >= 0) {
    const auto size = static_cast<int64_t>(info.st_size);
    if (is_raw && packet->size > 0) {
      return std::make_unique<RawFrameReader>(FrameFile(file_name, std::move(fd), size),
                                              packet->pos, packet->size, dv_rate);
    }
    if ((is_avi || is_mov) && index_covers_file) {
      const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
      const int64_t data_offset = packet->pos - first->pos;
      if (first->size == packet->size && data_offset == (is_avi ? kAviChunkHeaderSize : 0)) {
        return std::make_unique<IndexedFrameReader>(
            std::move(context), stream, FrameFile(file_name, std::move(fd), size), data_offset,
            max_frame_size, numbering, frame_count);
      }
    }
  }
  return std::make_unique<PacketFrameReader>(file_name, std::move(context), stream,
                                             std::move(packet), numbering, frame_count);
}

}  // namespace tembrix::media
