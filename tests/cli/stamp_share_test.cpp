// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli stamp for sharing: a clip per recording and the recording date in each
// video file, run as separate processes on real DV files and read back with ffmpeg,
// ffprobe and exiftool; the burned-in date compared with the ASS preview's drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "preview/ass_preview.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::CliPath;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::Shell;
using testing::ShellQuote;
using testing::TempDir;

// `arguments` of tembrix-cli, or with `program` false a whole command line.
int Cli(const std::string& arguments, std::string* out = nullptr, bool program = true) {
  TempDir capture;
  const int status =
      testing::RunCommand("{ " + (program ? CliPath() + " " : std::string()) + arguments + " >" +
                          ShellQuote(capture.File("out")) + " 2>&1; }");
  if (out) *out = ReadFileBytes(capture.File("out"));
  return status;
}

std::vector<std::string> Names(const fs::path& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Packet sizes and checksums of the streams `map` selects, without their timestamps.
std::string PacketChecksums(const std::string& file, const std::string& map) {
  return Shell("ffmpeg -nostdin -v error -i " + ShellQuote(file) + " -map " + map +
               " -c copy -f framemd5 - | grep -v '^#' | cut -d, -f5,6");
}

// One exiftool tag of a file, as exiftool prints it.
std::string ExifTag(const std::string& file, const std::string& tag) {
  std::string value = Shell("exiftool -s3 -a -" + tag + " " + ShellQuote(file));
  return value;
}

// ntsc.dv: one recording of 2 s (NTSC) from 2003-12-25 14:30:05.
// tape.avi: three recordings of 2 s (PAL, 48 kHz stereo) from 2003-12-25 14:30:05,
// 2003-12-25 16:00:00 and 2004-01-01 10:00:00; spring.avi: two of 2 s on either side of
// the change to summer time in central Europe (2004-03-27 12:00:00, 2004-03-28 12:00:00).
class ShareTape : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const auto make = [](const std::string& name, std::initializer_list<const char*> starts) {
      std::string concat;
      int n = 0;
      for (const char* start : starts) {
        const std::string part = name + std::to_string(++n) + ".dv";
        Shell("cd " + ShellQuote(dir_->Path().string()) +
              " && ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
              "testsrc=size=720x576:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=48000 "
              "-t 2 -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -metadata creation_time=" +
              start + " -f dv " + part);
        concat += ReadFileBytes(dir_->File(part));
      }
      testing::WriteFileBytes(dir_->File(name + ".dv"), concat);
      Shell("cd " + ShellQuote(dir_->Path().string()) +
            " && ffmpeg -nostdin -loglevel error -y -i " + name + ".dv -c copy " + name + ".avi");
    };
    make("tape", {"2003-12-25T14:30:05Z", "2003-12-25T16:00:00Z", "2004-01-01T10:00:00Z"});
    make("spring", {"2004-03-27T12:00:00Z", "2004-03-28T12:00:00Z"});
    Shell("cd " + ShellQuote(dir_->Path().string()) +
          " && ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=720x480:rate=30000/1001 "
          "-f lavfi -i sine=frequency=1000:sample_rate=48000 -t 2 -c:v dvvideo -pix_fmt yuv411p "
          "-c:a pcm_s16le -ac 2 -metadata creation_time=2003-12-25T14:30:05Z -f dv ntsc.dv");
    // Two stereo pairs at 32 kHz beside the dated video, the second silent or not.
    for (const auto& [name, second] :
         {std::pair{"silent", "anullsrc=r=32000:cl=stereo"},
          std::pair{"sound", "sine=frequency=300:sample_rate=32000"}}) {
      Shell("cd " + ShellQuote(dir_->Path().string()) +
            " && ffmpeg -nostdin -loglevel error -y -i tape.dv -f lavfi -t 6 -i "
            "sine=frequency=440:sample_rate=32000 -f lavfi -t 6 -i " +
            std::string(second) +
            " -map 0:v -map 1 -map 2 -c:v copy -c:a pcm_s16le -ac 2 -shortest " + name + ".avi");
    }
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string Fixture(const std::string& name) { return dir_->File(name); }
  static TempDir* dir_;
};
TempDir* ShareTape::dir_ = nullptr;

