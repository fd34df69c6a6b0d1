// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli stamp and recordings, run as separate processes on real DV files: a tape of
// three recordings with an unreadable frame, checked with ffprobe and ffmpeg.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "core/base/errors.h"
#include "core/base/text_support.h"
#include "core/list/date_time_list.h"
#include "tests/support/burn_in.h"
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
using ::testing::Not;
using testing::ReadFileBytes;
using testing::Shell;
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

// What stamp writes by default: the subtitle before a dropout goes on over it, up to the
// next record.
constexpr const char* kTapeMicroDvdCarried =
    "{1}{25}14:30:05|2003.12.25\r\n{26}{50}14:30:06|2003.12.25\r\n"
    "{51}{75}16:00:00|2003.12.25\r\n{76}{100}16:00:01|2003.12.25\r\n"
    "{101}{110}10:00:00|2004.01.01\r\n{111}{125}10:00:00|2004.01.01\r\n"
    "{126}{150}10:00:01|2004.01.01\r\n";

// The same as stamp's default format, SRT: the times of those frames at 25 a second.
constexpr const char* kTapeSrtCarried =
    "1\r\n00:00:00,000 --> 00:00:01,000\r\n14:30:05\r\n2003.12.25\r\n\r\n"
    "2\r\n00:00:01,000 --> 00:00:02,000\r\n14:30:06\r\n2003.12.25\r\n\r\n"
    "3\r\n00:00:02,000 --> 00:00:03,000\r\n16:00:00\r\n2003.12.25\r\n\r\n"
    "4\r\n00:00:03,000 --> 00:00:04,000\r\n16:00:01\r\n2003.12.25\r\n\r\n"
    "5\r\n00:00:04,000 --> 00:00:04,400\r\n10:00:00\r\n2004.01.01\r\n\r\n"
    "6\r\n00:00:04,400 --> 00:00:05,000\r\n10:00:00\r\n2004.01.01\r\n\r\n"
    "7\r\n00:00:05,000 --> 00:00:06,000\r\n10:00:01\r\n2004.01.01\r\n\r\n";

// A recording of two seconds from 2004-05-06 19:52:48 whose frames 30 and 31 read
// 19:20:49: a misread of the tape.
constexpr const char* kGlitchList =
    "00000001 04 05 06 19 52 48\r\n00000026 04 05 06 19 52 49\r\n"
    "00000030 04 05 06 19 20 49\r\n00000032 04 05 06 19 52 49\r\n00000050";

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

    for (const auto& clip :
         {std::pair{"g", "2004-05-06T19:52:48Z"}, {"m", "2004-05-06T19:20:49Z"}}) {
      Shell(ffmpeg +
            "-f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i "
            "sine=frequency=1000:sample_rate=48000"
            " -t 2 -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -metadata creation_time=" +
            clip.second + " -f dv " + clip.first + ".dv");
    }
    std::string glitch = ReadFileBytes(dir_->File("g.dv"));
    glitch.replace(29 * kFrameSize, 2 * kFrameSize,
                   ReadFileBytes(dir_->File("m.dv")).substr(0, 2 * kFrameSize));
    testing::WriteFileBytes(dir_->File("glitch.dv"), glitch);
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

std::vector<std::string> Keys(const std::map<std::string, std::string>& files) {
  std::vector<std::string> keys;
  for (const auto& [name, bytes] : files) keys.push_back(name);
  return keys;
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
  fs::copy_file(Fixture("notes.avi"), dir.Path() / "folder/notes.avi");  // a video that fails
  std::string out, err;
  EXPECT_EQ(Cli("stamp " + ShellQuote(dir.File("tape.dv")) + " " +
                    ShellQuote(dir.File("notes.avi")) + " " + ShellQuote(dir.File("folder")),
                &out, &err),
            1);

  EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("tape.srt")), kTapeSrtCarried);
  EXPECT_EQ(ReadFileBytes(dir.File("folder/tape2.dvdt")), kTapeList);
  EXPECT_EQ(ReadFileBytes(dir.File("folder/tape2.srt")), kTapeSrtCarried);
  EXPECT_FALSE(fs::exists(dir.File("tape.sub")));
  EXPECT_FALSE(fs::exists(dir.File("notes.dvdt")));
  EXPECT_FALSE(fs::exists(dir.File("folder/notes.dvdt")));

  const auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 5u) << out;
  EXPECT_THAT(lines[0],
              MatchesRegex("file +frames +recordings +first +last +duration +outputs / error"));
  EXPECT_THAT(lines[1],
              MatchesRegex(".*tape\\.dv +150 +3 +2003-12-25 14:30:05 +2004-01-01 10:00:01 +"
                           "0:00:06\\.000 +.*tape\\.dvdt .*tape\\.srt"));
  EXPECT_THAT(lines[2],
              MatchesRegex(".*notes\\.avi +- +- +- +- +- +error: Cannot open file .*notes\\.avi: "
                           "not a media file.*"));
  EXPECT_THAT(lines[3], MatchesRegex(".*folder/notes\\.avi +- +- +- +- +- +error: Cannot open file "
                                     ".*folder/notes\\.avi: not a media file.*"));
  EXPECT_THAT(lines[4], MatchesRegex(".*folder/tape2\\.avi +150 +3 .*tape2\\.srt"));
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
  EXPECT_EQ(ReadFileBytes(dir.File("out/tape.sub")), kTapeMicroDvdCarried);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.File("out")))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // No scratch files left; the record of what was made, for the next run.
  EXPECT_THAT(names, ElementsAre("tape.dvdt", "tape.mkv", "tape.sub", "tape.tembrix"));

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
            "0.000000,1.000000\n1.000000,1.000000\n2.000000,1.000000\n3.000000,1.000000\n"
            "4.000000,0.400000\n4.400000,0.600000\n5.000000,1.000000\n");
  const std::string events =
      Shell("ffmpeg -nostdin -v error -i " + ShellQuote(mkv) + " -map 0:s -f ass -");
  EXPECT_THAT(
      events,
      HasSubstr("Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,16:00:00\\N2003.12.25\r\n"));

  // Video and audio packets as they were, byte for byte.
  EXPECT_EQ(PacketChecksums(mkv, "0:v"), PacketChecksums(Fixture("tape.avi"), "0:v"));
  EXPECT_EQ(PacketChecksums(mkv, "0:a"), PacketChecksums(Fixture("tape.avi"), "0:a"));
  EXPECT_EQ(Lines(PacketChecksums(mkv, "0:v")).size(), 150u);
}

