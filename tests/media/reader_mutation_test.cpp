// SPDX-License-Identifier: GPL-3.0-or-later
// Small DV files damaged at random (bytes flipped, cut out, added, the file cut short,
// idx1 sizes no DV frame has), with a fixed seed, through the extraction run. Whatever
// the damage, a run either fails with an error that names the file, or writes a
// well-formed list whose frame numbers strictly increase and whose end frame is not below
// the number of DV packets libavformat reads from the same file; reading the file by
// heads and reading it in order give the same outcome. Files whose index places, bytes
// or times are damaged (index offsets moved or 0, bytes added or cut inside frames, a far
// Matroska cluster time or QuickTime sample duration) give the list of the packets
// libavformat itself reads from them, each dated by the same decoder, unless the run
// warned.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/dv_profile.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/frame_rate.h"
#include "core/dv/extraction_run.h"
#include "core/dv/read_warnings.h"
#include "media/dv_file_reader.h"
#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::CliPath;
using testing::DvFixture;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr int kMutantsPerFile = 50;
constexpr int kCliEvery = 10;  // every 10th mutant also goes through tembrix-cli

// One random damage. Most fall into the first or last 4 KiB, where containers keep their
// headers and indexes; the others anywhere.
std::string Mutate(std::string& bytes, std::mt19937& random) {
  const auto below = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  const auto place = [&]() -> size_t {
    const size_t edge = std::min<size_t>(4096, bytes.size());
    switch (below(8)) {
      case 0:
      case 1:
      case 2:
        return below(edge);
      case 3:
      case 4:
      case 5:
        return bytes.size() - 1 - below(edge);
      default:
        return below(bytes.size());
    }
  };
  std::ostringstream damage;
  switch (below(4)) {
    case 0: {
      const size_t count = 1 + below(8);
      damage << "flip";
      for (size_t i = 0; i < count; ++i) {
        const size_t at = place();
        const auto mask = static_cast<char>(1 + below(255));
        bytes[at] = static_cast<char>(bytes[at] ^ mask);
        damage << " " << at << "^" << (static_cast<int>(mask) & 0xFF);
      }
      break;
    }
    case 1: {
      const size_t at = place();
      const size_t count = std::min(1 + below(300), bytes.size() - at);
      bytes.erase(at, count);
      damage << "cut " << count << " at " << at;
      break;
    }
    case 2: {
      const size_t at = place();
      const size_t count = 1 + below(300);
      std::string added(count, '\0');
      for (char& c : added) c = static_cast<char>(below(256));
      bytes.insert(at, added);
      damage << "insert " << count << " at " << at;
      break;
    }
    default: {
      const size_t size = place();
      bytes.resize(size);
      damage << "truncate to " << size;
      break;
    }
  }
  return damage.str();
}

// The packets libavformat reads from the file's first video stream when that is DV, as
// ffprobe -select_streams v:0 -count_packets counts them, less the empty ones (the DV
// demuxer may end a damaged type-1 AVI with a few); 0 when the stream is not DV.
int64_t CountDvPackets(const std::string& path) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return 0;
  int64_t count = 0;
  if (avformat_find_stream_info(context, nullptr) >= 0) {
    int first_video = -1;
    for (unsigned i = 0; i < context->nb_streams && first_video < 0; ++i) {
      if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        first_video = static_cast<int>(i);
    }
    if (first_video >= 0 &&
        context->streams[first_video]->codecpar->codec_id == AV_CODEC_ID_DVVIDEO) {
      AVPacket* packet = av_packet_alloc();
      while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == first_video && packet->size > 0) ++count;
        av_packet_unref(packet);
      }
      av_packet_free(&packet);
    }
  }
  avformat_close_input(&context);
  return count;
}

// Checks a list written by a run that reported success: record lines with an 8-digit (or
// longer) frame number and six 2-digit fields, CR LF before every line but the first,
// strictly increasing frame numbers from 1 on, and an end-frame line not below any of
// them. Returns the end frame, or -1 with a message.
int64_t CheckList(const std::string& list, std::string& problem) {
  static const std::regex record("([0-9]{8,})( [0-9]{2}){6}");
  static const std::regex end_line("[0-9]{8,}");
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = list.find("\r\n", start);
    lines.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  if (lines.size() == 2 && lines[0].empty()) lines.erase(lines.begin());  // no frame handled
  int64_t last = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::smatch match;
    if (!std::regex_match(lines[i], match, record)) {
      problem = "malformed record line '" + lines[i] + "'";
      return -1;
    }
    const int64_t frame = std::stoll(match[1]);
    if (frame <= last) {
      problem = "frame " + std::to_string(frame) + " after frame " + std::to_string(last);
      return -1;
    }
    last = frame;
  }
  if (!std::regex_match(lines.back(), end_line) || std::stoll(lines.back()) < last) {
    problem = "bad end-frame line '" + lines.back() + "'";
    return -1;
  }
  return std::stoll(lines.back());
}

