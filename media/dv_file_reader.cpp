// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/dv_file_reader.h"

extern "C" {
#include <libavcodec/dv_profile.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "media/av_support.h"
#include "media/input_file.h"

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

// A container's frame rate is taken when it lies within a factor of two of the rate the
// DV frames themselves carry (24p material in 30-frame DV, for one, is stored at 23.976):
// a zero, negative or absurd rate (a broken QuickTime time scale) is not.
bool IsPlausibleRate(FrameRate rate, FrameRate dv_rate) {
  if (rate.num <= 0 || rate.den <= 0) return false;
  const double ratio = (static_cast<double>(rate.num) / static_cast<double>(rate.den)) /
                       (static_cast<double>(dv_rate.num) / static_cast<double>(dv_rate.den));
  return ratio >= 0.5 && ratio <= 2.0;
}

// The sizes a DV frame has: 525/60 and 625/50 at 25, 50 and 100 Mbit/s. An index entry
// of any other size (0x7FFFFFFF, 5) does not describe a DV frame.
bool IsDvFrameSize(int64_t size) {
  for (const int64_t dv_size : {120000, 144000, 240000, 288000, 480000, 576000}) {
    if (size == dv_size) return true;
  }
  return false;
}

// A cut leaves the first frame past the end of a file within this many frame sizes of
// the last one there (the sound between them included).
constexpr int64_t kCutTailReach = 4;

// Frames read straight from the file at known places: first the head the caller asks
// for, the rest of a frame only when asked. Reading a few hundred bytes a frame costs
// far less than reading the whole file, and less than mapping it: a page fault costs
// more than copying the page it brings.
class FrameFile {
 public:
  explicit FrameFile(std::shared_ptr<InputFile> file) : file_(std::move(file)) {
    file_->StartFrameReading();
  }

  int64_t Size() const { return file_->Size(); }
  const std::string& Name() const { return file_->Name(); }

  // Reads the head of the frame of `length` bytes at `start`, with the `lead` bytes before
  // it (a chunk header to check) in the same read; Lead() then shows them.
  void Load(int64_t start, int64_t length, double sample_time, FrameBuffer& frame, int32_t head,
            int32_t& loaded, int32_t lead = 0) {
    start_ = start - lead;
    lead_ = lead;
    if (buffer_.size() < static_cast<size_t>(length + lead))
      buffer_.resize(static_cast<size_t>(length + lead));
    frame.data = buffer_.data() + lead;
    frame.length = static_cast<int32_t>(length);
    frame.sample_time = sample_time;
    got_ = 0;
    ReadUpTo(lead + std::min<int64_t>(head, length), loaded);
  }
  void LoadRest(const FrameBuffer& frame, int32_t& loaded) {
    ReadUpTo(lead_ + frame.length, loaded);
  }
  // The bytes read before the frame's own.
  const uint8_t* Lead() const { return buffer_.data(); }
  // A frame of which nothing can be read: handed on empty, as a dropped frame is.
  void LoadNothing(double sample_time, FrameBuffer& frame, int32_t& loaded) {
    lead_ = 0;
    got_ = 0;
    frame.data = buffer_.data();
    frame.length = 0;
    frame.sample_time = sample_time;
    loaded = 0;
  }
  // Reads up to `length` bytes at `offset` into `bytes`; returns how many were read.
  int64_t ReadAt(int64_t offset, uint8_t* bytes, int64_t length) {
    return file_->ReadAt(offset, bytes, length);
  }
  // The head of a frame to come, asked for now.
  void Prefetch(int64_t start, int64_t head) { file_->Prefetch(start, head); }
  int64_t PrefetchFrames() const { return file_->PrefetchFrames(); }

 private:
  // Reads the buffer up to `end`, its lead included; `loaded` counts the frame's bytes.
  void ReadUpTo(int64_t end, int32_t& loaded) {
    if (got_ < end) {
      got_ += file_->ReadAt(start_ + got_, buffer_.data() + got_, end - got_);
      if (got_ < end) throw CannotReadSource(file_->Name(), Message(MessageId::kEndsWithinAFrame));
    }
    loaded = static_cast<int32_t>(got_ - lead_);
  }

  std::shared_ptr<InputFile> file_;
  int64_t start_ = 0;  // where the buffer's bytes start in the file
  int32_t lead_ = 0;
  int64_t got_ = 0;              // bytes in the buffer
  std::vector<uint8_t> buffer_;  // grows to the largest frame, once
};

// libavformat reading a file through our descriptor. The format context goes before the
// I/O it reads through.
struct Demuxer {
  std::unique_ptr<AvInput> io;
  FormatContext context;
};

// How frames are numbered: from the container's times when they are plausible, else in
// the order they come.
struct Numbering {
  FrameRate rate;      // the container's rate, or the DV frames' own when by order
  int64_t origin = 0;  // the time of the first frame, in the stream's time base
  bool by_order = false;
};

// Frames lie in the file at the places libavformat's index gives.
//
// An index entry of a size no DV frame has (a damaged index: 0x7FFFFFFF, 0xFFFFFFFF)
// is a frame that cannot be read: it keeps its place without a date. So do the frames
// libavformat leaves out of an AVI index although the file's idx1 lists them with a
// size (`refused`, by frame number): an empty entry is a dropped frame, one of a size
// past 1 GiB is refused.
//
// Entries wholly past the end of the file, after the last frame the file holds, are a
// copy cut short: the frames end with the last one there, and Problems() tells how many
// the index listed. An entry past the end followed by frames in the file is a frame that
// cannot be read, in its place; so is one at offset 0, where the file's header is.
//
// AVI entries name chunks: a frame is taken from one only when its header names the
// stream and the frame's size and a DV frame starts in it (LoadChunk), checked in the
// read of the frame's head. Problems() counts the frames found elsewhere.
class IndexedFrameReader final : public FrameReader {
 public:
  IndexedFrameReader(Demuxer demuxer, AVStream* stream, FrameFile file, int64_t data_offset,
                     int64_t max_frame_size, Numbering numbering, int64_t frame_count,
                     std::vector<int64_t> refused)
      : demuxer_(std::move(demuxer)),
        stream_(stream),
        file_(std::move(file)),
        entries_(avformat_index_get_entries_count(stream)),
        data_offset_(data_offset),
        max_frame_size_(max_frame_size),
        numbering_(numbering),
        frame_count_(frame_count),
        refused_(std::move(refused)) {
    // The entries past the end at the tail are a cut when they go on from the last frame
    // the file holds as a cut leaves them: in increasing places, the first within a few
    // frames of the last one there. A damaged entry (its place turned into 0x7FFF0000)
    // is not a cut.
    int present = entries_;
    int64_t next_place = INT64_MAX;
    while (present > 0) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, present - 1);
      if (entry == nullptr || entry->pos < 0 || entry->pos + data_offset_ < file_.Size() ||
          entry->pos >= next_place)
        break;
      next_place = entry->pos;
      --present;
    }
    if (present == entries_ || present == 0) return;
    const AVIndexEntry* last_there = avformat_index_get_entry(stream_, present - 1);
    if (last_there == nullptr || next_place - last_there->pos > kCutTailReach * max_frame_size_) {
      return;
    }
    // Cut short: the frames end after the last entry the file holds.
    frames_listed_ = frame_count_;
    entries_ = present;
    int64_t last = -1;
    for (int i = 0; i < entries_; ++i) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, i);
      if (entry == nullptr) continue;
      if (numbering_.by_order) {
        ++last;
      } else if (!(entry->flags & AVINDEX_DISCARD_FRAME)) {
        last = FrameNumberOf(*entry);
      }
    }
    frame_count_ = last + 1;
    std::erase_if(refused_, [&](int64_t number) { return number > last; });
  }

  bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) override {
    PrefetchAhead(head);
    while (next_ < entries_) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, next_++);
      if (entry == nullptr) continue;
      // A frame cut away by an edit list is not shown, unless the times are not to be
      // trusted at all: then every packet counts.
      if (!numbering_.by_order && (entry->flags & AVINDEX_DISCARD_FRAME)) continue;
      double sample_time = FrameSeconds(delivered_, numbering_.rate);
      if (!numbering_.by_order) {
        sample_time = TimeOf(entry->timestamp, numbering_.origin, stream_->time_base);
        PassRefused(FrameNumberOf(*entry));
      }
      ++delivered_;
      if (entry->pos <= 0 || entry->pos >= file_.Size() || !IsDvFrameSize(entry->size)) {
        // Nothing of this frame is in the file (the file's own header is at 0): it keeps
        // its place, without a date.
        if (entry->size != 0) ++unreadable_;
        file_.LoadNothing(sample_time, frame, loaded);
        return true;
      }
      if (chunk_digits_[0] == 0
              ? LoadAt(entry->pos + data_offset_, *entry, sample_time, frame, head, loaded)
              : LoadChunk(next_ - 1, *entry, sample_time, frame, head, loaded)) {
        ++frames_with_data_;
      } else {
        ++unreadable_;
        file_.LoadNothing(sample_time, frame, loaded);
      }
      return true;
    }
    // Refused entries after the last one libavformat kept still count.
    if (next_refused_ < refused_.size()) {
      const int64_t number = refused_[next_refused_++];
      ++unreadable_;
      file_.LoadNothing(FrameSeconds(number, numbering_.rate), frame, loaded);
      return true;
    }
    if (frames_with_data_ == 0)
      throw CannotReadSource(file_.Name(), Message(MessageId::kNoFrameCouldBeRead));
    return false;
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return numbering_.rate; }
  // AVI: the index names chunks of the stream numbered `stream_number`, whose headers are
  // checked before a frame is taken from one.
  void CheckChunks(int stream_number) {
    chunk_digits_[0] = static_cast<uint8_t>('0' + stream_number / 10 % 10);
    chunk_digits_[1] = static_cast<uint8_t>('0' + stream_number % 10);
    // The first chunk, where libavformat read the first frame, tells how the stream's
    // chunks are named ("00dc", "00db", "00__" as a rule).
    const AVIndexEntry* first = entries_ > 0 ? avformat_index_get_entry(stream_, 0) : nullptr;
    uint8_t name[4];
    if (first != nullptr && file_.ReadAt(first->pos, name, 4) == 4 && name[0] == chunk_digits_[0] &&
        name[1] == chunk_digits_[1]) {
      chunk_kind_[0] = name[2];
      chunk_kind_[1] = name[3];
    }
  }
  ReadProblems Problems() const override {
    ReadProblems problems;
    problems.unreadable_frames = unreadable_;
    problems.numbered_by_order = numbering_.by_order;
    problems.frames_moved = moved_;
    if (frames_listed_ > 0) {
      problems.frames_listed = frames_listed_;
      problems.frames_present = frame_count_;
    }
    return problems;
  }

 private:
  int64_t FrameNumberOf(const AVIndexEntry& entry) const {
    return SampleTimeToFrame(TimeOf(entry.timestamp, numbering_.origin, stream_->time_base),
                             numbering_.rate);
  }
  // The frame of `entry` at `start`, as far as the file holds it.
  bool LoadAt(int64_t start, const AVIndexEntry& entry, double sample_time, FrameBuffer& frame,
              int32_t head, int32_t& loaded, int32_t lead = 0) {
    const int64_t length =
        std::min({static_cast<int64_t>(entry.size), max_frame_size_, file_.Size() - start - lead});
    if (length <= 0) return false;
    file_.Load(start + lead, length, sample_time, frame, head, loaded, lead);
    return true;
  }

  // Whether `header` is the header of a chunk of this stream holding `size` bytes that
  // start with a DV frame's header block (what libavformat's DV demuxer looks for).
  bool IsFrameChunk(const uint8_t* header, int64_t available, int64_t size) const {
    return IsChunkOfSize(header, available, size) &&
           (AV_RB32(header + kAviChunkHeaderSize) & 0xFFFFFF7F) == 0x1F07003F;
  }
  // The same, whatever the chunk's bytes hold.
  bool IsChunkOfSize(const uint8_t* header, int64_t available, int64_t size) const {
    if (available < kAviChunkHeaderSize + 4 || header[0] != chunk_digits_[0] ||
        header[1] != chunk_digits_[1] || AV_RL32(header + 4) != static_cast<uint32_t>(size))
      return false;
    const std::string_view kind(reinterpret_cast<const char*>(header + 2), 2);
    return kind == "dc" || kind == "db" || kind == "__" ||
           (header[2] == chunk_kind_[0] && header[3] == chunk_kind_[1]);
  }

  // An AVI frame: its chunk where the index puts it, else found near there as libavformat
  // finds chunks, by their headers. Each chunk starts after the start of the one before
  // (which may have been cut short) and nearer to its own entry's place than to the next
  // entry's: an entry that points into a frame, at the frame before or the frame after,
  // is not taken as it is. Bytes lost or added in a damaged copy move
  // the chunks after them by one shift: once a frame has been found at its entry's place
  // moved by the shift found before it, the frames after are looked for there first.
  // False when no chunk of the frame is found.
  bool LoadChunk(int index, const AVIndexEntry& entry, double sample_time, FrameBuffer& frame,
                 int32_t head, int32_t& loaded) {
    const int64_t size = entry.size;
    const int32_t frame_head = std::max<int32_t>(head, 4);
    const int64_t floor = previous_start_ < 0 ? 0 : previous_start_ + kAviChunkHeaderSize + 4;
    int64_t bound = file_.Size();
    if (index + 1 < entries_) {
      const AVIndexEntry* next = avformat_index_get_entry(stream_, index + 1);
      const int64_t here = Expected(entry.pos);
      const int64_t there = next != nullptr ? Expected(next->pos) : -1;
      if (there > here) {
        bound = std::min(bound, here + (there - here + 1) / 2);
      } else if (there > floor) {
        bound = std::min(bound, there);  // the next entry names the same place, or one before
      }
    }
    const auto fits = [&](int64_t chunk) {
      return chunk >= floor && chunk < bound && chunk + kAviChunkHeaderSize < file_.Size();
    };
    const auto take = [&](int64_t chunk, bool where_expected) {
      if (chunk != entry.pos) ++moved_;
      shift_ = chunk - entry.pos;
      shifted_ = where_expected && shift_ != 0;
      previous_start_ = chunk;
      previous_end_ = chunk + kAviChunkHeaderSize + size;
      return true;
    };
    // Where the index (or the shift) says: one read, of the chunk header and the head.
    int64_t damaged = -1;  // a chunk of the frame's size there, but no DV header at its start
    const int64_t places[] = {Expected(entry.pos), shifted_ ? entry.pos : entry.pos + shift_};
    for (const int64_t chunk : places) {
      if (!fits(chunk)) continue;
      if (!LoadAt(chunk, entry, sample_time, frame, frame_head, loaded,
                  static_cast<int32_t>(kAviChunkHeaderSize)))
        continue;
      if (IsFrameChunk(file_.Lead(), kAviChunkHeaderSize + loaded, size)) return take(chunk, true);
      if (damaged < 0 && IsChunkOfSize(file_.Lead(), kAviChunkHeaderSize + loaded, size))
        damaged = chunk;
      if (shift_ == 0) break;
    }
    // Near there, within half a frame either way; else soon after the chunk before, where
    // libavformat reading the chunks in order finds it.
    const int64_t reach = max_frame_size_ / 2;
    const int64_t arounds[] = {entry.pos, entry.pos + shift_, previous_end_};
    for (const int64_t around : arounds) {
      if (&around == &arounds[1] && shift_ == 0) continue;
      const int64_t found =
          FindChunk(std::max(floor, around - reach), std::min(bound, around + reach), size);
      if (found >= 0 && LoadAt(found, entry, sample_time, frame, frame_head, loaded,
                               static_cast<int32_t>(kAviChunkHeaderSize)))
        return take(found, false);
    }
    // The frame's own chunk, its DV header damaged: handed on as libavformat reads it.
    if (damaged >= 0 && LoadAt(damaged, entry, sample_time, frame, frame_head, loaded,
                               static_cast<int32_t>(kAviChunkHeaderSize)))
      return take(damaged, true);
    return false;
  }
  // Where the chunk of an entry at `pos` is looked for first.
  int64_t Expected(int64_t pos) const { return shifted_ ? pos + shift_ : pos; }

  // The first place in [from, to) where a chunk of this stream holding `size` bytes of
  // a DV frame starts, or -1.
  int64_t FindChunk(int64_t from, int64_t to, int64_t size) {
    constexpr int64_t kSpan = 1 << 16;
    constexpr int64_t kLook = kAviChunkHeaderSize + 4;
    std::vector<uint8_t> bytes(static_cast<size_t>(kSpan + kLook));
    for (int64_t offset = from; offset < to; offset += kSpan) {
      const int64_t read = file_.ReadAt(offset, bytes.data(), kSpan + kLook);
      const int64_t last = std::min(kSpan, std::min(to - offset, read - kLook + 1));
      for (int64_t i = 0; i < last; ++i) {
        if (bytes[static_cast<size_t>(i)] == chunk_digits_[0] &&
            IsFrameChunk(bytes.data() + i, read - i, size))
          return offset + i;
      }
    }
    return -1;
  }

  // Counts the refused frames before frame `number` as passed.
  void PassRefused(int64_t number) {
    while (next_refused_ < refused_.size() && refused_[next_refused_] < number) {
      ++next_refused_;
      ++unreadable_;
    }
  }
  // Asks for the heads of the next frames, so that they are on their way when read.
  void PrefetchAhead(int32_t head) {
    const int until = static_cast<int>(std::min<int64_t>(entries_, next_ + file_.PrefetchFrames()));
    for (prefetched_ = std::max(prefetched_, next_); prefetched_ < until; ++prefetched_) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream_, prefetched_);
      if (entry == nullptr || entry->pos <= 0 || entry->pos >= file_.Size()) continue;
      // An AVI chunk's header is read with the frame's head.
      const int64_t lead = chunk_digits_[0] == 0 ? 0 : kAviChunkHeaderSize;
      file_.Prefetch(Expected(entry->pos) + data_offset_ - lead, head + lead);
    }
  }

  Demuxer demuxer_;  // owns the index
  AVStream* stream_;
  FrameFile file_;
  int entries_;
  int next_ = 0;
  int prefetched_ = 0;  // the heads of the entries before this one have been asked for
  int64_t data_offset_;
  int64_t max_frame_size_;
  Numbering numbering_;
  int64_t frame_count_;
  std::vector<int64_t> refused_;
  size_t next_refused_ = 0;
  int64_t frames_listed_ = 0;  // when cut short: the frames the index lists
  int64_t delivered_ = 0;
  int64_t frames_with_data_ = 0;
  int64_t unreadable_ = 0;
  // AVI only: the stream number's digits that start the name of its chunks (none
  // elsewhere), where the last frame's chunk starts and ends, and how far the chunks lie
  // from where the index puts them.
  uint8_t chunk_digits_[2] = {0, 0};
  uint8_t chunk_kind_[2] = {'d', 'c'};
  int64_t previous_start_ = -1;
  int64_t previous_end_ = 0;
  int64_t shift_ = 0;
  bool shifted_ = false;  // the last frame was found where the shift put it
  int64_t moved_ = 0;     // frames found elsewhere than at their index entries' chunks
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
    if (next_ >= file_.Size()) {
      if (frames_with_data_ == 0)
        throw CannotReadSource(file_.Name(), Message(MessageId::kNoFrameCouldBeRead));
      return false;
    }
    const double sample_time = FrameSeconds(delivered_, rate_);
    const int32_t head_size = std::max(head, kFrameStartSize);
    PrefetchAhead(head_size);
    if (next_ >= stretch_end_) {
      Load(next_, sample_time, frame, head_size, loaded);
      if (!StartsFrame(frame, loaded)) {
        const int64_t found = FindFrameStart(last_start_ + 1);
        if (found < next_) {
          next_ = found;  // the frame before was cut short
          ++moved_;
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
    ++frames_with_data_;
    return true;
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override { file_.LoadRest(frame, loaded); }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return rate_; }
  ReadProblems Problems() const override {
    ReadProblems problems;
    problems.unreadable_frames = unreadable_;
    problems.frames_moved = moved_;
    return problems;
  }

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
  // Asks for the heads of the next frames where the frame size puts them. After a
  // resync the frames ahead move with the frame found.
  void PrefetchAhead(int64_t head) {
    if (prefetched_ <= next_ || (prefetched_ - next_) % frame_size_ != 0) prefetched_ = next_;
    const int64_t until = std::min(file_.Size(), next_ + file_.PrefetchFrames() * frame_size_);
    for (; prefetched_ < until; prefetched_ += frame_size_) file_.Prefetch(prefetched_, head);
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
  int64_t prefetched_ = 0;   // heads asked for up to here, one frame apart from next_
  int64_t delivered_ = 0;
  int64_t frames_with_data_ = 0;
  int64_t unreadable_ = 0;
  int64_t moved_ = 0;  // frames found before where the frame before ended
};

// Frames as libavformat's packets, where there is no index to follow. A packet whose
// time does not come after the one before, or has none, turns the numbering to packet
// order from there on. So does one far time: a packet that leaps ahead of the one before
// while a packet soon after comes back below it (a damaged Matroska cluster time) is
// numbered in packet order from there on, itself included; a leap that holds is a gap
// of frames the file lacks.
class PacketFrameReader final : public FrameReader {
 public:
  PacketFrameReader(std::string file_name, Demuxer demuxer, AVStream* stream, Packet first_packet,
                    Numbering numbering, int64_t frame_count)
      : file_name_(std::move(file_name)),
        demuxer_(std::move(demuxer)),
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
      if (from_time > last_number_ && (from_time == number || !LeapReturns(from_time))) {
        number = from_time;
      } else {
        numbering_.by_order = true;
      }
    }
    frame.data = packet_->data;
    frame.length = packet_->size;
    loaded = packet_->size;
    if (packet_->size > 0) ++frames_with_data_;
    frame.sample_time = FrameSeconds(number, numbering_.rate);
    last_number_ = number;
    return true;
  }
  int64_t FrameCount() const override { return frame_count_; }
  FrameRate Rate() const override { return numbering_.rate; }
  ReadProblems Problems() const override { return {0, numbering_.by_order}; }

 private:
  int64_t NumberOf(const AVPacket& packet) const {
    const int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (timestamp == AV_NOPTS_VALUE) return -1;
    return SampleTimeToFrame(TimeOf(timestamp, numbering_.origin, stream_->time_base),
                             numbering_.rate);
  }
  // Whether one of the packets soon after the frame numbered `number` by its time comes
  // back below that number. The packets looked at are kept for the reads to come.
  bool LeapReturns(int64_t number) {
    constexpr size_t kLookAhead = 64;  // a Matroska cluster of DV frames holds fewer
    for (size_t i = 0; i < kLookAhead; ++i) {
      if (i == ahead_.size()) {
        Packet next(av_packet_alloc());
        if (!next) throw CannotReadSource(file_name_, Message(MessageId::kOutOfMemory));
        if (!ReadFromFile(*next)) return false;
        ahead_.push_back(std::move(next));
      }
      const int64_t later = NumberOf(*ahead_[i]);
      if (later >= 0 && later <= number) return true;
    }
    return false;
  }
  // The next packet of the stream from the file; false at its end.
  bool ReadFromFile(AVPacket& packet) {
    while (true) {
      const int result = av_read_frame(demuxer_.context.get(), &packet);
      if (result == AVERROR_EOF) return false;
      if (result < 0) throw CannotReadSource(file_name_, AvReason(result));
      if (packet.stream_index == stream_->index) return true;
      av_packet_unref(&packet);
    }
  }
  bool ReadPacket() {
    av_packet_unref(packet_.get());
    if (!ahead_.empty()) {
      av_packet_move_ref(packet_.get(), ahead_.front().get());
      ahead_.pop_front();
      return true;
    }
    if (ReadFromFile(*packet_)) return true;
    if (frames_with_data_ == 0)
      throw CannotReadSource(file_name_, Message(MessageId::kNoFrameCouldBeRead));
    return false;
  }

  std::string file_name_;
  Demuxer demuxer_;
  AVStream* stream_;
  Packet packet_;
  Numbering numbering_;
  int64_t frame_count_;
  std::deque<Packet> ahead_;  // read ahead to tell a far time from a gap
  int64_t frames_with_data_ = 0;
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

// The RIFF chunks that follow one another from the start of an AVI file: past 1 GiB an
// AVI goes on in "AVIX" RIFFs after its first. The walk stops at the first chunk that is
// not a RIFF or does not fit in the file.
struct RiffChain {
  int64_t last_start = 0;  // the offset of the last RIFF
  int64_t end = 0;         // where the walk stopped: past the file's end when it fits
};

RiffChain WalkRiffs(InputFile& file) {
  RiffChain chain;
  uint8_t header[8];
  while (chain.end + 8 <= file.Size() && file.ReadAt(chain.end, header, sizeof header) == 8 &&
         std::memcmp(header, "RIFF", 4) == 0) {
    chain.last_start = chain.end;
    const uint32_t body = AV_RL32(header + 4);
    chain.end += 8 + static_cast<int64_t>(body) + (body & 1);
  }
  return chain;
}

// Whether the last of an AVI index's `entries` lies in the file's last RIFF, and past the
// RIFFs there is no more than a frame's worth of bytes: bytes added in a damaged copy
// break the chain of RIFFs, and those after the break may hold frames that an index of
// the first RIFF alone does not list.
bool IndexReachesLastRiff(AVStream* stream, int entries, InputFile& file) {
  const RiffChain riffs = WalkRiffs(file);
  return avformat_index_get_entry(stream, entries - 1)->pos >= riffs.last_start &&
         file.Size() - riffs.end <= kMaxDvFrameSize;
}

// The frames of an AVI stream that the file's idx1 index lists while libavformat's index
// leaves them out, for a size past 1 GiB or none (0).
struct Idx1Gaps {
  std::vector<int64_t> refused;  // their frame numbers, from 0, in order
  int64_t leading = 0;           // how many of them come before the first frame kept
};

// Each idx1 entry of a video stream is one frame; libavformat keeps an entry at its
// offset plus one distance for the whole index. An empty entry is a dropped frame when
// its chunk in the file is empty too; a chunk that holds bytes tells a damaged index.
// Nothing when the file has no idx1.
Idx1Gaps FindIdx1Gaps(InputFile& file, int stream_number, AVStream* stream, int entries) {
  Idx1Gaps gaps;
  uint8_t header[12];
  if (entries <= 0 || file.ReadAt(0, header, sizeof header) != 12 ||
      std::memcmp(header, "RIFF", 4) != 0)
    return gaps;
  const int64_t riff_end = std::min<int64_t>(file.Size(), 8 + int64_t{AV_RL32(header + 4)});
  int64_t offset = 12;
  std::vector<uint8_t> idx1;
  while (offset + 8 <= riff_end && file.ReadAt(offset, header, 8) == 8) {
    const uint32_t body = AV_RL32(header + 4);
    if (std::memcmp(header, "idx1", 4) == 0) {
      idx1.resize(static_cast<size_t>(std::min<int64_t>(body, riff_end - offset - 8)));
      idx1.resize(static_cast<size_t>(
          file.ReadAt(offset + 8, idx1.data(), static_cast<int64_t>(idx1.size()))));
      break;
    }
    offset += 8 + static_cast<int64_t>(body) + (body & 1);
  }
  const char digits[2] = {static_cast<char>('0' + stream_number / 10 % 10),
                          static_cast<char>('0' + stream_number % 10)};
  struct Listed {
    uint32_t offset;
    uint32_t size;
  };
  std::vector<Listed> listed;
  for (size_t at = 0; at + 16 <= idx1.size(); at += 16) {
    const uint8_t* entry = idx1.data() + at;
    if (entry[0] == digits[0] && entry[1] == digits[1])
      listed.push_back({AV_RL32(entry + 8), AV_RL32(entry + 12)});
  }
  // The first entry libavformat kept is the first of a size it takes.
  const auto first_kept = std::find_if(listed.begin(), listed.end(), [](const Listed& frame) {
    return frame.size != 0 && frame.size <= 0x3FFFFFFF;
  });
  if (first_kept == listed.end()) return gaps;
  // AVI times count idx1 entries: the entries libavformat kept are known by their times.
  // (Not by their places: entries that share one, such as the offsets 0 of a damaged
  // index, are kept once.)
  const AVIndexEntry* first_entry = avformat_index_get_entry(stream, 0);
  const int64_t first_number = first_kept - listed.begin();
  const int64_t distance = first_entry->pos - first_kept->offset;
  std::vector<int64_t> kept;
  for (int i = 0; i < entries; ++i) {
    if (const AVIndexEntry* entry = avformat_index_get_entry(stream, i))
      kept.push_back(entry->timestamp - first_entry->timestamp + first_number);
  }
  std::sort(kept.begin(), kept.end());
  for (size_t number = 0; number < listed.size(); ++number) {
    if (std::binary_search(kept.begin(), kept.end(), static_cast<int64_t>(number))) continue;
    const int64_t chunk = listed[number].offset + distance;
    bool damaged = listed[number].size != 0;
    if (!damaged) {
      uint8_t chunk_header[8];
      damaged =
          chunk >= 0 && file.ReadAt(chunk, chunk_header, 8) == 8 && AV_RL32(chunk_header + 4) != 0;
    }
    if (!damaged) continue;
    gaps.refused.push_back(static_cast<int64_t>(number));
    if (listed.begin() + static_cast<ptrdiff_t>(number) < first_kept) ++gaps.leading;
  }
  return gaps;
}

// Whether the index's times give the frames it shows numbers that strictly increase and
// stay within twice their count (a broken QuickTime "stts" gives frames equal or wildly
// spread times). AVI times count the index's entries, those libavformat leaves out too:
// there they need only increase.
bool IndexTimesArePlausible(const AVStream* stream, int entries, int64_t origin, FrameRate rate,
                            bool times_count_entries) {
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
  return count > 0 && (times_count_entries || last < 2 * count);
}

bool FormatIs(const AVFormatContext* context, std::string_view names) {
  return std::string_view(context->iformat->name) == names;
}

struct OpenedStream {
  Demuxer demuxer;
  AVStream* stream = nullptr;
  int entries = 0;  // of the index the file itself holds
  Packet packet;    // the first frame
};

// Opens the file with libavformat, reading through `file`, and reads its first DV frame.
// QuickTime edit lists are followed unless `ignore_edit_lists`.
OpenedStream OpenStream(const std::shared_ptr<InputFile>& file, bool ignore_edit_lists) {
  const std::string& file_name = file->Name();
  OpenedStream opened;
  opened.demuxer.io = std::make_unique<AvInput>(file);
  AVDictionary* options = nullptr;
  if (ignore_edit_lists) av_dict_set(&options, "ignore_editlist", "1", 0);
  try {
    opened.demuxer.context =
        OpenInput(file_name, InputFormats::kDv, opened.demuxer.io->Context(), &options);
  } catch (...) {
    av_dict_free(&options);
    throw;
  }
  av_dict_free(&options);
  AVFormatContext* context = opened.demuxer.context.get();
  AVStream* stream = FindDvStream(context);
  if (stream == nullptr) throw CannotOpenSource(file_name, Message(MessageId::kNoDvVideoStream));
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
  if (!opened.packet) throw CannotOpenSource(file_name, Message(MessageId::kOutOfMemory));
  while (true) {
    const int read = av_read_frame(context, opened.packet.get());
    if (read < 0) throw CannotOpenSource(file_name, Message(MessageId::kNoDvFrames));
    if (opened.packet->stream_index == stream->index) break;
    av_packet_unref(opened.packet.get());
  }
  return opened;
}

}  // namespace