TEST_F(ShareTape, SplitMakesAClipPerRecordingWhosePacketsTogetherAreTheTapes) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  std::string out;
  ASSERT_EQ(
      Cli("stamp -q --split --time-zone +08:00 --format srt " + ShellQuote(dir.File("tape.avi")),
          &out),
      0)
      << out;
  const fs::path folder = dir.Path() / "tape";
  EXPECT_THAT(
      Names(folder, ".mkv"),
      ElementsAre("2003-12-25_14-30-05.mkv", "2003-12-25_16-00-00.mkv", "2004-01-01_10-00-00.mkv"));
  EXPECT_THAT(
      Names(folder, ".srt"),
      ElementsAre("2003-12-25_14-30-05.srt", "2003-12-25_16-00-00.srt", "2004-01-01_10-00-00.srt"));
  std::string video, audio;
  for (const std::string& clip : Names(folder, ".mkv")) {
    video += PacketChecksums((folder / clip).string(), "0:v");
    audio += PacketChecksums((folder / clip).string(), "0:a");
  }
  EXPECT_EQ(video, PacketChecksums(dir.File("tape.avi"), "0:v"));
  EXPECT_EQ(audio, PacketChecksums(dir.File("tape.avi"), "0:a"));

  // Each clip's times, date track and lists start at 0.
  const std::string second = (folder / "2003-12-25_16-00-00").string();
  EXPECT_EQ(ReadFileBytes(second + ".dvdt"),
            "00000001 03 12 25 16 00 00\r\n00000026 03 12 25 16 00 01\r\n00000050");
  EXPECT_THAT(ReadFileBytes(second + ".srt"),
              HasSubstr("1\r\n00:00:00,000 --> 00:00:01,000\r\n16:00:00\r\n"));
  EXPECT_EQ(Shell("ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 " +
                  ShellQuote(second + ".mkv") + " | head -1"),
            "0.000000\n");
  const std::string track = Shell("ffmpeg -nostdin -v error -i " + ShellQuote(second + ".mkv") +
                                  " -map 0:s -f srt - | head -3");
  EXPECT_THAT(track, ::testing::StartsWith("1\n00:00:00,000 --> 00:00:01,000\n"));
  EXPECT_THAT(track, HasSubstr("16:00:00"));
}

TEST_F(ShareTape, ClipNamesAreClaimedSoAnotherTapeOfTheSameNameGetsASuffix) {
  TempDir dir;
  fs::create_directories(dir.Path() / "first");
  fs::create_directories(dir.Path() / "second");
  fs::create_directories(dir.Path() / "out");
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "first/tape.avi");
  // Another tape with the same recordings (the same frames, other sound).
  fs::copy_file(Fixture("sound.avi"), dir.Path() / "second/tape.avi");
  const std::string common = "stamp -q --split --time-zone UTC -d " + ShellQuote(dir.File("out"));
  ASSERT_EQ(Cli(common + " " + ShellQuote(dir.File("first/tape.avi"))), 0);
  ASSERT_EQ(Cli(common + " " + ShellQuote(dir.File("second/tape.avi"))), 0);
  // The first tape again, forced: its own names, not new ones.
  ASSERT_EQ(Cli(common + " --force " + ShellQuote(dir.File("first/tape.avi"))), 0);
  EXPECT_THAT(Names(dir.Path() / "out/tape", ".mkv"),
              ElementsAre("2003-12-25_14-30-05.mkv", "2003-12-25_14-30-05_2.mkv",
                          "2003-12-25_16-00-00.mkv", "2003-12-25_16-00-00_2.mkv",
                          "2004-01-01_10-00-00.mkv", "2004-01-01_10-00-00_2.mkv"));
}

TEST_F(ShareTape, SplitPassesOverATapeWhoseClipsAreUpToDateAndRedoesAMissingOne) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  const std::string command = "stamp --split --time-zone UTC " + ShellQuote(dir.File("tape.avi"));
  ASSERT_EQ(Cli(command), 0);
  std::string out;
  ASSERT_EQ(Cli(command, &out), 0);
  EXPECT_THAT(out, HasSubstr("up to date: "));
  fs::remove(dir.Path() / "tape/2003-12-25_16-00-00.mkv");
  ASSERT_EQ(Cli(command, &out), 0);
  EXPECT_THAT(out, ::testing::Not(HasSubstr("up to date")));
  EXPECT_TRUE(fs::exists(dir.Path() / "tape/2003-12-25_16-00-00.mkv"));
}