struct Outcome {
  bool ok = false;                // a list was written without error
  std::string message;            // the error otherwise
  std::vector<Message> warnings;  // what the run said about the file
};

Outcome Extract(const std::string& input, const std::string& list,
                const ExtractionRun::SourceOpener& open) {
  ExtractionRun run(open);
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  try {
    run.Start(input, list, [&] {
      std::lock_guard lock(mutex);
      finished = true;
      changed.notify_all();
    });
  } catch (const SourceError& e) {
    return {false, e.what()};
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return finished; });
  }
  const ExtractionHandOver hand_over = run.Stop();
  if (!hand_over.error) return {true, "", ReadProblemWarnings(hand_over.problems)};
  try {
    std::rethrow_exception(hand_over.error);
  } catch (const std::exception& e) {
    return {false, e.what(), {}};
  }
}

Outcome Extract(const std::string& input, const std::string& list,
                media::ReadMode mode = media::ReadMode::kHeads) {
  return Extract(input, list, [mode](const std::string& file_name) {
    return media::OpenDvFileWithMode(file_name, mode);
  });
}

// The packets of the first DV video stream as libavformat reads them, whole, numbered
// by their times from the first one (in read order from the first time that does not
// come after the one before), at the stream's frame rate where it lies within a factor
// of two of the rate the first frame's DV header gives, else at that one. Left out, as a
// player leaves them: packets an edit list cuts away, and the empty packets from nowhere
// in the file with which the DV demuxer may end a damaged type-1 AVI.
class LibavformatPackets final : public FrameReader {
 public:
  explicit LibavformatPackets(const std::string& path) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
      throw CannotOpenSource(path, "libavformat cannot open it");
    AVStream* stream = nullptr;
    for (unsigned i = 0; i < context->nb_streams && stream == nullptr; ++i) {
      if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
          context->streams[i]->codecpar->codec_id == AV_CODEC_ID_DVVIDEO)
        stream = context->streams[i];
    }
    AVPacket* packet = av_packet_alloc();
    int64_t first = AV_NOPTS_VALUE;
    int64_t last = -1;
    while (stream != nullptr && av_read_frame(context, packet) >= 0) {
      const bool shown =
          (packet->flags & AV_PKT_FLAG_DISCARD) == 0 && (packet->size > 0 || packet->pos >= 0);
      if (packet->stream_index == stream->index && shown) {
        if (frames_.empty()) {
          const AVDVProfile* profile =
              av_dv_frame_profile(nullptr, packet->data, static_cast<unsigned>(packet->size));
          if (profile != nullptr) rate_ = {profile->time_base.den, profile->time_base.num};
          const AVRational stream_rate = stream->avg_frame_rate;
          if (stream_rate.num > 0 && stream_rate.den > 0) {
            const double ratio = av_q2d(stream_rate) * rate_.den / rate_.num;
            if (ratio >= 0.5 && ratio <= 2.0) rate_ = {stream_rate.num, stream_rate.den};
          }
        }
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (first == AV_NOPTS_VALUE) first = time;
        int64_t number = last + 1;
        if (!by_order_ && time != AV_NOPTS_VALUE) {
          const int64_t from_time = SampleTimeToFrame(
              static_cast<double>(time - first) * stream->time_base.num / stream->time_base.den,
              rate_);
          if (from_time > last) {
            number = from_time;
          } else {
            by_order_ = true;
          }
        }
        frames_.push_back(
            {number, std::vector<uint8_t>(packet->data, packet->data + packet->size)});
        last = number;
      }
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    if (frames_.empty()) throw CannotReadSource(path, "libavformat reads no DV packet");
  }
  bool ReadFrame(FrameBuffer& frame, int32_t, int32_t& loaded) override {
    if (next_ == frames_.size()) return false;
    const Frame& f = frames_[next_++];
    frame.data = f.bytes.data();
    frame.length = static_cast<int32_t>(f.bytes.size());
    frame.sample_time = FrameSeconds(f.number, rate_);
    loaded = frame.length;
    return true;
  }
  int64_t FrameCount() const override { return frames_.back().number + 1; }
  FrameRate Rate() const override { return rate_; }

 private:
  struct Frame {
    int64_t number;
    std::vector<uint8_t> bytes;
  };
  std::vector<Frame> frames_;
  size_t next_ = 0;
  FrameRate rate_ = kPalFrameRate;
  bool by_order_ = false;
};