std::unique_ptr<FrameReader> OpenDvFile(const std::string& file_name) {
  return OpenDvFileWithMode(file_name, ReadModeFromEnvironment());
}

std::unique_ptr<FrameReader> OpenDvFileWithMode(const std::string& file_name, ReadMode mode) {
  static std::once_flag quiet_once;
  std::call_once(quiet_once, [] { av_log_set_level(AV_LOG_QUIET); });  // errors are ours to tell

  auto file = std::make_shared<InputFile>(file_name, mode);
  OpenedStream opened = OpenStream(file, false);
  Demuxer demuxer = std::move(opened.demuxer);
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
  FrameRate dv_rate = IsValid(stream->time_base) ? rate : kPalFrameRate;
  if (profile != nullptr && IsValid(profile->time_base)) {
    dv_rate = {profile->time_base.den, profile->time_base.num};
  }
  const int64_t max_frame_size = profile != nullptr ? profile->frame_size : kMaxDvFrameSize;

  const bool is_avi = FormatIs(demuxer.context.get(), "avi");
  const bool is_mov = FormatIs(demuxer.context.get(), "mov,mp4,m4a,3gp,3g2,mj2");
  const bool is_raw = FormatIs(demuxer.context.get(), "dv");

  // An AVI index that ends before the file's last RIFF (an idx1 index alone, in a file
  // that goes on in "AVIX" RIFFs), or spans fewer frames than the stream header counts (a
  // damaged index; dropped frames are not indexed but keep their places), leaves frames
  // out: such a file is read as packets, which follow the chunks of the file itself.
  const bool is_regular = file->IsRegular();
  const auto index_span = [&] {  // in double: a damaged index may hold any timestamps
    return static_cast<double>(avformat_index_get_entry(stream, entries - 1)->timestamp) -
           static_cast<double>(avformat_index_get_entry(stream, 0)->timestamp) + 1.0;
  };
  bool index_covers_file =
      entries > 0 &&
      (!is_avi || (is_regular && index_span() >= static_cast<double>(stream->nb_frames) &&
                   IndexReachesLastRiff(stream, entries, *file)));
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
      (index_covers_file &&
       !IndexTimesArePlausible(stream, entries, numbering.origin, rate, is_avi))) {
    number_by_order();
    if (is_mov) {
      // Edit lists are read in the same broken time scale and may hide every frame but
      // the first: every sample of the track counts.
      opened = OpenStream(file, true);
      demuxer.context.reset();
      demuxer = std::move(opened.demuxer);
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
    frame_count = FramesFromDuration(demuxer.context.get(), stream, numbering.rate);
  }

  if (is_regular && packet->pos >= 0) {
    if (is_raw && packet->size > 0) {
      return std::make_unique<RawFrameReader>(FrameFile(file), packet->pos, packet->size, dv_rate);
    }
    if ((is_avi || is_mov) && index_covers_file) {
      const AVIndexEntry* first = avformat_index_get_entry(stream, 0);
      const int64_t data_offset = packet->pos - first->pos;
      if (first->size == packet->size && data_offset == (is_avi ? kAviChunkHeaderSize : 0)) {
        std::vector<int64_t> refused;
        if (is_avi && !numbering.by_order &&
            (index_span() > static_cast<double>(entries) || entries < stream->nb_frames)) {
          // Frames missing from the index: dropped, or refused for their size. AVI times
          // count idx1 entries: those refused before the first kept one move the origin.
          Idx1Gaps gaps = FindIdx1Gaps(*file, stream->id, stream, entries);
          numbering.origin -= gaps.leading;
          refused = std::move(gaps.refused);
        }
        auto reader = std::make_unique<IndexedFrameReader>(
            std::move(demuxer), stream, FrameFile(file), data_offset, max_frame_size, numbering,
            frame_count, std::move(refused));
        if (is_avi) reader->CheckChunks(stream->id);
        return reader;
      }
    }
  }
  return std::make_unique<PacketFrameReader>(file_name, std::move(demuxer), stream,
                                             std::move(packet), numbering, frame_count);
}

}  // namespace tembrix::media
