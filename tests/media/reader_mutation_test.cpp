// SPDX-License-Identifier: GPL-3.0-or-later
// Small DV files damaged at random (bytes flipped, cut out, added, the file cut short,
// idx1 sizes no DV frame has), with a fixed seed, through the extraction run. Whatever
// the damage, a run either fails with an error that names the file, or writes a
// well-formed list whose frame numbers strictly increase and whose end frame is not below
// the number of DV packets libavformat reads from the same file; reading the file by
// heads and reading it in order give the same outcome.
#include <gtest/gtest.h>

extern "C" {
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

#include "core/dv/extraction_run.h"
#include "media/dv_file_reader.h"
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
  bool ok = false;      // a list was written without error
  std::string message;  // the error otherwise
};

Outcome Extract(const std::string& input, const std::string& list,
                media::ReadMode mode = media::ReadMode::kHeads) {
  ExtractionRun run(
      [mode](const std::string& file_name) { return media::OpenDvFileWithMode(file_name, mode); });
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
  if (!hand_over.error) return {true, ""};
  try {
    std::rethrow_exception(hand_over.error);
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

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