// Reading the whole file in order gives what reading by heads gave.
void ExpectSameInOrder(const std::string& path, const Outcome& by_heads,
                       const std::string& heads_list, const std::string& list) {
  const Outcome in_order = Extract(path, list, media::ReadMode::kSequential);
  EXPECT_EQ(in_order.ok, by_heads.ok) << in_order.message;
  EXPECT_EQ(in_order.message, by_heads.message);
  if (in_order.ok && by_heads.ok) EXPECT_EQ(ReadFileBytes(list), ReadFileBytes(heads_list));
}

// The sizes a damaged idx1 holds: none, past 1 GiB (libavformat refuses them), or small.
std::string DamageIdx1Sizes(std::string& bytes, std::mt19937& random) {
  const auto below = [&](uint32_t n) {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(random);
  };
  const size_t idx1 = bytes.rfind("idx1");
  if (idx1 == std::string::npos) return "";
  std::vector<size_t> video;
  for (size_t entry = idx1 + 8; entry + 16 <= bytes.size(); entry += 16) {
    if (bytes.compare(entry, 2, "00") == 0) video.push_back(entry);
  }
  if (video.empty()) return "";
  std::ostringstream damage;
  damage << "idx1 sizes";
  const uint32_t sizes[] = {0, 0x7FFFFFFF, 0xFFFFFFFF, 0x40000000, 1, 143999};
  for (uint32_t i = 0, count = 1 + below(7); i < count; ++i) {
    const size_t frame = below(static_cast<uint32_t>(video.size()));
    const uint32_t size = below(4) == 0 ? below(0x3FFFFFFF) : sizes[below(6)];
    for (int b = 0; b < 4; ++b) bytes[video[frame] + 12 + b] = static_cast<char>(size >> (8 * b));
    damage << " " << frame << ":" << std::hex << size << std::dec;
  }
  return damage.str();
}

// Bytes cut out at a few places anywhere in the file, as a damaged copy loses them.
std::string CutAtPlaces(std::string& bytes, std::mt19937& random) {
  const auto below = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  std::ostringstream damage;
  damage << "cuts";
  for (size_t i = 0, count = 2 + below(3); i < count; ++i) {
    const size_t at = below(bytes.size());
    const size_t length = std::min(1 + below(300), bytes.size() - at);
    bytes.erase(at, length);
    damage << " " << length << "@" << at;
  }
  return damage.str();
}

class MutatedDvFile : public ::testing::TestWithParam<const char*> {};

// idx1 entries whose sizes no DV frame has keep their frames' places: the list of an AVI
// ends where the sound file's does. Files with bytes cut out at a few places fail clearly
// or list what libavformat reads; a raw DV file that extract reads is also copied into
// Matroska (frames the demuxer rejects are left out, not the whole copy).
TEST_P(MutatedDvFile, DamagedIndexSizesAndCutsKeepTheFramesInPlace) {
  const std::string fixture = GetParam();
  const std::string original = ReadFileBytes(DvFixture(fixture));
  const std::string extension = fixture.substr(fixture.rfind('.'));
  std::mt19937 random(20261217u + static_cast<uint32_t>(std::hash<std::string>{}(fixture) % 1000));
  TempDir dir;
  const std::string path = dir.File("mutant" + extension);
  const std::string list = dir.File("mutant.dvdt");
  const bool avi = extension == ".avi";
  for (int i = 0; i < kMutantsPerFile; ++i) {
    std::string bytes = original;
    const bool sizes = avi && i % 2 == 0;
    const std::string damage = sizes ? DamageIdx1Sizes(bytes, random) : CutAtPlaces(bytes, random);
    SCOPED_TRACE(fixture + ": " + damage);
    WriteFileBytes(path, bytes);
    const int64_t packets = CountDvPackets(path);
    const Outcome outcome = Extract(path, list);
    if (!outcome.ok) {
      EXPECT_NE(outcome.message.find(path), std::string::npos) << outcome.message;
      EXPECT_FALSE(sizes) << "an index with damaged sizes made the file unreadable";
    } else {
      std::string problem;
      const int64_t end_frame = CheckList(ReadFileBytes(list), problem);
      EXPECT_GE(end_frame, 0) << problem;
      EXPECT_GE(end_frame, packets) << "fewer frames listed than libavformat reads";
      if (sizes) EXPECT_EQ(end_frame, 10) << "frames moved or lost";
    }
    ExpectSameInOrder(path, outcome, list, dir.File("in-order.dvdt"));
    if (extension == ".dv" && outcome.ok && i % kCliEvery == 0) {
      std::string output;
      EXPECT_EQ(RunCommand(CliPath() + " stamp --mkv -d " + ShellQuote(dir.Path().string()) + " " +
                               ShellQuote(path),
                           &output),
                0)
          << output;
    }
  }
}