// The date track as a player draws it (libass through FFmpeg's subtitles filter) and as
// a reader of events takes it: in the palette colours of the text and of the one border
// ring, each date once.
TEST_F(Tape, DateTrackIsDrawnInThePaletteColoursAndReadOnce) {
  struct Row {
    const char* options;
    int text_color, text_contrast;  // palette index, 0 to 15
    int ring_color, ring_contrast;
  } const rows[] = {
      {"", 3, 15, 2, 9},  // white; both borders: the outer border's black at 9
      {"--colors 13,3,7,4 --contrasts 15,12,15,0 --inner-border off --outer-border 3", 6, 15, 12,
       15},
  };
  for (const Row& row : rows) {
    TempDir dir;
    ASSERT_EQ(Cli("stamp -q --mkv --font-face 'DejaVu Sans' " + std::string(row.options) + " -d " +
                  ShellQuote(dir.Path().string()) + " " + ShellQuote(Fixture("tape.dv"))),
              0)
        << row.options;
    const std::string mkv = dir.File("tape.mkv");
    const testing::BurnedFrame frame = testing::BurnIn(mkv, 2.5);
    const testing::Rgb text_color = testing::OverGrey(row.text_color, row.text_contrast);
    const testing::Rgb ring_color = testing::OverGrey(row.ring_color, row.ring_contrast);
    const int text = frame.Count(text_color);
    const int ring = frame.Count(ring_color);
    EXPECT_GT(text, 300) << row.options;
    EXPECT_GT(ring, 300) << row.options;
    // The other inks are the anti-aliased edges, each of fewer pixels.
    const testing::Rgb other = frame.CommonestInk({text_color, ring_color});
    EXPECT_LT(frame.Count(other, 0) * 4, std::min(text, ring)) << row.options << " " << other;

    const std::string srt =
        Shell("ffmpeg -nostdin -v error -i " + ShellQuote(mkv) + " -map 0:s -f srt -");
    size_t cues = 0;  // one a subtitle: seven, the dropout carried as stamp does by default
    for (size_t at = srt.find(" --> "); at != std::string::npos; at = srt.find(" --> ", at + 1))
      ++cues;
    EXPECT_EQ(cues, 7u) << srt;
    EXPECT_EQ(srt.find("16:00:00"), srt.rfind("16:00:00")) << srt;
  }
}

// What the user typed reaches the track escaped as in the .ass file, so that libass draws
// it as typed (the .ass file's drawing is tested with the format).
TEST_F(Tape, DateTrackEscapesTypedBracesAndBackslashesAsTheAssFileDoes) {
  TempDir dir;
  ASSERT_EQ(Cli("stamp -q --mkv --format ass --unit none --template 'A{{SS}}B\\N{\\an8}' -d " +
                ShellQuote(dir.Path().string()) + " " + ShellQuote(Fixture("tape.dv"))),
            0);
  const std::string ass = ReadFileBytes(dir.File("tape.ass"));
  const std::string text = "A\\{05\\}B\\\u2060N\\{\u2060\\an8\\}";
  EXPECT_THAT(ass, HasSubstr(",Default,,0,0,0,," + text + "\r\n"));
  EXPECT_THAT(Shell("ffmpeg -nostdin -v error -i " + ShellQuote(dir.File("tape.mkv")) +
                    " -map 0:s -f ass -"),
              HasSubstr(",Default,,0,0,0,," + text + "\r\n"));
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

TEST_F(Tape, AMatroskaInputGetsADatedMatroskaFileAndStaysAsItWas) {
  TempDir dir;
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(Fixture("tape.dv")) + " -c copy " +
        ShellQuote(dir.File("tape.mkv")));
  const std::string before = ReadFileBytes(dir.File("tape.mkv"));
  std::string out, err;
  EXPECT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("tape.mkv")), &out, &err), 0) << err;
  EXPECT_EQ(ReadFileBytes(dir.File("tape.mkv")), before);
  EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);
  const std::string dated = dir.File("tape.dated.mkv");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time:chapter_tags=title"
                  " -of csv=p=0 " +
                  ShellQuote(dated)),
            "0.000000,2003-12-25 14:30:05\n2.000000,2003-12-25 16:00:00\n"
            "4.000000,2004-01-01 10:00:00\n");
  EXPECT_EQ(PacketChecksums(dated, "0:v"), PacketChecksums(dir.File("tape.mkv"), "0:v"));
}

// The subtitle mpv shows at `seconds` into `video`, as it ships (no configuration, so
// its automatic loading of the subtitle files beside the video is on), with `options`.
std::string MpvSubtitleAt(const std::string& video, double seconds, const std::string& options) {
  const std::string status = Shell(
      "mpv --no-config --vo=null --ao=null --frames=1 --start=" + std::to_string(seconds) + " " +
      options + " --msg-level=all=no,statusline=status '--term-status-msg=<<${sub-text}>>' " +
      ShellQuote(video) + " 2>&1");
  // The status line of the frame shown, the last one printed.
  const size_t begin = status.rfind("<<"), end = status.rfind(">>");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return status;
  return status.substr(begin + 2, end - begin - 2);
}

