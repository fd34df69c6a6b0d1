// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli stamp and recordings, run as separate processes on real DV files: a tape of
// three recordings with an unreadable frame, checked with ffprobe and ffmpeg.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/base/text_support.h"
#include "core/list/date_time_list.h"
#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::CliPath;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::ReadFileBytes;
using testing::ShellQuote;
using testing::TempDir;

constexpr int kFrameSize = 144000;  // PAL

// Three recordings of 50 frames, the second starting 1.5 hours after the first, the
// third a week later; frame 110 (the tenth of the third) has only its header block left,
// so it carries no date.
constexpr const char* kTapeList =
    "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
    "00000051 03 12 25 16 00 00\r\n00000076 03 12 25 16 00 01\r\n"
    "00000101 04 01 01 10 00 00\r\n00000110 00 00 00 00 00 00\r\n"
    "00000111 04 01 01 10 00 00\r\n00000126 04 01 01 10 00 01\r\n00000150";

constexpr const char* kTapeMicroDvd =
    "{1}{25}14:30:05|2003.12.25\r\n{26}{50}14:30:06|2003.12.25\r\n"
    "{51}{75}16:00:00|2003.12.25\r\n{76}{100}16:00:01|2003.12.25\r\n"
    "{101}{109}10:00:00|2004.01.01\r\n{110}{110}00:00:00|2000.00.00\r\n"
    "{111}{125}10:00:00|2004.01.01\r\n{126}{150}10:00:01|2004.01.01\r\n";

std::string Shell(const std::string& command) {
  std::string output;
  const int status = testing::RunCommand(command, &output);
  if (status != 0) ADD_FAILURE() << command << " failed:\n" << output;
  return output;
}

// tape.dv (raw DV) and tape.avi (the same frames as an AVI), made once per test program.
class Tape : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const std::string ffmpeg = "cd " + ShellQuote(dir_->Path().string()) +
                               " && ffmpeg -nostdin -hide_banner -loglevel error -y ";
    const char* clips[][2] = {{"a", "2003-12-25T14:30:05Z"},
                              {"b", "2003-12-25T16:00:00Z"},
                              {"c", "2004-01-01T10:00:00Z"}};
    for (const auto& clip : clips) {
      Shell(ffmpeg +
            "-f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i "
            "sine=frequency=1000:sample_rate=48000"
            " -t 2 -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -metadata creation_time=" +
            clip[1] + " -f dv " + clip[0] + ".dv");
    }
    std::string tape = ReadFileBytes(dir_->File("a.dv")) + ReadFileBytes(dir_->File("b.dv")) +
                       ReadFileBytes(dir_->File("c.dv"));
    ASSERT_EQ(tape.size(), 150u * kFrameSize);
    tape.replace(109 * kFrameSize + 80, kFrameSize - 80, kFrameSize - 80, '\xFF');
    testing::WriteFileBytes(dir_->File("tape.dv"), tape);
    Shell(ffmpeg + "-i tape.dv -c copy tape.avi");
    testing::WriteFileBytes(dir_->File("notes.avi"), "These are not DV frames.\n");
  }
  static void TearDownTestSuite() { delete dir_; }

  static std::string Fixture(const std::string& name) { return dir_->File(name); }

  // Copies fixtures into a fresh folder.
  static void CopyInto(const TempDir& to, std::initializer_list<const char*> names) {
    for (const char* name : names) fs::copy_file(Fixture(name), to.Path() / name);
  }

  static TempDir* dir_;
};
TempDir* Tape::dir_ = nullptr;

int Cli(const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr) {
  TempDir capture;
  const int status = testing::RunCommand("{ " + CliPath() + " " + arguments + " >" +
                                         ShellQuote(capture.File("out")) + " 2>" +
                                         ShellQuote(capture.File("err")) + "; }");
  if (out) *out = ReadFileBytes(capture.File("out"));
  if (err) *err = ReadFileBytes(capture.File("err"));
  return status;
}