TEST_P(MutatedDvFile, FailsClearlyOrListsAtLeastTheFramesLibavformatReads) {
  const std::string fixture = GetParam();
  const std::string original = ReadFileBytes(DvFixture(fixture));
  const std::string extension = fixture.substr(fixture.rfind('.'));
  std::mt19937 random(20261216u + static_cast<uint32_t>(std::hash<std::string>{}(fixture) % 1000));
  TempDir dir;
  const std::string path = dir.File("mutant" + extension);
  const std::string list = dir.File("mutant.dvdt");
  for (int i = 0; i < kMutantsPerFile; ++i) {
    std::string bytes = original;
    const std::string damage = Mutate(bytes, random);
    SCOPED_TRACE(fixture + ": " + damage);
    WriteFileBytes(path, bytes);
    const int64_t packets = CountDvPackets(path);
    const Outcome outcome = Extract(path, list);
    if (!outcome.ok) {
      EXPECT_NE(outcome.message.find(path), std::string::npos)
          << outcome.message;  // names the file
    } else {
      std::string problem;
      const int64_t end_frame = CheckList(ReadFileBytes(list), problem);
      EXPECT_GE(end_frame, 0) << problem;
      EXPECT_GE(end_frame, packets) << "fewer frames listed than libavformat reads";
    }
    ExpectSameInOrder(path, outcome, list, dir.File("in-order.dvdt"));
    if (i % kCliEvery == 0) {
      // The program itself: exit status 0 with a list, or 1 with a message.
      std::string output;
      const int status = RunCommand(CliPath() + " extract --quiet " + ShellQuote(path) + " -o " +
                                        ShellQuote(dir.File("cli.dvdt")),
                                    &output);
      EXPECT_EQ(status, outcome.ok ? 0 : 1) << output;
    }
  }
}

uint32_t GetLE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void PutLE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t GetBE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void PutBE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)));
}

// Where an AVI's index entries keep their offsets: those of idx1 (every stream) and of
// the OpenDML chunk indexes ("ix00", the video frames).
struct IndexOffsets {
  std::vector<size_t> video;
  std::vector<size_t> all;
};

IndexOffsets FindIndexOffsets(const std::string& bytes) {
  IndexOffsets offsets;
  if (const size_t idx1 = bytes.rfind("idx1"); idx1 != std::string::npos) {
    const size_t end = std::min<size_t>(bytes.size(), idx1 + 8 + GetLE32(bytes, idx1 + 4));
    for (size_t entry = idx1 + 8; entry + 16 <= end; entry += 16) {
      offsets.all.push_back(entry + 8);
      if (bytes.compare(entry, 2, "00") == 0) offsets.video.push_back(entry + 8);
    }
  }
  for (size_t ix = bytes.find("ix00"); ix != std::string::npos; ix = bytes.find("ix00", ix + 4)) {
    // wLongsPerEntry 2, bIndexSubType 0, bIndexType 1 (an index of chunks)
    if (ix + 32 > bytes.size() || bytes.compare(ix + 8, 4, std::string("\x02\x00\x00\x01", 4)) != 0)
      continue;
    const size_t count = GetLE32(bytes, ix + 12);
    for (size_t i = 0; i < count && ix + 32 + 8 * i + 8 <= bytes.size(); ++i) {
      offsets.video.push_back(ix + 32 + 8 * i);
      offsets.all.push_back(ix + 32 + 8 * i);
    }
  }
  return offsets;
}