// A tape's clips are its own wherever its folder goes: a run after the move is up to
// date, and one that redoes the tape (forced, or with another setting) writes them under
// their names again rather than a second set beside them; the claims of an older
// version, which named the tape's path alone, are known by the tape's record.
TEST_F(ShareTape, AMovedTapeKeepsItsClips) {
  struct Case {
    const char* name;
    bool outputs_elsewhere;  // -d: the outputs stay where they are
    bool older_claims;
  };
  const Case cases[] = {
      {"outputs beside the tape", false, false},
      {"outputs in another folder", true, false},
      {"claims of an older version", false, true},
      {"claims of an older version, outputs elsewhere", true, true},
  };
  const std::vector<std::string> clips = {"2003-12-25_14-30-05.mkv", "2003-12-25_16-00-00.mkv",
                                          "2004-01-01_10-00-00.mkv"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir.Path() / "before");
    fs::create_directories(dir.Path() / "out");
    fs::copy_file(Fixture("tape.avi"), dir.Path() / "before/tape.avi");
    const auto run = [&](const std::string& folder, const std::string& options,
                         std::string* out = nullptr) {
      return Cli("stamp --split --time-zone UTC " + options +
                     (c.outputs_elsewhere ? " -d " + ShellQuote(dir.File("out")) : "") + " " +
                     ShellQuote(dir.File(folder + "/tape.avi")),
                 out);
    };
    ASSERT_EQ(run("before", "--format srt"), 0);
    const fs::path clip_folder = dir.Path() / (c.outputs_elsewhere ? "out/tape" : "before/tape");
    if (c.older_claims) {
      for (const auto& entry : fs::directory_iterator(clip_folder)) {
        if (entry.path().extension() == ".tembrix")
          testing::WriteFileBytes(entry.path(), "clip-of=" + dir.File("before/tape.avi") + "\n");
      }
    }
    fs::rename(dir.Path() / "before", dir.Path() / "after");
    const fs::path moved = c.outputs_elsewhere ? clip_folder : dir.Path() / "after/tape";
    std::string out;
    ASSERT_EQ(run("after", "--format srt", &out), 0) << out;
    EXPECT_THAT(out, HasSubstr("up to date: "));
    ASSERT_EQ(run("after", "--format srt --format webvtt", &out), 0) << out;
    EXPECT_THAT(out, ::testing::Not(HasSubstr("up to date")));
    EXPECT_EQ(Names(moved, ".mkv"), clips);
    EXPECT_EQ(Names(moved, ".vtt").size(), clips.size());
    ASSERT_EQ(run("after", "--format srt --format webvtt --force", &out), 0) << out;
    EXPECT_EQ(Names(moved, ".mkv"), clips);
    EXPECT_EQ(ReadFileBytes(moved / "2003-12-25_16-00-00.tembrix"),
              "clip-of=" + dir.File("after/tape.avi") +
                  "\ntape=" + std::to_string(fs::file_size(dir.File("after/tape.avi"))) + " " +
                  Shell("head -c 1048576 " + ShellQuote(dir.File("after/tape.avi")) +
                        " | sha256sum | cut -c1-64 | tr -d '\\n'") +
                  "\n");
  }
}

// Each clip's script has its pictures in a folder of its own beside it, which it names;
// the tape is up to date only while every clip's pictures are those its run drew.
TEST_F(ShareTape, EachClipsPicturesHaveAFolderOfTheirOwnThatUpToDateChecks) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  const std::string command =
      "stamp --split --format scenarist --time-zone UTC " + ShellQuote(dir.File("tape.avi"));
  ASSERT_EQ(Cli(command), 0);
  const std::string clip = dir.File("tape/2003-12-25_16-00-00.sst");
  const std::string picture = clip + ".pictures/031225160000.1.bmp";
  EXPECT_THAT(ReadFileBytes(clip), HasSubstr("\r\nDirectory " + clip + ".pictures\r\n"));
  ASSERT_TRUE(fs::exists(picture));
  EXPECT_TRUE(fs::exists(dir.File("tape/2003-12-25_14-30-05.sst.pictures/031225143005.1.bmp")));
  const std::string drawn = ReadFileBytes(picture);
  std::string out;
  ASSERT_EQ(Cli(command, &out), 0);
  EXPECT_THAT(out, HasSubstr("up to date: "));
  testing::WriteFileBytes(picture, "BM");
  ASSERT_EQ(Cli(command, &out), 0);
  EXPECT_THAT(out, ::testing::Not(HasSubstr("up to date")));
  EXPECT_TRUE(ReadFileBytes(picture) == drawn);
}

// The recording date as galleries read it: the Matroska DateUTC, the DATE_RECORDED tag
// with the zone's offset on that date, and the file's modification time.
TEST_F(ShareTape, RecordingDateInTheMetadataFollowsTheTimeZone) {
  struct Case {
    const char* tape;
    const char* zone;
    const char* clip;
    const char* utc;       // exiftool's first DateTimeOriginal (DateUTC)
    const char* recorded;  // its second (DATE_RECORDED)
    int64_t mtime;
  };
  const Case cases[] = {
      {"tape", "+08:00", "2003-12-25_14-30-05", "2003:12:25 06:30:05Z", "2003:12:25T14:30:05+08:00",
       1072333805},
      {"tape", "Asia/Shanghai", "2004-01-01_10-00-00", "2004:01:01 02:00:00Z",
       "2004:01:01T10:00:00+08:00", 1072922400},
      {"spring", "Europe/Berlin", "2004-03-27_12-00-00", "2004:03:27 11:00:00Z",
       "2004:03:27T12:00:00+01:00", 1080385200},
      {"spring", "Europe/Berlin", "2004-03-28_12-00-00", "2004:03:28 10:00:00Z",
       "2004:03:28T12:00:00+02:00", 1080468000},
      {"spring", "-05:30", "2004-03-28_12-00-00", "2004:03:28 17:30:00Z",
       "2004:03:28T12:00:00-05:30", 1080495000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.clip);
    TempDir dir;
    const std::string input = std::string(c.tape) + ".avi";
    fs::copy_file(Fixture(input), dir.Path() / input);
    ASSERT_EQ(Cli("stamp -q --split --time-zone " + std::string(c.zone) + " " +
                  ShellQuote(dir.File(input))),
              0);
    const std::string clip = (dir.Path() / c.tape / (std::string(c.clip) + ".mkv")).string();
    EXPECT_EQ(ExifTag(clip, "DateTimeOriginal"), std::string(c.utc) + "\n" + c.recorded + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(clip.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, c.mtime);
  }
}

TEST_F(ShareTape, WholeTapeMatroskaCarriesTheFirstRecordingsDate) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  ASSERT_EQ(Cli("stamp -q --mkv --time-zone Asia/Shanghai --clock-offset +1h " +
                ShellQuote(dir.File("tape.avi"))),
            0);
  EXPECT_EQ(ExifTag(dir.File("tape.mkv"), "DateTimeOriginal"),
            "2003:12:25 07:30:05Z\n2003:12:25T15:30:05+08:00\n");
}