// The default template's text of the record that dates list frame `frame` (the first is
// 1), a dropout taking the record before it: what the list says of that frame.
std::string ListTextOfFrame(const std::string& list, int64_t frame) {
  std::string text;
  for (const std::string& line : Lines(list)) {
    std::vector<std::string> words;
    for (size_t pos = 0; pos < line.size();) {
      const size_t end = std::min(line.find_first_of(" \r", pos), line.size());
      if (end > pos) words.push_back(line.substr(pos, end - pos));
      pos = end + 1;
    }
    if (words.size() != 7 || std::stoll(words[0]) > frame) continue;
    if (words[1] == "00" && words[2] == "00" && words[3] == "00") continue;
    text = words[4] + ":" + words[5] + ":" + words[6] + "\n20" + words[1] + "." + words[2] + "." +
           words[3];
  }
  return text;
}

TEST_F(Tape, AnArchiveMadeWithTheDefaultsShowsTheRecordedDateInMpv) {
  TempDir dir;
  CopyInto(dir, {"tape.avi"});
  std::string err;
  ASSERT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("tape.avi")), nullptr, &err), 0) << err;
  // Beside the Matroska file only what mpv reads at the video's own times.
  EXPECT_TRUE(fs::exists(dir.File("tape.srt")));
  EXPECT_FALSE(fs::exists(dir.File("tape.sub")));
  const std::string list = ReadFileBytes(dir.File("tape.dvdt"));
  const std::string mkv = dir.File("tape.mkv");
  // 4.00 s is frame 101, the first of the third recording; 4.36 s the dropout (frame 110),
  // over which the date before goes on.
  for (const double seconds : {4.0, 4.36, 1.0}) {
    SCOPED_TRACE(seconds);
    const std::string wanted = ListTextOfFrame(list, std::llround(seconds * 25) + 1);
    ASSERT_FALSE(wanted.empty());
    // As the folder is: mpv loads tape.srt by itself.
    EXPECT_EQ(MpvSubtitleAt(mkv, seconds, ""), wanted);
  }
  EXPECT_EQ(ListTextOfFrame(list, 101), "10:00:00\n2004.01.01");
  // The Matroska file's own date track, chosen, alone.
  fs::remove(dir.File("tape.srt"));
  EXPECT_EQ(MpvSubtitleAt(mkv, 4.0, "--sid=1"), ListTextOfFrame(list, 101));
  EXPECT_EQ(MpvSubtitleAt(mkv, 4.36, "--sid=1"), ListTextOfFrame(list, 110));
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
  EXPECT_THAT(names, ElementsAre("tape.dv", "tape.dvdt", "tape.mkv", "tape.srt"));
}

// stamp names its outputs after the tape: a link at such a name is not followed, the
// tape fails naming it and the file it names is not made. A FIFO at such a name is
// written through.
TEST_F(Tape, ALinkAtAnOutputsNameFailsTheTapeAndAFifoIsWrittenThrough) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  fs::create_directory(dir.Path() / "real");
  fs::create_symlink("real/tape.dvdt", dir.File("tape.dvdt"));
  fs::create_symlink("/dev/null", dir.File("tape.sub"));
  const std::string run =
      "stamp -q --format microdvd --format srt " + ShellQuote(dir.File("tape.dv"));
  const std::string reason =
      " (a symbolic link: a batch does not follow links at the names it gives its outputs)\n";
  std::string out, err;
  EXPECT_EQ(Cli(run, &out, &err), 1);
  EXPECT_THAT(err, HasSubstr("Cannot create file " + dir.File("tape.dvdt") + reason));
  EXPECT_TRUE(fs::is_symlink(dir.File("tape.dvdt")));
  EXPECT_FALSE(fs::exists(dir.File("real/tape.dvdt")));
  fs::remove(dir.File("tape.dvdt"));
  EXPECT_EQ(Cli(run, &out, &err), 1);
  EXPECT_THAT(err, HasSubstr("Cannot create file " + dir.File("tape.sub") + reason));
  EXPECT_EQ(fs::read_symlink(dir.File("tape.sub")), "/dev/null");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  fs::remove(dir.File("tape.sub"));
  ASSERT_EQ(::mkfifo(dir.File("tape.sub").c_str(), 0600), 0);
  std::string through;
  std::thread reader([&] { through = ReadFileBytes(dir.File("tape.sub")); });
  EXPECT_EQ(Cli(run, &out, &err), 0) << err;
  reader.join();
  EXPECT_THAT(through, HasSubstr("}14:30:05"));
  EXPECT_TRUE(fs::is_fifo(dir.File("tape.sub")));
  EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);
  EXPECT_THAT(ReadFileBytes(dir.File("tape.srt")), HasSubstr("14:30:05"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("real", "tape.dv", "tape.dvdt", "tape.srt", "tape.sub"));
}

TEST_F(Tape, AFailedSubtitleRunLeavesTheOlderScriptAndPictures) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  ASSERT_EQ(Cli("stamp -q --format scenarist " + ShellQuote(dir.File("tape.dv"))), 0);
  // Every file, the pictures in the script's own folder among them.
  const auto files = [&] {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      if (entry.is_regular_file())
        bytes[fs::relative(entry.path(), dir.Path())] = ReadFileBytes(entry.path());
    }
    return bytes;
  };
  std::map<std::string, std::string> before = files();
  // The video, the list, the script, 7 pictures (the dropout carried) and the up-to-date
  // record, which a run removes before it works on the file: it is no output of the user's.
  ASSERT_EQ(before.size(), 11u);
  ASSERT_EQ(before.count("tape.sst.pictures/031225143005.1.bmp"), 1u);
  ASSERT_EQ(before.erase("tape.tembrix"), 1u);
  // Files may grow to 4 KiB: the list does, the pictures do not (EFBIG, not a signal).
  std::string err;
  EXPECT_EQ(testing::RunCommand("trap '' XFSZ; ulimit -f 8; " + CliPath() +
                                    " stamp -q --format scenarist --template '{n}' " +
                                    ShellQuote(dir.File("tape.dv")),
                                &err),
            1);
  EXPECT_THAT(err, HasSubstr("bmp (File too large)"));
  std::map<std::string, std::string> after = files();
  after.erase("tape.tembrix");
  EXPECT_EQ(Keys(after), Keys(before));
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name;
}