// One damage to where frames lie or when they come: index offsets moved (into a frame,
// onto another frame's, by a frame, to 0), the offsets of a run of entries made 0, bytes
// added or cut inside the frames, a Matroska cluster time or the QuickTime sample
// duration changed. Empty when the file has nothing of the kind picked.
std::string DamagePlacesBytesOrTimes(std::string& bytes, std::mt19937& random,
                                     const std::string& extension) {
  const auto below = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  std::ostringstream damage;
  const bool avi = extension == ".avi";
  const bool timed = extension == ".mkv" || extension == ".mov";
  const size_t kind = below(avi || timed ? 4 : 2);
  if (kind < 2) {
    // Inside the frames: away from the container's head and tail.
    const size_t at = bytes.size() / 16 + below(bytes.size() * 7 / 8);
    const size_t count = 1 + below(300);
    const size_t changed = kind == 0 ? count : std::min(count, bytes.size() - at);
    if (kind == 0) {
      std::string added(count, '\0');
      for (char& c : added) c = static_cast<char>(below(256));
      bytes.insert(at, added);
      damage << "insert " << count << " at " << at;
    } else {
      bytes.erase(at, changed);
      damage << "cut " << count << " at " << at;
    }
    // QuickTime: the "mdat" box keeps its end, so that the "moov" after it is found.
    if (const size_t mdat = bytes.find("mdat");
        extension == ".mov" && mdat != std::string::npos && mdat >= 4 && mdat < at) {
      const uint32_t size = GetBE32(bytes, mdat - 4);
      PutBE32(bytes, mdat - 4,
              kind == 0 ? size + static_cast<uint32_t>(changed)
                        : size - static_cast<uint32_t>(changed));
    }
    return damage.str();
  }
  if (extension == ".mov" && kind == 2) {
    // Sample places (the "stco" chunk offsets, one frame a chunk as FFmpeg writes them).
    const size_t stco = bytes.find("stco");
    if (stco == std::string::npos || stco + 12 > bytes.size()) return "";
    const size_t count = GetBE32(bytes, stco + 8);
    if (count < 2 || stco + 12 + 4 * count > bytes.size()) return "";
    damage << "stco offsets";
    for (size_t i = 0, n = 1 + below(3); i < n; ++i) {
      const size_t at = stco + 12 + 4 * below(count);
      const uint32_t value = GetBE32(bytes, at);
      uint32_t moved = 0;
      switch (below(4)) {
        case 0:
          moved = value + 1 + static_cast<uint32_t>(below(2048));
          break;
        case 1:
          moved = value - 1 - static_cast<uint32_t>(below(2048));
          break;
        case 2:
          moved = 0;
          break;
        default:
          moved = GetBE32(bytes, stco + 12 + 4 * below(count));
          break;
      }
      PutBE32(bytes, at, moved);
      damage << " " << at << ":" << value << "->" << moved;
    }
    return damage.str();
  }
  if (avi) {
    const IndexOffsets offsets = FindIndexOffsets(bytes);
    if (offsets.video.size() < 2) return "";
    if (kind == 2) {
      damage << "index offsets";
      for (size_t i = 0, count = 1 + below(3); i < count; ++i) {
        const size_t entry = below(offsets.video.size() - 1);
        const size_t at = offsets.video[entry];
        const uint32_t value = GetLE32(bytes, at);
        const uint32_t spacing = GetLE32(bytes, offsets.video[entry + 1]) - value;
        uint32_t moved = value;
        switch (below(5)) {
          case 0:
            moved = value + 1 + static_cast<uint32_t>(below(2048));
            break;
          case 1:
            moved = value - 1 - static_cast<uint32_t>(below(2048));
            break;
          case 2:
            moved = 0;
            break;
          case 3:
            moved = GetLE32(bytes, offsets.video[below(offsets.video.size())]);
            break;
          default:
            moved = below(2) == 0 ? value + spacing : value - spacing;
            break;
        }
        PutLE32(bytes, at, moved);
        damage << " " << at << ":" << value << "->" << moved;
      }
    } else {
      const size_t first = below(offsets.all.size());
      const size_t count = 1 + below(std::min<size_t>(64, offsets.all.size() - first));
      for (size_t i = first; i < first + count; ++i) PutLE32(bytes, offsets.all[i], 0);
      damage << "zero offsets " << first << "+" << count;
    }
    return damage.str();
  }
  if (extension == ".mkv") {
    // A cluster's time (element E7), one byte of its value.
    std::vector<size_t> values;
    for (size_t at = bytes.find("\x1F\x43\xB6\x75"); at != std::string::npos;
         at = bytes.find("\x1F\x43\xB6\x75", at + 4)) {
      const size_t time = testing::MatroskaClusterTime(bytes, at);
      if (time == std::string::npos) continue;
      const size_t length = static_cast<uint8_t>(bytes[time + 1]) & 0x0F;
      for (size_t b = 0; b < length && time + 2 + b < bytes.size(); ++b)
        values.push_back(time + 2 + b);
    }
    if (values.empty()) return "";
    const size_t at = values[below(values.size())];
    const auto value = static_cast<char>(1 + below(255));
    damage << "cluster time byte " << at << ": " << (static_cast<int>(bytes[at]) & 0xFF) << "->"
           << (static_cast<int>(value) & 0xFF);
    bytes[at] = value;
    return damage.str();
  }
  // The duration of the first run of samples (big-endian, after version, count, samples).
  const size_t stts = bytes.find("stts");
  if (stts == std::string::npos || stts + 20 > bytes.size()) return "";
  const auto duration = static_cast<uint32_t>(below(1u << 20));
  PutBE32(bytes, stts + 16, duration);
  damage << "stts duration " << duration;
  return damage.str();
}