// Packet sizes and checksums of the streams `map` selects, without their timestamps.
std::string PacketChecksums(const std::string& file, const std::string& map) {
  return Shell("ffmpeg -nostdin -v error -i " + ShellQuote(file) + " -map " + map +
               " -c copy -f framemd5 - | grep -v '^#' | cut -d, -f5,6");
}

// Each line twice: a subtitle with an outer border is two ASS events, the ring and the text.
std::string Twice(const std::string& lines) {
  std::string doubled;
  size_t pos = 0;
  while (pos < lines.size()) {
    const size_t end = lines.find('\n', pos) + 1;
    doubled += lines.substr(pos, end - pos) + lines.substr(pos, end - pos);
    pos = end;
  }
  return doubled;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST_F(Tape, StampsEveryFileAndSumsUpWithTheFailures) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  CopyInto(dir, {"tape.dv", "notes.avi"});
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "folder/tape2.avi");
  fs::copy_file(Fixture("notes.avi"), dir.Path() / "folder/notes.avi");  // skipped: not DV
  std::string out, err;
  EXPECT_EQ(Cli("stamp " + ShellQuote(dir.File("tape.dv")) + " " +
                    ShellQuote(dir.File("notes.avi")) + " " + ShellQuote(dir.File("folder")),
                &out, &err),
            1);

  EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("tape.sub")), kTapeMicroDvd);
  EXPECT_EQ(ReadFileBytes(dir.File("folder/tape2.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("folder/tape2.sub")), kTapeMicroDvd);
  EXPECT_FALSE(fs::exists(dir.File("notes.dvdt")));
  EXPECT_FALSE(fs::exists(dir.File("folder/notes.dvdt")));

  const auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 4u) << out;
  EXPECT_THAT(lines[0],
              MatchesRegex("file +frames +recordings +first +last +duration +outputs / error"));
  EXPECT_THAT(lines[1],
              MatchesRegex(".*tape\\.dv +150 +3 +2003-12-25 14:30:05 +2004-01-01 10:00:01 +"
                           "0:00:06\\.000 +.*tape\\.dvdt .*tape\\.sub"));
  EXPECT_THAT(lines[2],
              MatchesRegex(".*notes\\.avi +- +- +- +- +- +error: Cannot open file .*notes\\.avi: "
                           "not a media file.*"));
  EXPECT_THAT(lines[3], MatchesRegex(".*folder/tape2\\.avi +150 +3 .*tape2\\.sub"));
  EXPECT_THAT(err, HasSubstr("notes.avi: Cannot open file"));
}

TEST_F(Tape, WritesAMatroskaFileWithTheStreamsADateTrackAndAChapterPerRecording) {
  TempDir dir;
  fs::create_directory(dir.Path() / "out");
  CopyInto(dir, {"tape.avi"});
  testing::WriteFileBytes(dir.File("out/tape.mkv"),
                          "an older file, replaced when the new one is complete");
  std::string out, err;
  ASSERT_EQ(Cli("stamp --quiet --mkv --mkv-language chi --format microdvd -d " +
                    ShellQuote(dir.File("out")) + " " + ShellQuote(dir.File("tape.avi")),
                &out, &err),
            0)
      << err;
  const std::string mkv = dir.File("out/tape.mkv");
  EXPECT_EQ(ReadFileBytes(dir.File("out/tape.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("out/tape.sub")), kTapeMicroDvd);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.File("out")))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("tape.dvdt", "tape.mkv", "tape.sub"));  // no scratch files left

  EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name:stream_tags=language,title"
                  ":stream_disposition=default -of compact=p=0 " +
                  ShellQuote(mkv)),
            "codec_name=dvvideo|disposition:default=1\n"
            "codec_name=pcm_s16le|disposition:default=1\n"
            "codec_name=ass|disposition:default=0|tag:language=chi|tag:title=Date/time\n");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            "0.000000,2.000000,2003-12-25 14:30:05\n"
            "2.000000,4.000000,2003-12-25 16:00:00\n"
            "4.000000,6.000000,2004-01-01 10:00:00\n");
  // A subtitle a second, each from its first frame's start to its last frame's end.
  EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries packet=pts_time,duration_time"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            Twice("0.000000,1.000000\n1.000000,1.000000\n2.000000,1.000000\n3.000000,1.000000\n"
                  "4.000000,0.360000\n4.360000,0.040000\n4.400000,0.600000\n5.000000,1.000000\n"));
  const std::string events =
      Shell("ffmpeg -nostdin -v error -i " + ShellQuote(mkv) + " -map 0:s -f ass -");
  EXPECT_THAT(
      events,
      HasSubstr("Dialogue: 1,0:00:02.00,0:00:03.00,Default,,0,0,0,,16:00:00\\N2003.12.25\r\n"));

  // Video and audio packets as they were, byte for byte.
  EXPECT_EQ(PacketChecksums(mkv, "0:v"), PacketChecksums(Fixture("tape.avi"), "0:v"));
  EXPECT_EQ(PacketChecksums(mkv, "0:a"), PacketChecksums(Fixture("tape.avi"), "0:a"));
  EXPECT_EQ(Lines(PacketChecksums(mkv, "0:v")).size(), 150u);
}

