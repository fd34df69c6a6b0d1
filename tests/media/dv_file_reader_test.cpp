// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/dv_file_reader.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/base/text_support.h"
#include "core/base/unique_fd.h"
#include "core/dv/extraction_run.h"
#include "core/list/date_time_list.h"
#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFixture;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::ShellQuote;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;

constexpr const char* kPalList =
    "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
    "00000051 03 12 25 14 30 07\r\n00000075";
constexpr const char* kNtscList =
    "00000001 19 02 28 23 59 58\r\n00000031 19 02 28 23 59 59\r\n"
    "00000061 19 03 01 00 00 00\r\n00000089";

std::string Extract(const std::string& input, const std::string& list,
                    ExtractionHandOver* hand_over = nullptr,
                    ExtractionRun::SourceOpener opener = media::OpenDvFile) {
  ExtractionRun run(std::move(opener));
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  run.Start(input, list, [&] {
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return finished; });
  }
  const ExtractionHandOver result = run.Stop();
  if (hand_over) *hand_over = result;
  // A run that fails leaves no list of its own (an older one would stay).
  return result.error && !std::filesystem::exists(list) ? std::string() : ReadFileBytes(list);
}

TEST(DvFileReader, EveryContainerGivesTheSameList) {
  TempDir dir;
  const struct {
    const char* file;
    const char* list;
  } cases[] = {
      {"pal.dv", kPalList},
      {"pal.avi", kPalList},
      {"pal.mov", kPalList},
      {"pal.mkv", kPalList},
      {"ntsc.dv", kNtscList},
      {"ntsc.avi", kNtscList},
      {"ntsc.mov", kNtscList},
      {"ntsc.mkv", kNtscList},
      // Timestamps starting at 5 s: frames still count from the stream's first.
      {"pal_offset.mov", kPalList},
      {"ntsc_offset.mkv", kNtscList},
  };
  for (const auto& c : cases) {
    ExtractionHandOver hand_over;
    EXPECT_EQ(Extract(DvFixture(c.file), dir.File("out.dvdt"), &hand_over), c.list) << c.file;
    EXPECT_EQ(hand_over.error, nullptr) << c.file;
  }
}

