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
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=720x576:rate=25 -t 4 "
                       "-target pal-dvd -an " +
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
    // ... to the end of its last: the subpicture's stop time counts in steps of
    // 1024 / 90000 s, and spumux ends it 1 ms before the next one starts.
    const int shown_ms = (subtitles[i].last_frame - subtitles[i].first_frame + 1) * 40;
    int end_ms = 0, rects = 0;
    ASSERT_EQ(std::sscanf(frames[i].c_str(), "%d,%d", &end_ms, &rects), 2) << frames[i];
    EXPECT_NEAR(end_ms, shown_ms, 12) << i;
    EXPECT_EQ(rects, 1) << i;
  }
}

}  // namespace
}  // namespace tembrix