TEST_F(Tape, TheSummaryShowsFileNamesEscaped) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  const std::string name = "tape\033[2J\033]0;pwned\007.dv";
  fs::copy_file(Fixture("tape.dv"), dir.Path() / "folder" / name);
  std::string out, err;
  EXPECT_EQ(Cli("stamp " + ShellQuote(dir.File("folder")), &out, &err), 0) << err;
  EXPECT_EQ(out.find('\033'), std::string::npos);
  EXPECT_EQ(out.find('\007'), std::string::npos);
  EXPECT_THAT(out, HasSubstr("tape\\x1B[2J\\x1B]0;pwned\\x07.dv "));
  EXPECT_THAT(out, HasSubstr("tape\\x1B[2J\\x1B]0;pwned\\x07.dvdt"));
  EXPECT_EQ(ReadFileBytes(dir.File("folder/" + name.substr(0, name.size() - 3) + ".dvdt")),
            kTapeList);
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
  EXPECT_EQ(ReadFileBytes(dir.File("a/stdin.srt")), kTapeSrtCarried);
  std::string out;
  EXPECT_EQ(
      Cli("stamp -j 2 -d " + ShellQuote(dir.File("b")) + " " + ShellQuote(dir.File("tape.dv")) +
              " " + ShellQuote(dir.File("a")) + "/../tape.avi",
          &out),
      1);  // the two lists would be one file
  EXPECT_THAT(out, HasSubstr("its outputs would overwrite those of " + dir.File("tape.dv")));
  fs::rename(dir.File("tape.avi"), dir.File("tape2.avi"));
  EXPECT_EQ(Cli("stamp -q -j 2 --undated show --format scenarist --format microdvd -d " +
                ShellQuote(dir.File("b")) + " " + ShellQuote(dir.File("tape.dv")) + " " +
                ShellQuote(dir.File("tape2.avi"))),
            0);
  for (const char* name : {"b/tape.dvdt", "b/tape2.dvdt"})
    EXPECT_EQ(ReadFileBytes(dir.File(name)), kTapeList);
  for (const char* name : {"b/tape.sub", "b/tape2.sub"})
    EXPECT_EQ(ReadFileBytes(dir.File(name)), kTapeMicroDvd);
  // The same script but for the folder of its pictures, each tape's own.
  const std::string script = ReadFileBytes(dir.File("b/tape.sst"));
  EXPECT_THAT(script, HasSubstr("\r\nDirectory " + dir.File("b/tape.sst.pictures") + "\r\n"));
  EXPECT_THAT(script, HasSubstr("\r\n6 00:00:04:10 --:--:--:-- 000000000000.6.bmp\r\n"));
  std::string script2 = ReadFileBytes(dir.File("b/tape2.sst"));
  const std::string folder2 = dir.File("b/tape2.sst.pictures");
  ASSERT_THAT(script2, HasSubstr("\r\nDirectory " + folder2 + "\r\n"));
  script2.replace(script2.find(folder2), folder2.size(), dir.File("b/tape.sst.pictures"));
  EXPECT_EQ(script, script2);
  EXPECT_TRUE(fs::exists(folder2 + "/000000000000.6.bmp"));
}