// The top-level boxes of an MP4 file, in order.
std::vector<std::string> TopLevelBoxes(const std::string& file) {
  const std::string bytes = ReadFileBytes(file);
  std::vector<std::string> boxes;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<uint8_t>(bytes[at + size_t(i)]);
    boxes.push_back(bytes.substr(at + 4, 4));
    if (size == 1 && at + 16 <= bytes.size()) {
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | static_cast<uint8_t>(bytes[at + size_t(i)]);
    }
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

TEST_F(ShareTape, Mp4HoldsH264AacADateTrackChaptersAndItsIndexFirst) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  std::string out;
  ASSERT_EQ(Cli("stamp -q --mp4 --encoder-preset ultrafast --crf 30 --mkv-language chi "
                "--time-zone +08:00 " +
                    ShellQuote(dir.File("tape.avi")),
                &out),
            0)
      << out;
  const std::string mp4 = dir.File("tape.mp4");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name,display_aspect_ratio:"
                  "stream_tags=language -of csv=p=0 " +
                  ShellQuote(mp4)),
            "h264,4:3,und\naac,und\nmov_text,chi\nbin_data,eng\n");
  // The date track's events at the times of their frames, as ffprobe reads them (the
  // muxer ends each with an empty sample of no duration).
  EXPECT_EQ(
      Shell("ffprobe -v error -select_streams s:0 -show_entries packet=pts_time,duration_time "
            "-of csv=p=0 " +
            ShellQuote(mp4) + " | grep -v N/A | head -3"),
      "0.000000,1.000000\n1.000000,1.000000\n2.000000,1.000000\n");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title "
                  "-of csv=p=0 " +
                  ShellQuote(mp4)),
            "0.000000,2.000000,2003-12-25 14:30:05\n2.000000,4.000000,2003-12-25 16:00:00\n"
            "4.000000,6.000000,2004-01-01 10:00:00\n");
  const std::vector<std::string> boxes = TopLevelBoxes(mp4);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  EXPECT_LT(moov, mdat);
  EXPECT_EQ(ExifTag(mp4, "CreationDate"), "2003:12:25 14:30:05+08:00\n");
  EXPECT_EQ(ExifTag(mp4, "CreateDate"), "2003:12:25 06:30:05\n");
  EXPECT_THAT(ReadFileBytes(dir.File("tape.vtt")), ::testing::StartsWith("WEBVTT"));
  EXPECT_THAT(ReadFileBytes(dir.File("tape.vtt")), HasSubstr("00:00:02.000 --> 00:00:03.000"));
  // The picture moves as the source does: six seconds of frames, deinterlaced.
  EXPECT_EQ(Shell("ffprobe -v error -count_frames -select_streams v -show_entries "
                  "stream=nb_read_frames,field_order -of csv=p=0 " +
                  ShellQuote(mp4)),
            "progressive,150\n");
}

TEST_F(ShareTape, Mp4KeepsASecondStereoPairOnlyWhenItHasSound) {
  for (const auto& [name, tracks] : {std::pair{"silent", 1}, std::pair{"sound", 2}}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string input = std::string(name) + ".avi";
    fs::copy_file(Fixture(input), dir.Path() / input);
    std::string out;
    ASSERT_EQ(
        Cli("stamp --mp4 --encoder-preset ultrafast --time-zone UTC " + ShellQuote(dir.File(input)),
            &out),
        0)
        << out;
    const std::string mp4 = dir.File(std::string(name) + ".mp4");
    EXPECT_EQ(Shell("ffprobe -v error -select_streams a -show_entries stream=codec_name,"
                    "sample_rate,channels -of csv=p=0 " +
                    ShellQuote(mp4) + " | wc -l"),
              std::to_string(tracks) + "\n");
    if (tracks == 1) {
      EXPECT_THAT(out, HasSubstr("the second stereo pair is silent and left out"));
    } else {
      EXPECT_THAT(out, ::testing::Not(HasSubstr("silent")));
    }
  }
}