TEST_F(Tape, ShowsTheDateTrackByDefaultWhenAsked) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  ASSERT_EQ(Cli("stamp -q --mkv --mkv-subtitles-default " + ShellQuote(dir.File("tape.dv"))), 0);
  EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries stream_disposition=default -of "
                  "csv=p=0 " +
                  ShellQuote(dir.File("tape.mkv"))),
            "1\n");
  EXPECT_EQ(PacketChecksums(dir.File("tape.mkv"), "0:v"),
            PacketChecksums(Fixture("tape.dv"), "0:v"));
}

// The clusters of a Matroska file, each as its body (the bytes after its size): a walk
// over the top-level elements of its segment.
std::vector<std::string> Clusters(const std::string& mkv) {
  size_t pos = 0;
  const auto read_vint = [&](bool keep_marker) {
    const auto first = static_cast<unsigned char>(mkv.at(pos));
    int length = 1;
    while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
    uint64_t value = keep_marker ? first : first & (0xFFu >> length);
    for (int i = 1; i < length; ++i)
      value = value << 8 | static_cast<unsigned char>(mkv.at(pos + i));
    pos += static_cast<size_t>(length);
    return value;
  };
  pos += 4;                                      // the EBML header's ID
  pos += static_cast<size_t>(read_vint(false));  // and its body
  EXPECT_EQ(read_vint(true), 0x18538067u);       // Segment
  read_vint(false);
  std::vector<std::string> clusters;
  while (pos < mkv.size()) {
    const uint64_t id = read_vint(true);
    const auto size = static_cast<size_t>(read_vint(false));
    if (id == 0x1F43B675) clusters.push_back(mkv.substr(pos, size));
    pos += size;
  }
  return clusters;
}

TEST_F(Tape, WritesMatroskaChecksumsWhenAsked) {
  TempDir dir;
  CopyInto(dir, {"tape.avi"});
  for (const bool checksums : {false, true}) {
    SCOPED_TRACE(checksums ? "--mkv-checksums" : "without checksums");
    ASSERT_EQ(Cli(std::string("stamp -q --mkv") + (checksums ? " --mkv-checksums " : " ") +
                  ShellQuote(dir.File("tape.avi"))),
              0);
    const std::vector<std::string> clusters = Clusters(ReadFileBytes(dir.File("tape.mkv")));
    ASSERT_GE(clusters.size(), 2u);
    for (const std::string& cluster : clusters) {
      // A CRC-32 element (ID BF, 4 bytes) first, over the rest of the cluster, stored
      // little-endian.
      const bool has_crc = cluster.compare(0, 2, "\xBF\x84") == 0;
      EXPECT_EQ(has_crc, checksums);
      if (!has_crc) continue;
      const std::string rest = cluster.substr(6);
      const uLong crc =
          crc32(0L, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size()));
      uint32_t stored = 0;
      for (int i = 3; i >= 0; --i)
        stored = stored << 8 | static_cast<unsigned char>(cluster[2 + static_cast<size_t>(i)]);
      EXPECT_EQ(stored, crc);
    }
    EXPECT_EQ(PacketChecksums(dir.File("tape.mkv"), "0:v"),
              PacketChecksums(Fixture("tape.avi"), "0:v"));
  }
}