// Two tapes that start at the same second (a camera whose clock was reset) give pictures
// of the same names. Each tape's pictures lie in a folder of its script's own, which the
// script names; a tape stamped into the same folder later, with other settings, leaves
// them alone, and "up to date" holds only while every picture is the one the run drew.
TEST_F(Tape, EachTapesPicturesHaveAFolderOfTheirOwnThatUpToDateChecks) {
  TempDir dir;
  fs::create_directory(dir.Path() / "out");
  fs::copy_file(Fixture("tape.dv"), dir.Path() / "tape.dv");
  fs::copy_file(Fixture("a.dv"), dir.Path() / "other.dv");  // also from 2003-12-25 14:30:05
  const std::string out_dir = ShellQuote(dir.File("out"));
  const std::string first =
      "stamp --format scenarist -d " + out_dir + " " + ShellQuote(dir.File("tape.dv"));
  const std::string pictures = dir.File("out/tape.sst.pictures");
  const std::string picture = pictures + "/031225143005.1.bmp";
  // Each picture of tape.sst by name, from the folder its Directory line names.
  const auto named_pictures = [&] {
    const std::string script = ReadFileBytes(dir.File("out/tape.sst"));
    EXPECT_THAT(script, HasSubstr("\r\nDirectory " + pictures + "\r\n"));
    std::map<std::string, std::string> named;
    for (const std::string& line : SplitLines(script)) {
      if (!line.ends_with(".bmp")) continue;
      const std::string name = line.substr(line.rfind(' ') + 1);
      named[name] = fs::exists(pictures + "/" + name) ? ReadFileBytes(pictures + "/" + name) : "";
    }
    return named;
  };
  std::string out, err;
  ASSERT_EQ(Cli(first, &out, &err), 0) << err;
  const std::map<std::string, std::string> drawn = named_pictures();
  ASSERT_EQ(drawn.size(), 7u);
  ASSERT_TRUE(drawn.contains("031225143005.1.bmp"));

  // The second camera's tape, with a template of its own, into the same folder.
  ASSERT_EQ(Cli("stamp --format scenarist --template 'B {HH}:{MM}:{SS}' -d " + out_dir + " " +
                    ShellQuote(dir.File("other.dv")),
                &out, &err),
            0)
      << err;
  const std::string others = dir.File("out/other.sst.pictures/031225143005.1.bmp");
  ASSERT_TRUE(fs::exists(others));
  ASSERT_NE(ReadFileBytes(others), drawn.at("031225143005.1.bmp"));
  EXPECT_TRUE(named_pictures() == drawn);
  EXPECT_FALSE(fs::exists(dir.File("out/031225143005.1.bmp")));
  ASSERT_EQ(Cli(first, &out, &err), 0) << err;
  EXPECT_THAT(out, HasSubstr("up to date"));

  // A picture changed or gone: the tape is redone, and its pictures are its own again.
  struct Case {
    const char* name;
    std::function<void()> change;
  } const cases[] = {
      {"overwritten by the other tape's",
       [&] { fs::copy_file(others, picture, fs::copy_options::overwrite_existing); }},
      {"removed", [&] { fs::remove(picture); }},
      {"one more", [&] { testing::WriteFileBytes(pictures + "/031225143005.9.bmp", "BM"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    ASSERT_EQ(Cli(first, &out, &err), 0) << err;
    EXPECT_THAT(out, Not(HasSubstr("up to date")));
    EXPECT_TRUE(named_pictures() == drawn);
    // The folder holds the script's pictures, nothing more.
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 7);
    ASSERT_EQ(Cli(first, &out, &err), 0) << err;
    EXPECT_THAT(out, HasSubstr("up to date"));
  }

  // A link or a file at the folder's name is not followed or replaced: that tape fails.
  fs::remove_all(pictures);
  fs::create_directory(dir.Path() / "elsewhere");
  fs::create_directory_symlink(dir.Path() / "elsewhere", pictures);
  EXPECT_EQ(Cli(first, &out, &err), 1);
  EXPECT_THAT(out, HasSubstr("Cannot create file " + pictures + " (Not a directory)"));
  EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere"));

  EXPECT_EQ(
      Cli("stamp --format scenarist --pictures " + out_dir + " " + ShellQuote(dir.File("tape.dv")),
          &out, &err),
      1);
  EXPECT_THAT(err, HasSubstr("it takes no --pictures"));
}

// A spumux batch of two tapes that start at the same second: spumux, run from another
// folder, finds every picture of each XML file in that tape's own folder, and dvdauthor
// takes the result.
TEST_F(Tape, SpumuxReadsTheBatchsPicturesFromEachTapesFolder) {
  TempDir dir;
  fs::copy_file(Fixture("tape.dv"), dir.Path() / "tape.dv");
  fs::copy_file(Fixture("a.dv"), dir.Path() / "other.dv");
  std::string out, err;
  ASSERT_EQ(Cli("stamp -q --format spumux " + ShellQuote(dir.File("tape.dv")) + " " +
                    ShellQuote(dir.File("other.dv")),
                &out, &err),
            0)
      << err;
  EXPECT_TRUE(fs::exists(dir.File("tape.xml.pictures/031225143005.1.png")));
  EXPECT_TRUE(fs::exists(dir.File("other.xml.pictures/031225143005.1.png")));
  EXPECT_THAT(ReadFileBytes(dir.File("tape.xml")),
              HasSubstr("image=\"" + dir.File("tape.xml.pictures/031225143005.1.png") + "\""));
  Shell(
      "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i "
      "sine=frequency=440:sample_rate=48000 -t 6 -target pal-dvd " +
      ShellQuote(dir.File("video.mpg")));
  for (const auto& [name, subtitles] : {std::pair{"tape", 7}, {"other", 2}}) {
    SCOPED_TRACE(name);
    const std::string muxed = dir.File(std::string(name) + ".mpg");
    std::string output;
    ASSERT_EQ(testing::RunCommand("cd / && spumux " +
                                      ShellQuote(dir.File(std::string(name) + ".xml")) + " < " +
                                      ShellQuote(dir.File("video.mpg")) + " > " + ShellQuote(muxed),
                                  &output),
              0)
        << output;
    EXPECT_THAT(output,
                HasSubstr(std::to_string(subtitles) + " subtitles added, 0 subtitles skipped"));
    output.clear();
    EXPECT_EQ(testing::RunCommand("VIDEO_FORMAT=PAL dvdauthor -o " +
                                      ShellQuote(dir.File(std::string(name) + "-dvd")) + " -t " +
                                      ShellQuote(muxed) + " 2>&1",
                                  &output),
              0)
        << output;
    EXPECT_THAT(output, Not(HasSubstr("remultiplex"))) << output;
  }
}

// The inode of a file: outputs are renamed into place, so a redone output has a new one.
// A video file needs its input twice, which a pipe cannot give: refused before the
// tape is read, so the program that pipes it is stopped at once rather than after the
// whole tape, and nothing is written.
TEST_F(Tape, StandardInputIsRefusedForVideoFilesBeforeItIsRead) {
  for (const char* option : {"--mkv", "--mp4", "--split"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    fs::create_directory(dir.Path() / "out");
    // The marker is made only when the whole tape went down the pipe: a reader that stops
    // at once leaves cat with a broken pipe (the tape is far more than a pipe holds).
    const int status = testing::RunCommand(
        "{ cat " + ShellQuote(Fixture("tape.dv")) + " && : >" + ShellQuote(dir.File("all read")) +
        "; } | " + CliPath() + " stamp --time-zone UTC " + option + " - -d " +
        ShellQuote(dir.File("out")) + " 2>" + ShellQuote(dir.File("err")));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(
        ReadFileBytes(dir.File("err")),
        std::string("tembrix-cli: standard input is read once: ") + option + " needs a file\n");
    EXPECT_FALSE(fs::exists(dir.File("all read")));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "out"));
  }
}

// Only a video file carries the recording date in its metadata, dated by the zone: a
// shard of subtitle files alone needs none.
TEST_F(Tape, AShardNeedsATimeZoneOnlyForVideoFiles) {
  const struct {
    const char* options;
    bool needs_zone;
  } cases[] = {
      {"--format srt", false},
      {"--format srt --format microdvd --format scenarist", false},
      {"--mkv", true},
      {"--mp4 --encoder-preset ultrafast", true},
      {"--split --format srt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    TempDir dir;
    CopyInto(dir, {"tape.dv"});
    std::string out, err;
    const std::string command =
        std::string("stamp -q --shard 1/1 ") + c.options + " " + ShellQuote(dir.File("tape.dv"));
    if (c.needs_zone) {
      EXPECT_EQ(Cli(command, &out, &err), 1);
      EXPECT_EQ(err,
                "tembrix-cli: a shard that writes video files (--mkv, --mp4, --split) needs the "
                "time zone the tapes were filmed in (--time-zone) for their recording date: the "
                "nodes of a cluster usually run in UTC, and each node would date the files by "
                "its own\n");
      EXPECT_FALSE(fs::exists(dir.File("tape.dvdt")));
      EXPECT_EQ(Cli(command + " --time-zone UTC", &out, &err), 0) << err;
    } else {
      EXPECT_EQ(Cli(command, &out, &err), 0) << err;
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), kTapeList);
  }
}

// The date track's language is a code of ISO 639-2, in either form where a language has
// two; Matroska and MP4 carry it as given. Anything else is refused before a file is
// read, naming it.
TEST_F(Tape, TheDateTracksLanguageIsAnIso6392Code) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  for (const char* code : {"ger", "deu", "chi", "zho", "mul", "qaa", "qtz"}) {
    SCOPED_TRACE(code);
    std::string out, err;
    ASSERT_EQ(Cli(std::string("stamp -q --force --mkv --mkv-language ") + code + " " +
                      ShellQuote(dir.File("tape.dv")),
                  &out, &err),
              0)
        << err;
    EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries stream_tags=language "
                    "-of csv=p=0 " +
                    ShellQuote(dir.File("tape.mkv"))),
              std::string(code) + "\n");
  }
  std::string out, err;
  ASSERT_EQ(Cli("stamp -q --mp4 --encoder-preset ultrafast --time-zone UTC --mkv-language fre " +
                    ShellQuote(dir.File("tape.dv")),
                &out, &err),
            0)
      << err;
  EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries stream_tags=language "
                  "-of csv=p=0 " +
                  ShellQuote(dir.File("tape.mp4"))),
            "fre\n");

  TempDir untouched;
  CopyInto(untouched, {"tape.dv"});
  for (const char* word : {"english", "zz9", "ENG", "en", "qua", "xxx", "de\tu", ""}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Cli("stamp --mkv --mkv-language " + ShellQuote(word) + " " +
                      ShellQuote(untouched.File("tape.dv")),
                  &out, &err),
              1);
    EXPECT_EQ(err, "tembrix-cli: option --mkv-language: '" + ShownWord(word) +
                       "' is not an ISO 639-2 language code: give its three lowercase letters, "
                       "in either form where it has two (ger or deu, chi or zho), or und when it "
                       "is not known\nTry 'tembrix-cli stamp --help'.\n");
    EXPECT_FALSE(fs::exists(untouched.File("tape.dvdt")));
  }
}

