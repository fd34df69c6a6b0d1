// SPDX-License-Identifier: GPL-3.0-or-later
// The spumux output as dvdauthor's users take it: tembrix-cli writes the XML file and
// its pictures, the real spumux muxes them into an MPEG-2 program stream made by
// ffmpeg, and ffprobe finds every subpicture at its time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::CliPath;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// The lines of a command's output that are not empty.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string Probe(const std::string& arguments, const std::string& file) {
  std::string output;
  EXPECT_EQ(RunCommand("ffprobe -v error " + arguments + " " + ShellQuote(file) + " 2>/dev/null",
                       &output),
            0)
      << output;
  return output;
}

TEST(SpumuxWithDvdauthor, SpumuxMuxesEverySubpictureAtItsTime) {
  TempDir dir;
  // Five subtitles of 25, 12, 13, 39 and 11 frames; the list ends at frame 100 (4 s).
  struct Subtitle {
    int first_frame, last_frame;
  } const subtitles[] = {{1, 25}, {26, 37}, {38, 50}, {51, 89}, {90, 100}};
  WriteFileBytes(dir.File("tape.dvdt"),
                 "00000001 03 06 15 10 15 58\r\n"
                 "00000026 03 06 15 10 15 59\r\n"
                 "00000038 03 06 15 10 16 00\r\n"
                 "00000051 03 06 15 10 16 01\r\n"
                 "00000090 03 06 15 10 16 02\r\n"
                 "00000100");
  std::filesystem::create_directory(dir.Path() / "pics");
  std::string output;
  // The README's recipe: a DVD MPEG with its sound, as ffmpeg -target pal-dvd makes it.
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=720x576:rate=25 "
                       "-f lavfi -i sine=frequency=440:sample_rate=48000 -t 4 -target pal-dvd " +
                           ShellQuote(dir.File("video.mpg")),
                       &output),
            0)
      << output;
  // A pictures folder relative to the command's folder; spumux runs elsewhere.
  ASSERT_EQ(RunCommand("cd " + ShellQuote(dir.Path().string()) + " && " + ShellQuote(CliPath()) +
                           " subtitles tape.dvdt --format spumux --pictures pics",
                       &output),
            0)
      << output;
  EXPECT_THAT(output, HasSubstr("5 subtitles written to tape.xml"));
  ASSERT_EQ(
      RunCommand("cd / && spumux " + ShellQuote(dir.File("tape.xml")) + " < " +
                     ShellQuote(dir.File("video.mpg")) + " > " + ShellQuote(dir.File("muxed.mpg")),
                 &output),
      0)
      << output;
  EXPECT_THAT(output, HasSubstr("5 subtitles added, 0 subtitles skipped"));

  const std::string muxed = dir.File("muxed.mpg");
  EXPECT_EQ(Probe("-select_streams s -show_entries stream=codec_name -of csv=p=0", muxed),
            "dvd_subtitle\n");
  // spumux counts subpicture times from the first video frame.
  const long long video_start =
      std::stoll(Probe("-select_streams v -show_entries stream=start_pts -of csv=p=0", muxed));
  const std::vector<std::string> packets =
      Lines(Probe("-select_streams s -show_entries packet=pts -of csv=p=0", muxed));
  const std::vector<std::string> frames = Lines(
      Probe("-select_streams s -show_frames -show_entries subtitle=end_display_time,num_rects "
            "-of csv=p=0",
            muxed));
  ASSERT_EQ(packets.size(), std::size(subtitles)) << ::testing::PrintToString(packets);
  ASSERT_EQ(frames.size(), std::size(subtitles)) << ::testing::PrintToString(frames);
  for (size_t i = 0; i < std::size(subtitles); ++i) {
    // Shown from the start of its first frame (40 ms a frame, 90 kHz clock) ...
    EXPECT_EQ(std::stoll(packets[i]) - video_start, (subtitles[i].first_frame - 1) * 3600LL) << i;
    // ... into its last frame, never past the next one's start: the stop time counts in
    // steps of 1024 / 90000 s, and an end that spumux would round up is written a
    // hundredth earlier.
    const int shown_ms = (subtitles[i].last_frame - subtitles[i].first_frame + 1) * 40;
    int end_ms = 0, rects = 0;
    ASSERT_EQ(std::sscanf(frames[i].c_str(), "%d,%d", &end_ms, &rects), 2) << frames[i];
    EXPECT_LE(end_ms, shown_ms) << i;
    EXPECT_GE(end_ms, shown_ms - 16) << i;
    EXPECT_EQ(rects, 1) << i;
  }

  // dvdauthor takes the subpictures without a warning about their order, and the
  // chapter times of `recordings` as the title's chapters: two recordings, the second
  // starting at frame 51 (2 s), each a chapter.
  WriteFileBytes(dir.File("two.dvdt"),
                 "00000001 03 06 15 10 15 58\r\n"
                 "00000026 03 06 15 10 15 59\r\n"
                 "00000051 03 06 15 18 00 00\r\n"
                 "00000100");
  std::string chapters;
  ASSERT_EQ(RunCommand(ShellQuote(CliPath()) + " recordings " + ShellQuote(dir.File("two.dvdt")) +
                           " --format dvdauthor 2>/dev/null",
                       &chapters),
            0)
      << chapters;
  ASSERT_EQ(chapters, "0:00:00.000,0:00:02.000\n");
  chapters.pop_back();
  output.clear();
  ASSERT_EQ(RunCommand("VIDEO_FORMAT=PAL dvdauthor -o " + ShellQuote(dir.File("dvd")) + " -t -c " +
                           ShellQuote(chapters) + " " + ShellQuote(muxed) + " 2>&1",
                       &output),
            0)
      << output;
  EXPECT_THAT(output, Not(HasSubstr("moves backwards"))) << output;
  EXPECT_THAT(output, Not(HasSubstr("remultiplex"))) << output;
  // dvdauthor puts each chapter on the video unit that holds its time (every 15 frames
  // here) and lists it: one chapter a recording, the first at 0.
  std::vector<std::string> chapter_lines;
  for (const std::string& line : Lines(output)) {
    if (line.starts_with("CHAPTERS: ")) chapter_lines.push_back(line);
  }
  ASSERT_EQ(chapter_lines.size(), 2u) << output;
  EXPECT_EQ(chapter_lines[0], "CHAPTERS: VTS[1/1] 0.000");
  EXPECT_NE(chapter_lines[1], chapter_lines[0]);
  output.clear();
  EXPECT_EQ(RunCommand("VIDEO_FORMAT=PAL dvdauthor -o " + ShellQuote(dir.File("dvd")) + " -T 2>&1",
                       &output),
            0)
      << output;
}

}  // namespace
}  // namespace tembrix