// The date track is a choice in the player's subtitle menu, shown from the start only
// with --mkv-subtitles-default: ffprobe reads the track header's flag as the default
// disposition, as FFmpeg-based players (mpv, ffplay) take it.
TEST_F(ShareTape, Mp4DateTrackIsShownOnlyWhenChosenUnlessDefault) {
  for (const auto& [option, dispositions] :
       {std::pair{"", "h264,1\naac,1\nmov_text,0\nbin_data,0\n"},
        std::pair{"--mkv-subtitles-default ", "h264,1\naac,1\nmov_text,1\nbin_data,0\n"}}) {
    TempDir dir;
    fs::copy_file(Fixture("ntsc.dv"), dir.Path() / "ntsc.dv");
    ASSERT_EQ(Cli(std::string("stamp -q --mp4 --encoder-preset ultrafast --time-zone +08:00 ") +
                  option + ShellQuote(dir.File("ntsc.dv"))),
              0);
    const std::string mp4 = dir.File("ntsc.mp4");
    EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name:stream_disposition=default "
                    "-of csv=p=0 " +
                    ShellQuote(mp4)),
              dispositions)
        << option;
    EXPECT_THAT(Shell("ffmpeg -nostdin -v error -i " + ShellQuote(mp4) + " -map 0:s -f webvtt -"),
                HasSubstr("00:00.000 --> 00:01.001\n14:30:05"))
        << option;
  }
}

// A corrected camera clock names the chapters as it names the clips and dates the
// subtitles: a player's chapter list shows the day the date track shows.
TEST_F(ShareTape, ChaptersCarryTheCorrectedClock) {
  TempDir dir;
  fs::copy_file(Fixture("ntsc.dv"), dir.Path() / "ntsc.dv");
  const std::string options =
      "stamp -q --mp4 --mkv --encoder-preset ultrafast --clock-offset -1d2h --time-zone +08:00 ";
  ASSERT_EQ(Cli(options + ShellQuote(dir.File("ntsc.dv"))), 0);
  ASSERT_EQ(Cli(options + "--split " + ShellQuote(dir.File("ntsc.dv"))), 0);
  for (const std::string file :
       {"ntsc.mkv", "ntsc.mp4", "ntsc/2003-12-24_12-30-05.mkv", "ntsc/2003-12-24_12-30-05.mp4"}) {
    EXPECT_EQ(Shell("ffprobe -v error -show_entries chapter_tags=title -of csv=p=0 " +
                    ShellQuote(dir.File(file))),
              "2003-12-24 12:30:05\n")
        << file;
  }
}

TEST_F(ShareTape, SplitWithMp4MakesAnMp4ClipPerRecording) {
  TempDir dir;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  ASSERT_EQ(Cli("stamp -q --split --mp4 --encoder-preset ultrafast --time-zone Europe/Berlin " +
                ShellQuote(dir.File("tape.avi"))),
            0);
  const fs::path folder = dir.Path() / "tape";
  EXPECT_THAT(
      Names(folder, ".mp4"),
      ElementsAre("2003-12-25_14-30-05.mp4", "2003-12-25_16-00-00.mp4", "2004-01-01_10-00-00.mp4"));
  EXPECT_THAT(Names(folder, ".mkv"), ::testing::IsEmpty());
  EXPECT_THAT(Names(folder, ".vtt"), ::testing::SizeIs(3));
  const std::string clip = (folder / "2004-01-01_10-00-00.mp4").string();
  EXPECT_EQ(Shell("ffprobe -v error -count_frames -select_streams v -show_entries "
                  "stream=nb_read_frames -of csv=p=0 " +
                  ShellQuote(clip)),
            "50\n");
  EXPECT_EQ(ExifTag(clip, "CreationDate"), "2004:01:01 10:00:00+01:00\n");
}

// A decoded frame of a video at its stored size, rgb24.
struct Picture {
  int width = 0;
  int height = 0;
  std::string rgb;
};

Picture FrameAt(const std::string& video, double seconds, int width, int height) {
  TempDir dir;
  char at[32];
  std::snprintf(at, sizeof at, "%.3f", seconds);
  Shell("ffmpeg -nostdin -v error -i " + ShellQuote(video) + " -ss " + at +
        " -frames:v 1 -f rawvideo -pix_fmt rgb24 " + ShellQuote(dir.File("frame.rgb")));
  Picture picture{width, height, ReadFileBytes(dir.File("frame.rgb"))};
  EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(width) * height * 3) << video;
  picture.rgb.resize(static_cast<size_t>(width) * height * 3);
  return picture;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool Empty() const { return right <= left || bottom <= top; }
};

// The pixels where `a` and `b` differ at all.
Box DifferenceBox(const Picture& a, const Picture& b) {
  Box box{a.width, a.height, 0, 0};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      if (a.rgb.compare(i, 3, b.rgb, i, 3) == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// The mean absolute difference of two pictures' brightness (BT.601 luma) over a box:
// the MP4 halves the colour's resolution (4:2:0), which blurs the colour at the text's
// edge over coloured video in any encoder, so the colours are not compared.
double MeanDifference(const Picture& a, const Picture& b, const Box& box) {
  const auto luma = [](const std::string& rgb, size_t i) {
    return 0.299 * static_cast<uint8_t>(rgb[i]) + 0.587 * static_cast<uint8_t>(rgb[i + 1]) +
           0.114 * static_cast<uint8_t>(rgb[i + 2]);
  };
  double sum = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      sum += std::abs(luma(a.rgb, i) - luma(b.rgb, i));
    }
  }
  return sum / ((box.right - box.left) * (box.bottom - box.top));
}