class DamagedPlacesBytesOrTimes : public ::testing::TestWithParam<const char*> {};

ExtractionRun::SourceOpener PacketsOpener() {
  return
      [](const std::string& file_name) { return std::make_unique<LibavformatPackets>(file_name); };
}

// Each list is the list of libavformat's packets for the same file, or the run warned
// about the file; the sound file itself gives that list.
TEST_P(DamagedPlacesBytesOrTimes, GiveTheListOfLibavformatsPacketsUnlessTheRunWarned) {
  const std::string fixture = GetParam();
  const std::string original = ReadFileBytes(DvFixture(fixture));
  const std::string extension = fixture.substr(fixture.rfind('.'));
  std::mt19937 random(20270102u + static_cast<uint32_t>(std::hash<std::string>{}(fixture) % 1000));
  TempDir dir;
  const std::string path = dir.File("mutant" + extension);
  const std::string list = dir.File("mutant.dvdt");
  const std::string packets_list = dir.File("packets.dvdt");
  {
    const Outcome ours = Extract(DvFixture(fixture), list);
    const Outcome theirs = Extract(DvFixture(fixture), packets_list, PacketsOpener());
    ASSERT_TRUE(ours.ok && theirs.ok) << ours.message << theirs.message;
    EXPECT_TRUE(ours.warnings.empty());
    ASSERT_EQ(ReadFileBytes(list), ReadFileBytes(packets_list));
  }
  int compared = 0;
  for (int i = 0; i < kMutantsPerFile; ++i) {
    std::string bytes = original;
    const std::string damage = DamagePlacesBytesOrTimes(bytes, random, extension);
    if (damage.empty()) continue;
    SCOPED_TRACE(fixture + ": " + damage);
    WriteFileBytes(path, bytes);
    const Outcome ours = Extract(path, list);
    const Outcome theirs = Extract(path, packets_list, PacketsOpener());
    if (!ours.ok) {
      EXPECT_NE(ours.message.find(path), std::string::npos) << ours.message;
    } else {
      std::string problem;
      EXPECT_GE(CheckList(ReadFileBytes(list), problem), 0) << problem;
      if (theirs.ok && ours.warnings.empty()) {
        ++compared;
        EXPECT_EQ(ReadFileBytes(list), ReadFileBytes(packets_list))
            << "a list unlike that of libavformat's packets, without a warning";
      }
    }
    ExpectSameInOrder(path, ours, list, dir.File("in-order.dvdt"));
  }
  EXPECT_GT(compared, 0) << "no mutant was compared";
}

INSTANTIATE_TEST_SUITE_P(DvFixtures, DamagedPlacesBytesOrTimes,
                         ::testing::Values("pal_short.dv", "pal_short.avi", "pal_short_type1.avi",
                                           "pal_short.mov", "pal_short.mkv", "pal_type1.avi",
                                           "ntsc_avix_odml.avi"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(SmallFixtures, MutatedDvFile,
                         ::testing::Values("pal_short.dv", "pal_short.avi", "pal_short_type1.avi",
                                           "pal_short.mov", "pal_short.mkv"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tembrix