ino_t Inode(const std::string& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_ino;
}

// A folder as a user has it: a DV AVI, a DV capture kept in Matroska, a phone's clip,
// random bytes named .avi, notes. Every file is accounted for; a second run redoes
// nothing unless the input or the settings changed, or --force says so.
TEST_F(Tape, StampsAFolderAccountingForEveryFileAndRedoesOnlyWhatChanged) {
  TempDir dir;
  const fs::path folder = dir.Path() / "tapes";
  fs::create_directory(folder);
  const auto in = [&](const char* name) { return (folder / name).string(); };
  fs::copy_file(Fixture("tape.avi"), folder / "tape.avi");
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(Fixture("tape.dv")) + " -c copy " +
        ShellQuote(in("cam.mkv")));
  Shell("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v mpeg4 " +
        ShellQuote(in("phone.mp4")));
  std::string noise(5000, '\0');
  uint32_t state = 12345;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  testing::WriteFileBytes(in("broken.avi"), noise);
  testing::WriteFileBytes(in("notes.txt"), "tape 1: Christmas 2003\n");

  const std::string stamp = "stamp --mkv " + ShellQuote(folder.string());
  std::string out, err;
  EXPECT_EQ(Cli(stamp, &out, &err), 1);
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 6u) << out;
  EXPECT_THAT(lines[1], MatchesRegex(".*/broken\\.avi +- +- +- +- +- +error: Cannot open file "
                                     ".*/broken\\.avi: not a media file.*"));
  EXPECT_THAT(lines[2], MatchesRegex(".*/cam\\.mkv +150 +3 +2003-12-25 14:30:05 +2004-01-01 "
                                     "10:00:01 +0:00:06\\.000 +.*/cam\\.dvdt .*/cam\\.srt "
                                     ".*/cam\\.dated\\.mkv"));
  EXPECT_THAT(lines[3], MatchesRegex(".*/phone\\.mp4 +- +- +- +- +- +skipped: not DV video"));
  EXPECT_THAT(lines[4], MatchesRegex(".*/tape\\.avi +150 +3 .*/tape\\.dvdt .*/tape\\.srt "
                                     ".*/tape\\.mkv"));
  EXPECT_EQ(lines[5], "1 other file ignored");
  EXPECT_THAT(err, HasSubstr("broken.avi: Cannot open file"));
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time:chapter_tags=title"
                  " -of csv=p=0 " +
                  ShellQuote(in("cam.dated.mkv"))),
            "0.000000,2003-12-25 14:30:05\n2.000000,2003-12-25 16:00:00\n"
            "4.000000,2004-01-01 10:00:00\n");
  EXPECT_EQ(ReadFileBytes(in("cam.srt")), kTapeSrtCarried);

  // Again: both DV files are up to date, with their figures; their outputs are untouched
  // and the outputs of the first run are not counted as other files.
  const ino_t cam_srt = Inode(in("cam.srt")), tape_mkv = Inode(in("tape.mkv"));
  EXPECT_EQ(Cli(stamp, &out, &err), 1);
  lines = Lines(out);
  ASSERT_EQ(lines.size(), 6u) << out;
  EXPECT_THAT(lines[2], MatchesRegex(".*/cam\\.mkv +150 +3 +2003-12-25 14:30:05 +2004-01-01 "
                                     "10:00:01 +0:00:06\\.000 +up to date: .*/cam\\.dvdt "
                                     ".*/cam\\.srt .*/cam\\.dated\\.mkv"));
  EXPECT_THAT(lines[4], MatchesRegex(".*/tape\\.avi +150 +3 .* up to date: .*/tape\\.dvdt.*"));
  EXPECT_EQ(lines[5], "1 other file ignored");
  EXPECT_EQ(Inode(in("cam.srt")), cam_srt);
  EXPECT_EQ(Inode(in("tape.mkv")), tape_mkv);

  // An output time set to the recording date changes nothing; a changed template redoes
  // both files, and so does --force.
  fs::last_write_time(in("cam.srt"), fs::file_time_type{});
  EXPECT_EQ(Cli(stamp + " --template '{HH}h{MM}'", &out), 1);
  EXPECT_THAT(out, Not(HasSubstr("up to date")));
  EXPECT_THAT(ReadFileBytes(in("cam.srt")),
              ::testing::StartsWith("1\r\n00:00:00,000 --> 00:00:01,000\r\n14h30\r\n"));
  EXPECT_NE(Inode(in("tape.mkv")), tape_mkv);
  const ino_t redone = Inode(in("tape.mkv"));
  EXPECT_EQ(Cli(stamp + " --template '{HH}h{MM}'", &out), 1);
  EXPECT_THAT(out, HasSubstr("up to date"));
  EXPECT_EQ(Cli(stamp + " --template '{HH}h{MM}' --force", &out), 1);
  EXPECT_THAT(out, Not(HasSubstr("up to date")));
  EXPECT_NE(Inode(in("tape.mkv")), redone);

  // An input with the same size and a new modification time is redone.
  const ino_t cam_mkv = Inode(in("cam.dated.mkv"));
  fs::last_write_time(in("cam.mkv"), fs::file_time_type::clock::now());
  EXPECT_EQ(Cli(stamp + " --template '{HH}h{MM}'", &out), 1);
  EXPECT_THAT(Lines(out)[2], Not(HasSubstr("up to date")));
  EXPECT_THAT(Lines(out)[4], HasSubstr("up to date"));
  EXPECT_NE(Inode(in("cam.dated.mkv")), cam_mkv);
}