TEST_F(Tape, NeverWritesOverTheInput) {
  TempDir dir;
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(Fixture("tape.dv")) + " -c copy " +
        ShellQuote(dir.File("tape.mkv")));
  const std::string before = ReadFileBytes(dir.File("tape.mkv"));
  std::string out, err;
  EXPECT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("tape.mkv")), &out, &err), 1);
  EXPECT_THAT(err, HasSubstr("the Matroska file " + dir.File("tape.mkv") + " is the input itself"));
  EXPECT_EQ(ReadFileBytes(dir.File("tape.mkv")), before);
  EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);  // the rest is done
}

TEST_F(Tape, KeepsTheOldMatroskaFileWhenTheNewOneCannotBeWritten) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  const std::string old = "an older file, kept";
  testing::WriteFileBytes(dir.File("tape.mkv"), old);
  // Files may grow to 1 MiB: the list and subtitles fit, the 21 MB copy does not (the
  // write fails with EFBIG instead of a signal).
  std::string err;
  const int status = testing::RunCommand("trap '' XFSZ; ulimit -f 1024; " + CliPath() +
                                             " stamp -q --mkv " + ShellQuote(dir.File("tape.dv")),
                                         &err);
  EXPECT_EQ(status, 1);
  EXPECT_THAT(err, HasSubstr("Unable to write to " + dir.File("tape.mkv")));
  EXPECT_EQ(ReadFileBytes(dir.File("tape.mkv")), old);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("tape.dv", "tape.dvdt", "tape.mkv", "tape.sub"));
}