// The date burned into the MP4's picture is the date the ASS preview draws: the frame
// of the MP4 made without --burn-in, with the .ass file of the same run drawn on it by
// DrawAssScript, against the frame of the MP4 made with it (x264's and 4:2:0's loss
// allowed for). The MP4 without it has nothing in that box.
TEST_F(ShareTape, BurnInDrawsTheDateAsTheAssPreviewDoesAtTheStoredSize) {
  struct Case {
    const char* input;
    const char* options;
    const char* video;  // the MP4 and the .ass file beside it, without extension
    double seconds;
    int width, height;
  };
  const Case cases[] = {
      {"tape.avi", "", "tape", 3.52, 720, 576},
      {"ntsc.dv", "", "ntsc", 1.25, 720, 480},
      // A clip counts its time from its own first frame.
      {"tape.avi", "--split", "tape/2003-12-25_16-00-00", 0.52, 720, 576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.options);
    TempDir plain, burned, scratch;
    for (const TempDir* dir : {&plain, &burned}) {
      fs::copy_file(Fixture(c.input), dir->Path() / c.input);
      std::string out;
      ASSERT_EQ(Cli("TMPDIR=" + ShellQuote(scratch.Path().string()) + " " + CliPath() +
                        " stamp -q --mp4 --crf 18 --encoder-preset ultrafast --format ass "
                        "--time-zone UTC " +
                        c.options + (dir == &burned ? " --burn-in " : " ") +
                        ShellQuote(dir->File(c.input)),
                    &out, false),
                0)
          << out;
    }
    // The scratch script is gone, and the burned MP4 has no track for it.
    EXPECT_TRUE(fs::is_empty(scratch.Path()));
    EXPECT_FALSE(fs::exists(burned.File(std::string(c.video) + ".vtt")));
    EXPECT_EQ(Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                    ShellQuote(burned.File(std::string(c.video) + ".mp4"))),
              "h264\naac\nbin_data\n");

    const Picture without =
        FrameAt(plain.File(std::string(c.video) + ".mp4"), c.seconds, c.width, c.height);
    const Picture with =
        FrameAt(burned.File(std::string(c.video) + ".mp4"), c.seconds, c.width, c.height);
    QImage drawn(reinterpret_cast<const uchar*>(without.rgb.data()), c.width, c.height, c.width * 3,
                 QImage::Format_RGB888);
    drawn = drawn.copy();
    DrawAssScript(drawn, ReadFileBytes(burned.File(std::string(c.video) + ".ass")),
                  static_cast<int64_t>(c.seconds * 1000));
    Picture preview{c.width, c.height, std::string(static_cast<size_t>(c.width) * c.height * 3, 0)};
    for (int y = 0; y < c.height; ++y) {
      std::copy_n(reinterpret_cast<const char*>(drawn.constScanLine(y)), c.width * 3,
                  preview.rgb.begin() + static_cast<std::ptrdiff_t>(y) * c.width * 3);
    }
    const Box text = DifferenceBox(without, preview);
    ASSERT_FALSE(text.Empty());
    EXPECT_GT((text.right - text.left) * (text.bottom - text.top), 2000);
    EXPECT_LT(MeanDifference(with, preview, text), 4.0);      // measured 2.0-2.2 at CRF 18
    EXPECT_GT(MeanDifference(without, preview, text), 30.0);  // measured 39-40
    // Elsewhere the two pictures are the same video.
    EXPECT_LT(MeanDifference(with, without, {0, 0, c.width, text.top}), 2.0);
  }
}

// A burn-in run killed while it encodes leaves no script in the temporary folder; the
// next run removes the scripts that killed runs left (here, one of a process of an
// earlier boot of this machine) and those of older versions more than a day old, and
// leaves a younger one, whose run may still be going.
TEST_F(ShareTape, BurnInLeavesNoScriptBehindWhenKilled) {
  TempDir dir, scratch;
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "tape.avi");
  const std::string command = "TMPDIR=" + ShellQuote(scratch.Path().string()) + " " + CliPath() +
                              " stamp -q --mp4 --burn-in --encoder-preset ultrafast "
                              "--time-zone UTC " +
                              ShellQuote(dir.File("tape.avi"));
  // Killed once the MP4's scratch file holds its header: the video filters are made.
  const std::string killed =
      Shell("cd " + ShellQuote(dir.Path().string()) + " && { " + command +
            " >/dev/null 2>&1 & pid=$!; for i in $(seq 3000); do"
            " if find . -name 'tape.mp4.part-*' -size +0c | grep -q .; then break; fi; sleep 0.01;"
            " done; kill -9 $pid; wait $pid; echo $?; }");
  ASSERT_THAT(killed, ::testing::EndsWith("137\n"));  // after the shell's "Killed"
  EXPECT_TRUE(fs::is_empty(scratch.Path()));

  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string boot = ReadFileBytes("/proc/sys/kernel/random/boot_id").substr(0, 8);
  const std::string stale = std::string("tembrix-burn-in.ass.part-") + host + "-" +
                            (boot == "00000000" ? "11111111" : "00000000") + "-1-0";
  for (const char* name : {"tembrix-burn-in-abcdef.ass", "tembrix-burn-in-ghijkl.ass"})
    testing::WriteFileBytes(scratch.Path() / name, "[Script Info]\n");
  testing::WriteFileBytes(scratch.Path() / stale, "[Script Info]\n");
  fs::last_write_time(scratch.Path() / "tembrix-burn-in-abcdef.ass",
                      fs::file_time_type::clock::now() - std::chrono::hours(25));
  std::string out;
  ASSERT_EQ(Cli(command, &out, false), 0) << out;
  EXPECT_THAT(out, HasSubstr("removed the stale scratch file "));
  EXPECT_THAT(Names(scratch.Path(), ".ass"), ElementsAre("tembrix-burn-in-ghijkl.ass"));
  EXPECT_FALSE(fs::exists(scratch.Path() / stale));
}