// A run that fails half-way keeps the record of the outputs it did not touch: the run
// after it, with the settings of the complete one, finds them up to date and leaves them.
TEST_F(Tape, AFailedRunKeepsTheRecordOfTheOutputsItLeftAlone) {
  struct Case {
    const char* name;
    std::string failing_run;  // a shell command that fails on tape.dv
    const char* error;
  } const cases[] = {
      {"full disk",
       "trap '' XFSZ; ulimit -f 8; " + CliPath() + " stamp -q --format scenarist --template '{n}'",
       "bmp (File too large)"},
      {"clock correction", CliPath() + " stamp -q --format scenarist --clock-offset=+40000d",
       "that two-digit years stand for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    CopyInto(dir, {"tape.dv"});
    const std::string stamp = "stamp --format scenarist " + ShellQuote(dir.File("tape.dv"));
    ASSERT_EQ(Cli(stamp), 0);
    std::map<std::string, std::pair<ino_t, fs::file_time_type>> before;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      const std::string name = fs::relative(entry.path(), dir.Path());
      if (entry.is_regular_file() && name != "tape.tembrix" && name != "tape.dvdt" &&
          name != "tape.dv") {
        before[name] = {Inode(entry.path()), fs::last_write_time(entry.path())};
      }
    }
    ASSERT_GE(before.size(), 2u);  // the script and its pictures
    std::string err;
    EXPECT_EQ(testing::RunCommand(c.failing_run + " " + ShellQuote(dir.File("tape.dv")), &err), 1);
    EXPECT_THAT(err, HasSubstr(c.error));
    std::string out;
    EXPECT_EQ(Cli(stamp, &out), 0);
    EXPECT_THAT(out, HasSubstr("up to date"));
    for (const auto& [name, state] : before) {
      EXPECT_EQ(Inode(dir.File(name)), state.first) << name;
      EXPECT_TRUE(fs::last_write_time(dir.File(name)) == state.second) << name;
    }
  }
}