TEST_F(Tape, ReadsStandardInputAndSeveralFilesAtOnce) {
  TempDir dir;
  CopyInto(dir, {"tape.dv", "tape.avi"});
  fs::create_directory(dir.Path() / "a");
  fs::create_directory(dir.Path() / "b");
  EXPECT_EQ(Cli("extract - -o " + ShellQuote(dir.File("piped.dvdt")) + " < " +
                ShellQuote(dir.File("tape.dv"))),
            0);
  EXPECT_EQ(ReadFileBytes(dir.File("piped.dvdt")), kTapeList);
  EXPECT_EQ(
      Cli("stamp -q - -d " + ShellQuote(dir.File("a")) + " < " + ShellQuote(dir.File("tape.dv"))),
      0);
  EXPECT_EQ(ReadFileBytes(dir.File("a/stdin.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("a/stdin.sub")), kTapeMicroDvd);
  std::string out;
  EXPECT_EQ(
      Cli("stamp -j 2 -d " + ShellQuote(dir.File("b")) + " " + ShellQuote(dir.File("tape.dv")) +
              " " + ShellQuote(dir.File("a")) + "/../tape.avi",
          &out),
      1);  // the two lists would be one file
  EXPECT_THAT(out, HasSubstr("its outputs would overwrite those of " + dir.File("tape.dv")));
  fs::rename(dir.File("tape.avi"), dir.File("tape2.avi"));
  EXPECT_EQ(
      Cli("stamp -q -j 2 --format scenarist --format microdvd -d " + ShellQuote(dir.File("b")) +
          " " + ShellQuote(dir.File("tape.dv")) + " " + ShellQuote(dir.File("tape2.avi"))),
      0);
  for (const char* name : {"b/tape.dvdt", "b/tape2.dvdt"})
    EXPECT_EQ(ReadFileBytes(dir.File(name)), kTapeList);
  for (const char* name : {"b/tape.sub", "b/tape2.sub"})
    EXPECT_EQ(ReadFileBytes(dir.File(name)), kTapeMicroDvd);
  EXPECT_EQ(ReadFileBytes(dir.File("b/tape.sst")), ReadFileBytes(dir.File("b/tape2.sst")));
  EXPECT_THAT(ReadFileBytes(dir.File("b/tape.sst")),
              HasSubstr("\r\n6 00:00:04:10 --:--:--:-- 000000000000.6.bmp\r\n"));
}

// Ctrl-C while a capture is piped in: the list is complete up to where it stopped, and no
// subtitle file appears, neither finished nor half-written.
TEST_F(Tape, AnInterruptLeavesACompleteListAndNothingHalfWritten) {
  TempDir dir;
  const std::string frames = ReadFileBytes(Fixture("tape.dv")).substr(0, 60 * kFrameSize);
  const std::string list = dir.File("stdin.dvdt");
  EXPECT_EQ(testing::InterruptPipedCli(
                {"stamp", "--quiet", "-", "-d", dir.Path().string()}, frames,
                [&] { return fs::exists(list) && fs::file_size(list) >= 3 * 26; }, SIGINT),
            130);
  const auto lines = LoadDateTimeList(list);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_GE(std::stoll(lines.back()), 51);
  EXPECT_LE(std::stoll(lines.back()), 60);
  const auto full = SplitLines(kTapeList);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], full[i]);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  EXPECT_THAT(names, ElementsAre("stdin.dvdt"));
}

TEST_F(Tape, RecordingsCommandPrintsTheRecordingsOfAList) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("tape.dvdt"), kTapeList);
  std::string out, err;
  EXPECT_EQ(Cli("recordings " + ShellQuote(dir.File("tape.dvdt")) + " --format csv", &out, &err), 0)
      << err;
  EXPECT_EQ(out,
            "number,first_frame,start,end,duration_seconds\n"
            "1,1,2003-12-25 14:30:05,2003-12-25 14:30:06,2.000\n"
            "2,51,2003-12-25 16:00:00,2003-12-25 16:00:01,2.000\n"
            "3,101,2004-01-01 10:00:00,2004-01-01 10:00:01,2.000\n");
  // FFmpeg takes the chapter file as it is.
  EXPECT_EQ(Cli("recordings " + ShellQuote(dir.File("tape.dvdt")) + " --format ffmetadata", &out),
            0);
  testing::WriteFileBytes(dir.File("chapters.txt"), out);
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(Fixture("tape.dv")) + " -i " +
        ShellQuote(dir.File("chapters.txt")) + " -map 0 -map_chapters 1 -c copy " +
        ShellQuote(dir.File("c.mkv")));
  EXPECT_EQ(
      Shell("ffprobe -v error -show_entries chapter=start_time:chapter_tags=title -of csv=p=0 " +
            ShellQuote(dir.File("c.mkv"))),
      "0.000000,2003-12-25 14:30:05\n2.000000,2003-12-25 16:00:00\n4.000000,2004-01-01 10:00:00\n");
  EXPECT_EQ(Cli("recordings " + ShellQuote(dir.File("tape.dvdt")) +
                    " --format dvdauthor --chapter-gap 100000",
                &out),
            0);
  EXPECT_EQ(out, "0:00:00.000,0:00:04.000\n");  // a week is a jump, 1.5 hours is not
  EXPECT_EQ(Cli("recordings " + ShellQuote(dir.File("missing.dvdt")), &out, &err), 1);
  EXPECT_EQ(err, "tembrix-cli: " + dir.File("missing.dvdt") + ": Cannot open file " +
                     dir.File("missing.dvdt") + "\n");
  EXPECT_EQ(Cli("recordings x.dvdt --format xml", &out, &err), 1);
  EXPECT_THAT(err, HasSubstr("option --format takes table|csv|ffmetadata|dvdauthor, not 'xml'"));
}