TEST(DvFileReader, HandsOutWholeFramesWithTheirTimesAndCounts) {
  const struct {
    const char* file;
    int64_t frames;
    int32_t frame_size;
    FrameRate rate;
  } cases[] = {
      {"pal.dv", 75, 144000, {25, 1}},         {"pal.avi", 75, 144000, {25, 1}},
      {"pal.mov", 75, 144000, {25, 1}},        {"pal.mkv", 75, 144000, {25, 1}},
      {"ntsc.dv", 89, 120000, {30000, 1001}},  {"ntsc.avi", 89, 120000, {30000, 1001}},
      {"ntsc.mov", 89, 120000, {30000, 1001}}, {"ntsc.mkv", 89, 120000, {30000, 1001}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto reader = media::OpenDvFile(DvFixture(c.file));
    EXPECT_EQ(reader->FrameCount(), c.frames);
    EXPECT_EQ(reader->Rate().num * c.rate.den, c.rate.num * reader->Rate().den);
    FrameBuffer frame;
    int32_t loaded = 0;
    int64_t index = 0;
    while (reader->ReadFrame(frame, 468, loaded)) {
      ASSERT_EQ(frame.length, c.frame_size) << index;
      ASSERT_GE(loaded, 468) << index;
      ASSERT_EQ(frame.data[0], 0x1F) << index;  // a DIF header block starts every frame
      ASSERT_EQ(SampleTimeToFrame(frame.sample_time, reader->Rate()), index);
      if (index == 1) {
        // The rest, read on demand, is the frame's own: its last DIF sequence's header.
        reader->ReadRest(frame, loaded);
        ASSERT_EQ(loaded, c.frame_size);
        EXPECT_EQ(frame.data[(c.frames == 75 ? 11 : 9) * 12000], 0x1F);
        EXPECT_EQ(frame.data[(c.frames == 75 ? 11 : 9) * 12000 + 1] >> 4, c.frames == 75 ? 11 : 9);
      }
      ++index;
    }
    EXPECT_EQ(index, c.frames);
    EXPECT_FALSE(reader->ReadFrame(frame, 468, loaded));
  }
}

TEST(DvFileReader, ReadsEveryFrameOfType1AvisAndOfAvisWhoseIndexLeavesFramesOut) {
  struct Case {
    const char* avi;
    const char* list;
    int64_t frames;
  };
  // Interleaved type 1 with either index; an idx1 index over the first RIFF only, a
  // complete OpenDML index over two RIFFs, and captures cut off before their index was
  // written.
  for (const Case& c :
       {Case{"ntsc_type1.avi", kNtscList, 89}, Case{"pal_type1.avi", kPalList, 75},
        Case{"pal_avix.avi", kPalList, 75}, Case{"ntsc_avix_odml.avi", kNtscList, 89},
        Case{"ntsc_type1_cut.avi", kNtscList, 89}, Case{"pal_cut.avi", kPalList, 75}}) {
    SCOPED_TRACE(c.avi);
    auto reader = media::OpenDvFile(DvFixture(c.avi));
    EXPECT_EQ(reader->FrameCount(), c.frames);
    FrameBuffer frame;
    int32_t loaded = 0;
    int64_t index = 0;
    while (reader->ReadFrame(frame, 468, loaded)) {
      ASSERT_EQ(SampleTimeToFrame(frame.sample_time, reader->Rate()), index);
      ++index;
    }
    EXPECT_EQ(index, c.frames);
    TempDir dir;
    EXPECT_EQ(Extract(DvFixture(c.avi), dir.File("out.dvdt")), c.list);
  }
}

TEST(DvFileReader, ADroppedFrameOfAnAviStillCountsUpToTheEndFrame) {
  TempDir dir;
  EXPECT_EQ(media::OpenDvFile(DvFixture("pal_gap.avi"))->FrameCount(), 76);
  // Frame 31 is an empty chunk: the frames after it keep their places in the stream.
  EXPECT_EQ(Extract(DvFixture("pal_gap.avi"), dir.File("gap.dvdt")),
            "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
            "00000052 03 12 25 14 30 07\r\n00000076");
}

// Damaged files: every frame the file still holds keeps its number, the run tells what
// it worked around, and a list is written as for a sound file.
TEST(DvFileReader, DamagedFilesKeepEveryFrameInItsPlace) {
  // pal_short.*: 10 frames, the recorded second changing at frame 6.
  constexpr const char* kShortList =
      "00000001 03 12 25 14 30 05\r\n00000006 03 12 25 14 30 06\r\n00000010";
  const struct {
    const char* name;
    const char* fixture;
    testing::Damage damage;
    const char* list;
    int64_t unreadable_frames;
    bool numbered_by_order;
    int64_t frames_moved = 0;  // raw DV frames found before where the frame before ended
  } cases[] = {
      // The index entry of frame 6 points past the end: it keeps its place, without a date.
      {"avi entry past the end", "pal_short.avi", testing::AviIndexEntryPastTheEnd(5),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      {"avi last entry past the end", "pal_short.avi", testing::AviIndexEntryPastTheEnd(9),
       kShortList, 1, false},
      // A damaged block after the header block, where the frame before says a frame
      // begins: the frame keeps its place and is read.
      {"raw dv without the first frame's subcode block", "pal_short.dv",
       testing::SetByte(80, '\xFF'),
       "00000001 03 12 25 14 30 05\r\n00000006 03 12 25 14 30 06\r\n00000010", 0, false},
      // Nothing of a frame start is left: frame 1 cannot be read, and the list still
      // starts with its first line.
      {"raw dv without the first frame's header block", "pal_short.dv", testing::SetByte(0, '\xFF'),
       "00000002 03 12 25 14 30 05\r\n00000006 03 12 25 14 30 06\r\n00000010", 1, false},
      // A stream start delay does not move the frames.
      {"avi stream start", "pal_short.avi", testing::AviStreamStart(0xFF00), kShortList, 0, false},
      {"type-1 avi stream start", "pal_short_type1.avi", testing::AviStreamStart(0xFF00),
       kShortList, 0, false},
      // The movie's time scale alone is not used for the frames.
      {"mov movie time scale 0", "pal_short.mov", testing::MovField("mvhd", 12, 0), kShortList, 0,
       false},
      // Broken track timing: the frames are numbered as they come.
      {"mov media time scale 0", "pal_short.mov", testing::MovField("mdhd", 12, 0), kShortList, 0,
       true},
      {"mov every frame at time 0", "pal_short.mov", testing::MovField("stts", 12, 0), kShortList,
       0, true},
      {"mov frames 1/12800 s apart", "pal_short.mov", testing::MovField("stts", 12, 1), kShortList,
       0, true},
      {"mov frames 32 hours apart", "pal_short.mov", testing::MovField("stts", 12, 1526000000),
       kShortList, 0, true},
      // Raw DV with bytes lost or added inside frame 2: only that frame is touched. Added
      // bytes make the file one frame longer, as libavformat reads it too.
      {"raw dv with 3 bytes cut", "pal_short.dv", testing::CutBytes(144000 + 5000, 3), kShortList,
       0, false, 1},
      {"raw dv with 1000 bytes added", "pal_short.dv", testing::InsertBytes(144000 + 5000, 1000),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000011", 1, false},
      // idx1 sizes no DV frame has: the frames keep their places without a date. libavformat
      // leaves entries of size 0 and past 1 GiB out of its index; a size of 0 whose chunk
      // holds the frame is damage, not a dropped frame.
      {"avi idx1 sizes 0, 7FFFFFFF, 0, 7FFFFFFF, FFFFFFFF x3", "pal_short.avi",
       [](std::string& bytes) {
         const uint32_t sizes[] = {0,          0x7FFFFFFF, 0,         0x7FFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
         for (int frame = 1; frame <= 7; ++frame)
           testing::AviIndexEntrySize(frame, sizes[frame - 1])(bytes);
       },
       "00000001 03 12 25 14 30 05\r\n00000009 03 12 25 14 30 06\r\n00000010", 7, false},
      {"avi idx1 size 5", "pal_short.avi", testing::AviIndexEntrySize(5, 5),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      {"avi idx1 size 0", "pal_short.avi", testing::AviIndexEntrySize(5, 0),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      {"avi idx1 size 40000000", "pal_short.avi", testing::AviIndexEntrySize(5, 0x40000000),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      // Index entries that point elsewhere than at their chunk: the frame is found by its
      // chunk header, as libavformat reading the chunks in order finds it.
      {"avi entry 1024 bytes into its frame", "pal_short.avi",
       testing::AviIndexEntryOffset(5, 1024), kShortList, 0, false, 1},
      {"avi entry 1000 bytes before its chunk", "pal_short.avi",
       testing::AviIndexEntryOffset(5, -1000), kShortList, 0, false, 1},
      {"avi entry at the next frame's chunk", "pal_short.avi", testing::AviIndexEntryOffsetOf(5, 6),
       kShortList, 0, false, 1},
      // An entry at the chunk before: libavformat keeps one entry for the two, and the
      // frame of the other cannot be read.
      {"avi entry at the frame before's chunk", "pal_short.avi",
       testing::AviIndexEntryOffsetOf(5, 4),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      // Bytes added or lost inside a frame move the chunks after it: frames 4 to 10 of the
      // type-1 AVI, whose OpenDML index is read. The other AVI's idx1 is lost behind the
      // moved bytes: it is read in chunk order.
      {"avi 8 bytes added in frame 3", "pal_short.avi", testing::AviFrameBytes(2, 5000, 8),
       kShortList, 0, false},
      {"avi 80 bytes cut in frame 3", "pal_short.avi", testing::AviFrameBytes(2, 5000, -80),
       kShortList, 0, false},
      {"type-1 avi 8 bytes added in frame 3", "pal_short_type1.avi",
       testing::AviFrameBytes(2, 5000, 8), kShortList, 0, false, 7},
      {"type-1 avi 80 bytes cut in frame 3", "pal_short_type1.avi",
       testing::AviFrameBytes(2, 5000, -80), kShortList, 0, false, 7},
      // A chunk where its entry says, with a damaged DV header block: read as it is.
      {"avi frame 3 without its DV header", "pal_short_type1.avi",
       [](std::string& bytes) {
         testing::AviFrameBytes(2, 0, -1)(bytes);
         testing::AviFrameBytes(2, 0, 1)(bytes);
       },
       kShortList, 0, false},
      // idx1 offsets 0 (entries 4 to 9: frames 3 to 5 and their sound) name no frame:
      // libavformat keeps the first of them, in front of the first chunk, where no chunk
      // starts; frame 3 is found after frame 2, and frames 4 and 5 cannot be read.
      {"avi idx1 offsets 0", "pal_short.avi", testing::AviIndexOffsetsZero(4, 6), kShortList, 2,
       false, 1},
      // A QuickTime sample at offset 0, where the file's header is.
      {"mov stco offset 0", "pal_short.mov", testing::MovChunkOffset(5, 0),
       "00000001 03 12 25 14 30 05\r\n00000007 03 12 25 14 30 06\r\n00000010", 1, false},
      // One far Matroska cluster time (frame 9's, 65 s later): the frames are numbered in
      // the order they are read, as the warning says, not from 65 s on.
      {"mkv far cluster time", "pal_short.mkv", testing::MatroskaClusterTimeByte(8, 0, '\xFF'),
       kShortList, 0, true},
      {"mkv far first cluster time", "pal_short.mkv",
       testing::MatroskaClusterTimeByte(3, 0, '\xFF'), kShortList, 0, true},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = dir.File(std::string("damaged") + std::strrchr(c.fixture, '.'));
    testing::WriteDamaged(damaged, ReadFileBytes(DvFixture(c.fixture)), c.damage);
    ExtractionHandOver hand_over;
    EXPECT_EQ(Extract(damaged, dir.File("out.dvdt"), &hand_over), c.list);
    EXPECT_EQ(hand_over.error, nullptr);
    EXPECT_EQ(hand_over.problems.unreadable_frames, c.unreadable_frames);
    EXPECT_EQ(hand_over.problems.numbered_by_order, c.numbered_by_order);
    EXPECT_EQ(hand_over.problems.frames_moved, c.frames_moved);
  }
  // The sound files tell no problem.
  for (const char* sound :
       {"pal_short.dv", "pal_short.avi", "pal_short_type1.avi", "pal_short.mov", "pal_short.mkv"}) {
    ExtractionHandOver hand_over;
    EXPECT_EQ(Extract(DvFixture(sound), dir.File("out.dvdt"), &hand_over), kShortList) << sound;
    EXPECT_EQ(hand_over.problems.unreadable_frames, 0) << sound;
    EXPECT_FALSE(hand_over.problems.numbered_by_order) << sound;
  }
}

// The frames ffprobe reads from a file (video packets with bytes, starting inside it).
int64_t FramesFfprobeReads(const std::string& path) {
  std::string output;
  RunCommand("ffprobe -v error -select_streams v:0 -show_entries packet=size,pos -of csv=p=0 " +
                 ShellQuote(path) + " 2>/dev/null",
             &output);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  int64_t frames = 0;
  for (const std::string& line : SplitLines(output)) {
    long long bytes = 0, pos = 0;
    if (std::sscanf(line.c_str(), "%lld,%lld", &bytes, &pos) == 2 && bytes > 0 && pos < size)
      ++frames;
  }
  return frames;
}

// Where ffprobe finds each video packet's data.
std::vector<int64_t> PacketPlaces(const std::string& path) {
  std::string output;
  RunCommand("ffprobe -v error -select_streams v:0 -show_entries packet=pos -of csv=p=0 " +
                 ShellQuote(path) + " 2>/dev/null",
             &output);
  std::vector<int64_t> places;
  for (const std::string& line : SplitLines(output)) {
    if (!line.empty() && line != "N/A") places.push_back(std::stoll(line));
  }
  return places;
}

// A copy cut short, its index in front of the frames: the list ends with the last frame
// the file holds, as ffprobe reads it, the run tells how many the index listed, and
// stamp's duration is that of the frames there.
TEST(DvFileReader, ATruncatedFileEndsAfterItsLastFrame) {
  TempDir dir;
  const std::string fast_mov = dir.File("whole.mov");
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -loglevel error -y -i " + ShellQuote(DvFixture("pal.dv")) +
                       " -c copy -movflags +faststart " + ShellQuote(fast_mov)),
            0);
  // A QuickTime file with its index first, and a type-1 AVI with its OpenDML index first
  // (as dvgrab writes them), both cut after frame 32 of 75.
  const struct {
    std::string whole;
    const char* cut;
  } cases[] = {{fast_mov, "cut.mov"}, {DvFixture("pal_type1.avi"), "cut.avi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    const std::vector<int64_t> places = PacketPlaces(c.whole);
    ASSERT_GE(places.size(), 75u);
    const std::string cut = dir.File(c.cut);
    testing::WriteFileBytes(cut, ReadFileBytes(c.whole).substr(0, places[31] + 144000));
    EXPECT_EQ(FramesFfprobeReads(cut), 32);

    ExtractionHandOver hand_over;
    EXPECT_EQ(Extract(cut, dir.File("cut.dvdt"), &hand_over),
              "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000032");
    EXPECT_EQ(hand_over.error, nullptr);
    EXPECT_EQ(hand_over.problems.frames_present, 32);
    EXPECT_EQ(hand_over.problems.frames_listed, 75);
    EXPECT_EQ(hand_over.problems.unreadable_frames, 0);

    std::string out, err;
    EXPECT_EQ(
        RunCli("stamp -d " + ShellQuote(dir.Path().string()) + " " + ShellQuote(cut), &out, &err),
        0)
        << err;
    EXPECT_THAT(err, HasSubstr(cut + ": ends after frame 32 of the 75 its index lists (file "
                                     "truncated)"));
    EXPECT_THAT(out, HasSubstr(" 32 "));
    EXPECT_THAT(out, HasSubstr("0:00:01.280"));  // 32 frames at 25 a second
  }
}

// A scan that reads no frame at all is an error naming the file, not an empty list: a
// type-1 AVI cut within its first frame, before any index.
TEST(DvFileReader, NoReadableFrameIsAnError) {
  TempDir dir;
  const std::string cut = dir.File("cut.avi");
  testing::WriteFileBytes(cut, ReadFileBytes(DvFixture("ntsc_type1.avi")).substr(0, 78768));
  ExtractionHandOver hand_over;
  testing::WriteFileBytes(dir.File("cut.dvdt"), "an older list");
  Extract(cut, dir.File("cut.dvdt"), &hand_over);
  ASSERT_NE(hand_over.error, nullptr);
  EXPECT_EQ(ReadFileBytes(dir.File("cut.dvdt")), "an older list");
  EXPECT_THAT(
      [&] { std::rethrow_exception(hand_over.error); },
      ThrowsMessage<SourceError>(StrEq("Cannot read file " + cut + ": no frame could be read")));
  std::string out, err;
  EXPECT_EQ(
      RunCli("extract " + ShellQuote(cut) + " -o " + ShellQuote(dir.File("cli.dvdt")), &out, &err),
      1);
  EXPECT_THAT(err, HasSubstr("Cannot read file " + cut + ": no frame could be read"));
}

// Writes a file's pages out and drops them from the page cache.
void DropFromPageCache(const std::string& path) {
  const UniqueFd file = UniqueFd::Open(path.c_str(), O_RDONLY);
  ASSERT_TRUE(file.IsValid()) << path;
  ::fdatasync(file.Get());
  ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_DONTNEED);
}

// Reading by heads with prefetching and reading the whole file in order give the same
// list and the same problems, on every container and on damaged and cut files.
TEST(DvFileReader, EveryReadModeGivesTheSameList) {
  TempDir dir;
  std::vector<std::string> inputs;
  for (const char* fixture :
       {"pal.dv", "pal.avi", "pal.mov", "pal.mkv", "ntsc.dv", "ntsc.avi", "ntsc.mov", "ntsc.mkv",
        "pal_offset.mov", "ntsc_offset.mkv", "ntsc_type1.avi", "pal_type1.avi", "pal_avix.avi",
        "ntsc_avix_odml.avi", "ntsc_type1_cut.avi", "pal_cut.avi", "pal_gap.avi", "pal_cut.dv"}) {
    inputs.push_back(DvFixture(fixture));
  }
  const std::string cut = dir.File("cut.avi");
  testing::WriteFileBytes(cut, ReadFileBytes(DvFixture("pal_type1.avi")).substr(0, 3000000));
  inputs.push_back(cut);
  const std::string raw = dir.File("damaged.dv");
  testing::WriteDamaged(raw, ReadFileBytes(DvFixture("ntsc.dv")), [](std::string& bytes) {
    testing::CutBytes(70 * 120000 + 5000, 3)(bytes);
    testing::InsertBytes(45 * 120000 + 60000, 500)(bytes);
    testing::CutBytes(20 * 120000 + 5000, 300)(bytes);
  });
  inputs.push_back(raw);
  const std::string index = dir.File("index.avi");
  testing::WriteDamaged(index, ReadFileBytes(DvFixture("pal_short.avi")),
                        testing::AviIndexEntrySize(3, 0xFFFFFFFF));
  inputs.push_back(index);
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    // Out of the page cache, so that the heads come straight from the storage.
    DropFromPageCache(input);
    ExtractionHandOver heads, sequential;
    const std::string by_heads =
        Extract(input, dir.File("heads.dvdt"), &heads, [](const std::string& name) {
          return media::OpenDvFileWithMode(name, media::ReadMode::kHeads);
        });
    const std::string in_order =
        Extract(input, dir.File("sequential.dvdt"), &sequential, [](const std::string& name) {
          return media::OpenDvFileWithMode(name, media::ReadMode::kSequential);
        });
    // By heads through the page cache, as where O_DIRECT or io_uring is refused.
    ::setenv("TEMBRIX_NO_DIRECT_READ", "1", 1);
    ExtractionHandOver cached;
    const std::string through_cache =
        Extract(input, dir.File("cached.dvdt"), &cached, [](const std::string& name) {
          return media::OpenDvFileWithMode(name, media::ReadMode::kHeads);
        });
    ::unsetenv("TEMBRIX_NO_DIRECT_READ");
    EXPECT_EQ(by_heads, in_order);
    EXPECT_EQ(through_cache, in_order);
    EXPECT_EQ(cached.problems.unreadable_frames, sequential.problems.unreadable_frames);
    EXPECT_EQ(heads.error, nullptr);
    EXPECT_EQ(sequential.error, nullptr);
    EXPECT_EQ(heads.problems.unreadable_frames, sequential.problems.unreadable_frames);
    EXPECT_EQ(heads.problems.frames_present, sequential.problems.frames_present);
    EXPECT_EQ(heads.problems.numbered_by_order, sequential.problems.numbered_by_order);
  }
}

TEST(DvFileReader, TheSequentialReadIsChosenByOptionOrEnvironment) {
  const struct {
    const char* value;  // nullptr: not set
    media::ReadMode mode;
  } cases[] = {
      {nullptr, media::ReadMode::kHeads},    {"", media::ReadMode::kHeads},
      {"0", media::ReadMode::kHeads},        {"1", media::ReadMode::kSequential},
      {"yes", media::ReadMode::kSequential},
  };
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv("TEMBRIX_SEQUENTIAL_READ");
    } else {
      ::setenv("TEMBRIX_SEQUENTIAL_READ", c.value, 1);
    }
    EXPECT_EQ(media::ReadModeFromEnvironment(), c.mode) << (c.value ? c.value : "unset");
  }
  ::unsetenv("TEMBRIX_SEQUENTIAL_READ");
  // The command line takes both, and lists the same.
  TempDir dir;
  const std::string input = ShellQuote(DvFixture("ntsc_type1.avi"));
  std::string out;
  ASSERT_EQ(
      RunCli("extract -q --sequential-read " + input + " -o " + ShellQuote(dir.File("option.dvdt")),
             &out),
      0)
      << out;
  ASSERT_EQ(RunCommand("TEMBRIX_SEQUENTIAL_READ=1 " + testing::CliPath() + " extract -q " + input +
                           " -o " + ShellQuote(dir.File("environment.dvdt")),
                       &out),
            0)
      << out;
  EXPECT_EQ(ReadFileBytes(dir.File("option.dvdt")), kNtscList);
  EXPECT_EQ(ReadFileBytes(dir.File("environment.dvdt")), kNtscList);
}

TEST(DvFileReader, HandsOnACutLastFrameAsFarAsItGoes) {
  auto reader = media::OpenDvFile(DvFixture("pal_cut.dv"));
  EXPECT_EQ(reader->FrameCount(), 75);
  FrameBuffer frame;
  int32_t loaded = 0;
  int64_t frames = 0;
  int32_t last_length = 0;
  while (reader->ReadFrame(frame, 468, loaded)) {
    ++frames;
    reader->ReadRest(frame, loaded);
    EXPECT_EQ(loaded, frame.length);
    last_length = frame.length;
  }
  EXPECT_EQ(frames, 75);
  EXPECT_EQ(last_length, 1000);
  TempDir dir;
  // The cut frame still holds its first pack pair (bytes 458 to 467).
  EXPECT_EQ(Extract(DvFixture("pal_cut.dv"), dir.File("cut.dvdt")), kPalList);
}

TEST(DvFileReader, ErrorsNameTheFileAndTheReasonAndLeaveTheListAlone) {
  TempDir dir;
  const std::string list = dir.File("keep.dvdt");
  const std::string kept = "00000001 03 12 25 14 30 05\r\n00000002";
  testing::WriteFileBytes(list, kept);
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {dir.File("missing.avi"),
       "Cannot open file " + dir.File("missing.avi") + ": No such file or directory"},
      {dir.Path().string(), "Cannot open file " + dir.Path().string() + ": Is a directory"},
      {DvFixture("notmedia.avi"),
       "Cannot open file " + DvFixture("notmedia.avi") +
           ": not a media file (Invalid data found when processing input)"},
      {DvFixture("nodv.avi"), "Cannot open file " + DvFixture("nodv.avi") + ": no DV video stream"},
      {"", "Cannot open file : No such file or directory"},
  };
  for (const auto& c : cases) {
    ExtractionRun run(media::OpenDvFile);
    EXPECT_THAT([&] { run.Start(c.input, list, nullptr); },
                ThrowsMessage<SourceError>(StrEq(c.message)));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(ReadFileBytes(list), kept) << c.input;
  }
}

TEST(DvFileReader, StopInMidFileLeavesACompleteList) {
  TempDir dir;
  const std::string list = dir.File("stopped.dvdt");
  ExtractionRun run(media::OpenDvFile);
  run.Start(DvFixture("pal.mkv"), list, nullptr);
  run.Stop();
  const int64_t frames = run.RunProgress().Done();
  const auto lines = DateTimeList::Load(list).Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::stoll(lines.back()), frames);
  if (frames == 0) {
    EXPECT_EQ(ReadFileBytes(list), "\r\n00000000");
  } else {
    // Whatever was read before the stop is listed as in the full list.
    const auto full = SplitLines(kPalList);
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], full[i]);
  }
}

}  // namespace
}  // namespace tembrix