// DV frames without any recording date (FFmpeg's DV encoder writes none; its DV muxer
// would), in a MOV whose header has a creation time and in an AVI, both with an old
// modification time: the tape is warned of, every output is made, and no video file
// carries a date, neither the MOV's nor the file's.
TEST_F(ShareTape, ATapeWithoutDatesIsWarnedOfAndItsVideoFilesCarryNoDate) {
  TempDir dir;
  const std::string ffmpeg = "cd " + ShellQuote(dir.Path().string()) +
                             " && ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                             "testsrc=size=720x576:rate=25 -f lavfi -i "
                             "sine=frequency=1000:sample_rate=48000 -t 1 -c:v dvvideo -pix_fmt "
                             "yuv420p -c:a pcm_s16le -ac 2 ";
  Shell(ffmpeg + "-metadata creation_time=2011-05-06T07:08:09Z undated.mov");
  Shell(ffmpeg + "undated.avi");
  Shell("touch -d 2011-05-06T07:08:09Z " + ShellQuote(dir.File("undated.mov")) + " " +
        ShellQuote(dir.File("undated.avi")));
  const auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  for (const char* name : {"undated.mov", "undated.avi"}) {
    SCOPED_TRACE(name);
    const std::string input = dir.File(name);
    const std::string base = input.substr(0, input.size() - 4);
    const std::string warning =
        "tembrix-cli: warning: " + input + ": no recording date found in any frame\n";
    const std::string stamp =
        "stamp --format srt --format webvtt --mp4 --mkv --encoder-preset "
        "ultrafast --time-zone +08:00 " +
        ShellQuote(input);
    std::string out;
    ASSERT_EQ(Cli(stamp, &out), 0) << out;
    EXPECT_THAT(out, HasSubstr(warning));
    EXPECT_THAT(out, HasSubstr(base + ".mp4 " + base + ".mkv\n"));  // done, every output made
    for (const std::string& video : {base + ".mkv", base + ".mp4"}) {
      SCOPED_TRACE(video);
      const std::string tags =
          Shell("ffprobe -v error -show_entries format_tags:stream_tags -of compact " +
                ShellQuote(video));
      EXPECT_THAT(tags, ::testing::Not(::testing::ContainsRegex("creation_time|DATE_RECORDED")))
          << tags;
      EXPECT_EQ(Shell("exiftool -q -q -s3 -a -DateTimeOriginal -CreationDate -DateUTC " +
                      ShellQuote(video)),
                "");
      EXPECT_GE(fs::last_write_time(video), started);
    }
    // MP4's header times stay 0, its "unknown", in the movie and in every track.
    const std::string header_times = Shell(
        "exiftool -s3 -a -CreateDate -ModifyDate "
        "-TrackCreateDate -TrackModifyDate -MediaCreateDate "
        "-MediaModifyDate " +
        ShellQuote(base + ".mp4") + " | sort -u");
    EXPECT_EQ(header_times, "0000:00:00 00:00:00\n");
    // Passed over as up to date the next time, and warned of again.
    ASSERT_EQ(Cli(stamp, &out), 0) << out;
    EXPECT_THAT(out, HasSubstr("up to date: "));
    EXPECT_THAT(out, HasSubstr(warning));
  }
}

TEST(StampBurnIn, NeedsAnMp4) {
  std::string out;
  EXPECT_EQ(Cli("stamp --burn-in nothing.avi", &out), 1);
  EXPECT_THAT(out, HasSubstr("--burn-in draws the date into the MP4's picture: it needs --mp4"));
}