// A two-frame misread inside a recording: one recording and one chapter, while the
// subtitles show what the two frames hold.
TEST_F(Tape, AMisreadOfTwoFramesIsNeitherARecordingNorAChapter) {
  TempDir dir;
  CopyInto(dir, {"glitch.dv"});
  std::string out, err;
  ASSERT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("glitch.dv")), &out, &err), 0) << err;
  ASSERT_EQ(ReadFileBytes(dir.File("glitch.dvdt")), kGlitchList);
  const std::string mkv = dir.File("glitch.mkv");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            "0.000000,2.000000,2004-05-06 19:52:48\n");
  const std::string srt =
      Shell("ffmpeg -nostdin -v error -i " + ShellQuote(mkv) + " -map 0:s -f srt -");
  EXPECT_THAT(srt, MatchesRegex("(.|\n)*00:00:01,160 --> 00:00:01,240\n[^\n]*19:20:49(.|\n)*"));

  const std::string list = ShellQuote(dir.File("glitch.dvdt"));
  EXPECT_EQ(Cli("recordings " + list, &out), 0);
  EXPECT_EQ(out,
            "  #  first frame  start                end                  duration\n"
            "  1            1  2004-05-06 19:52:48  2004-05-06 19:52:49  0:00:02.000\n");
  EXPECT_EQ(Cli("recordings " + list + " --format dvdauthor", &out), 0);
  EXPECT_EQ(out, "0:00:00.000\n");
  EXPECT_EQ(Cli("recordings " + list + " --format ffmetadata", &out), 0);
  testing::WriteFileBytes(dir.File("chapters.txt"), out);
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(dir.File("glitch.dv")) + " -i " +
        ShellQuote(dir.File("chapters.txt")) + " -map 0 -map_chapters 1 -c copy " +
        ShellQuote(dir.File("c.mkv")));
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time,end_time -of csv=p=0 " +
                  ShellQuote(dir.File("c.mkv"))),
            "0.000000,2.000000\n");
}

// A dropout (frame 110) in the date track of the Matroska file, as a player reads it:
// stamp carries the subtitle before over it unless a preset that holds the choice, or
// the option, says otherwise; subtitles keeps showing it by default.
TEST_F(Tape, StampCarriesTheSubtitleBeforeOverADropoutUnlessToldOtherwise) {
  TempDir dir;
  CopyInto(dir, {"tape.dv"});
  const std::string plain = ShellQuote(dir.File("plain.ini")),
                    show = ShellQuote(dir.File("show.ini")),
                    hide = ShellQuote(dir.File("hide.ini"));
  // Subtitle presets without the choice, with "show" (as a file from elsewhere may hold
  // it) and with "hide".
  ASSERT_EQ(Cli("preset save " + plain + " --am '*AM*'"), 0);
  ASSERT_EQ(Cli("preset save " + show), 0);
  testing::WriteFileBytes(dir.File("show.ini"),
                          ReadFileBytes(dir.File("show.ini")) + "\r\n[Frames Without Date]\r\nV=0");
  ASSERT_EQ(Cli("preset save " + hide + " --undated hide"), 0);
  enum Dropout { kCarried, kShown, kHidden };
  const struct {
    std::string options;
    Dropout dropout;
  } cases[] = {
      {"", kCarried},
      {"--preset " + plain, kCarried},
      {"--preset " + show, kShown},
      {"--preset " + hide, kHidden},
      {"--undated show", kShown},
      {"--preset " + show + " --undated carry", kCarried},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::string err;
    ASSERT_EQ(
        Cli("stamp -q --mkv " + c.options + " " + ShellQuote(dir.File("tape.dv")), nullptr, &err),
        0)
        << err;
    const std::string srt = Shell("ffmpeg -nostdin -v error -i " +
                                  ShellQuote(dir.File("tape.mkv")) + " -map 0:s -f srt -");
    const auto has = [&](const char* text) { return srt.find(text) != std::string::npos; };
    EXPECT_EQ(has("2000.00.00"), c.dropout == kShown) << srt;
    EXPECT_EQ(has("00:00:04,360 --> 00:00:04,400"), c.dropout == kShown);
    EXPECT_EQ(has("00:00:04,000 --> 00:00:04,400"), c.dropout == kCarried);
    EXPECT_EQ(has("00:00:04,000 --> 00:00:04,360"), c.dropout != kCarried);
    EXPECT_TRUE(has("00:00:04,400 --> 00:00:05,000"));
  }
  ASSERT_EQ(Cli("subtitles " + ShellQuote(dir.File("tape.dvdt")) + " --format srt -o " +
                ShellQuote(dir.File("tape.srt"))),
            0);
  EXPECT_THAT(ReadFileBytes(dir.File("tape.srt")),
              HasSubstr("00:00:04,360 --> 00:00:04,400\r\n00:00:00\r\n2000.00.00\r\n"));
}

// Ctrl-C while a capture is piped in: the list is complete up to where it stopped, and no
// subtitle file appears, neither finished nor half-written.
TEST_F(Tape, AnInterruptLeavesACompleteListAndNothingHalfWritten) {
  TempDir dir;
  const std::string frames = ReadFileBytes(Fixture("tape.dv")).substr(0, 60 * kFrameSize);
  const std::string list = dir.File("stdin.dvdt");
  // The list grows under its scratch name ("stdin.dvdt.part-...") until the run stops.
  const auto list_has_grown = [&] {
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      std::error_code ignored;
      if (entry.path().filename().string().starts_with("stdin.dvdt.part-") &&
          fs::file_size(entry.path(), ignored) >= 3 * 26) {
        return true;
      }
    }
    return false;
  };
  EXPECT_EQ(testing::InterruptPipedCli({"stamp", "--quiet", "-", "-d", dir.Path().string()}, frames,
                                       list_has_grown, SIGINT),
            130);
  const auto lines = DateTimeList::Load(list).Lines();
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
  const std::string mkv = dir.File("ntsc_offset.dated.mkv");  // a Matroska input's name
  EXPECT_EQ(Shell("ffprobe -v error -select_streams s -show_entries packet=pts_time,duration_time"
                  " -of csv=p=0 " +
                  ShellQuote(mkv)),
            "5.000000,1.001000\n6.001000,1.001000\n7.002000,0.968000\n");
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
  // Told again when the files are up to date: their outputs are still what they tell of.
  std::string again;
  ASSERT_EQ(Cli("stamp -q --mkv " + ShellQuote(dir.File("timecode.mov")) + " " +
                    ShellQuote(dir.File("damaged.avi")),
                &out, &again),
            0);
  EXPECT_EQ(again, err);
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