// NTSC frames whose times start at 5 s: events and chapters keep the frames' own times,
// to the millisecond Matroska stores.
TEST(StampCommand, GivesEventsTheTimesOfTheirFramesInAStreamThatStartsLater) {
  TempDir dir;
  const std::string input = testing::DvFixture("ntsc_offset.mkv");
  ASSERT_EQ(Cli("stamp -q --mkv -d " + ShellQuote(dir.Path().string()) + " " + ShellQuote(input)),
            0);
  const std::string mkv = dir.File("ntsc_offset.mkv");
  EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries packet=pts_time,duration_time"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            Twice("5.000000,1.001000\n6.001000,1.001000\n7.002000,0.968000\n"));
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            "5.000000,7.970000,2019-02-28 23:59:58\n");
  EXPECT_EQ(Shell("ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 " +
                  ShellQuote(mkv) + " | head -n 1"),
            "5.000000\n");
  EXPECT_EQ(PacketChecksums(mkv, "0:v"), PacketChecksums(input, "0:v"));
}

// What the copy leaves out and what the reader worked around is told, even with --quiet:
// a QuickTime timecode track (a data stream, which Matroska cannot hold) and an AVI index
// entry past the end of the file.
TEST(StampCommand, WarnsOfAStreamLeftOutAndOfUnreadableFrames) {
  TempDir dir;
  testing::WriteDamaged(dir.File("damaged.avi"), ReadFileBytes(testing::DvFixture("pal.avi")),
                        testing::AviIndexEntryPastTheEnd(30));
  fs::copy_file(testing::DvFixture("pal.mov"), dir.Path() / "timecode.mov");
  std::string out, err;
  ASSERT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("timecode.mov")) + " " +
                    ShellQuote(dir.File("damaged.avi")),
                &out, &err),
            0)
      << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "tembrix-cli: warning: " + dir.File("timecode.mov") +
                     ": stream 2 (data, tmcd) is left out: Matroska holds video, audio, subtitles "
                     "and attachments\n"
                     "tembrix-cli: warning: " +
                     dir.File("damaged.avi") + ": 1 frame could not be read\n");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                  ShellQuote(dir.File("timecode.mkv"))),
            "dvvideo\npcm_s16le\nass\n");
  EXPECT_EQ(PacketChecksums(dir.File("timecode.mkv"), "0:v"),
            PacketChecksums(dir.File("timecode.mov"), "0:v"));
}

TEST(StampCommand, HelpAndUsageErrors) {
  std::string out, err;
  EXPECT_EQ(Cli("stamp --help", &out, &err), 0);
  EXPECT_THAT(out, HasSubstr("Usage: tembrix-cli stamp INPUT... [options]\n"));
  EXPECT_THAT(out, HasSubstr("--chapter-gap SECONDS   a recording starts"));
  EXPECT_THAT(out, HasSubstr("(default 1: within"));
  EXPECT_THAT(out, HasSubstr("--preset FILE.ini"));  // the options of subtitles
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"stamp", "tembrix-cli: stamp needs at least one INPUT\n"},
      {"stamp a.dv --format vobsub", "tembrix-cli: option --format takes microdvd|"},
      {"stamp a.dv --chapter-gap soon",
       "tembrix-cli: option --chapter-gap takes a number of seconds, not 'soon'\n"},
      {"stamp a.dv -j 0", "tembrix-cli: option -j takes a whole number from 1 to 64, not '0'\n"},
      {"stamp a.dv -o x.sub",
       "tembrix-cli: stamp writes beside each input or into -d DIR; it takes no -o\n"},
      {"stamp a.dv -d /nonexistent/folder",
       "tembrix-cli: the output folder /nonexistent/folder does not exist\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cli(c.arguments, &out, &err), 1) << c.arguments;
    EXPECT_THAT(err, ::testing::StartsWith(c.message)) << c.arguments;
  }
}

}  // namespace
}  // namespace tembrix