// Three shards as concurrent processes over one folder, as the tasks of a job array
// run: every file is done by exactly one of them, and a task run again finds its files
// up to date.
TEST_F(ShareTape, ShardsRunTogetherDoEveryFileExactlyOnce) {
  TempDir dir;
  const fs::path folder = dir.Path() / "tapes";
  fs::create_directory(folder);
  std::vector<std::string> files;
  const char* parts[] = {"tape1.dv", "tape2.dv", "tape3.dv", "spring1.dv", "spring2.dv"};
  for (int i = 0; i < 10; ++i) {
    const std::string name = "tape" + std::to_string(i) + ".dv";
    fs::copy_file(Fixture(parts[i % 5]), folder / name);
    files.push_back(name);
  }
  std::string script = "cd " + ShellQuote(dir.Path().string()) + " || exit 1; ";
  for (int k = 1; k <= 3; ++k) {
    script += CliPath() + " stamp --shard " + std::to_string(k) + "/3 --time-zone UTC tapes >out" +
              std::to_string(k) + " 2>&1 & ";
  }
  script += "wait";
  Shell(script);
  std::map<std::string, int> done;  // file name, how many shards did it
  size_t left_to_others = 0;
  for (int k = 1; k <= 3; ++k) {
    const std::string out = ReadFileBytes(dir.File("out" + std::to_string(k)));
    for (const std::string& file : files) {
      if (out.find("tapes/" + file + " ") != std::string::npos) ++done[file];
    }
    unsigned left = 0;
    if (const size_t at = out.find(" left to the other shards"); at != std::string::npos) {
      std::sscanf(out.c_str() + out.rfind('\n', at) + 1, "%u", &left);
    }
    left_to_others += left;
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(done[file], 1);
    EXPECT_TRUE(fs::exists(folder / (file.substr(0, file.size() - 3) + ".dvdt")));
  }
  EXPECT_EQ(left_to_others, 2 * files.size());

  std::string again;
  ASSERT_EQ(Cli("stamp --shard 2/3 --time-zone UTC " + ShellQuote(folder.string()), &again), 0);
  size_t rows = 0;
  for (size_t at = again.find(".dv "); at != std::string::npos; at = again.find(".dv ", at + 1)) {
    const size_t end = again.find('\n', at);
    EXPECT_THAT(again.substr(at, end - at), HasSubstr("up to date: "));  // nothing made anew
    ++rows;
  }
  EXPECT_GT(rows, 0u);
}

TEST(StampShard, NeedsATimeZone) {
  std::string out;
  EXPECT_EQ(Cli("stamp --shard 1/2 --split nothing.avi", &out), 1);
  EXPECT_THAT(out, HasSubstr("needs the time zone the tapes were filmed in (--time-zone)"));
}

// Where no zone is known (--time-zone unknown, the window's choice when the system names
// none), the video files carry the recorded local time without an offset, and no instant
// that the zone would have decided: no creation time, no file time of the recording.
TEST_F(ShareTape, AnUnknownZoneGivesTheLocalDateWithoutAnOffsetOrAnInstant) {
  TempDir dir;
  fs::copy_file(Fixture("ntsc.dv"), dir.Path() / "ntsc.dv");
  const auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  std::string out;
  ASSERT_EQ(Cli("stamp -q --mkv --mp4 --encoder-preset ultrafast --time-zone unknown " +
                    ShellQuote(dir.File("ntsc.dv")),
                &out),
            0)
      << out;
  EXPECT_EQ(Shell("ffprobe -v error -show_entries format_tags=DATE_RECORDED,creation_time -of "
                  "compact=p=0 " +
                  ShellQuote(dir.File("ntsc.mkv"))),
            "tag:DATE_RECORDED=2003-12-25T14:30:05\n");
  EXPECT_EQ(Shell("ffprobe -v error -show_entries "
                  "format_tags=com.apple.quicktime.creationdate,creation_time -of compact=p=0 " +
                  ShellQuote(dir.File("ntsc.mp4"))),
            "tag:com.apple.quicktime.creationdate=2003-12-25T14:30:05\n");
  for (const char* video : {"ntsc.mkv", "ntsc.mp4"})
    EXPECT_GE(fs::last_write_time(dir.Path() / video), started) << video;
}

// --subfolders beside the inputs: a tape of a subfolder gets its clips beside it, and a
// second run takes neither the clips' folder nor the pictures' for a subfolder of tapes.
TEST_F(ShareTape, SubfoldersLeaveTheClipsAndPicturesFoldersOfTheirTapesAlone) {
  TempDir dir;
  fs::create_directories(dir.Path() / "top" / "sub");
  fs::copy_file(Fixture("tape.avi"), dir.Path() / "top" / "sub" / "tape.avi");
  const std::string stamp =
      "stamp --subfolders --split --format srt --format scenarist " + ShellQuote(dir.File("top"));
  std::string out;
  ASSERT_EQ(Cli(stamp, &out), 0) << out;
  EXPECT_THAT(
      Names(dir.Path() / "top" / "sub" / "tape", ".mkv"),
      ElementsAre("2003-12-25_14-30-05.mkv", "2003-12-25_16-00-00.mkv", "2004-01-01_10-00-00.mkv"));
  ASSERT_EQ(Cli(stamp, &out), 0) << out;
  // One row, the tape's: up to date.
  EXPECT_THAT(out, HasSubstr("up to date: "));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("2003-12-25_14-30-05.mkv  ")));
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

TEST(StampTimeZone, ABadZoneIsRefusedNamingIt) {
  std::string out;
  EXPECT_EQ(Cli("stamp --time-zone Mars/Olympus_Mons nothing.avi", &out), 1);
  EXPECT_THAT(out, HasSubstr("'Mars/Olympus_Mons' is not a time zone"));
}

}  // namespace
}  // namespace tembrix
