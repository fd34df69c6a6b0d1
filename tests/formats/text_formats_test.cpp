// SPDX-License-Identifier: GPL-3.0-or-later
// SRT, WebVTT and ASS: their bytes, and what FFmpeg reads back from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/subtitles/text_subtitles.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DataFile;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// Runs a job over the list bytes in `format` and returns the file made.
std::string Written(std::string_view list, std::string_view format,
                    const SubtitleJob& settings = {}) {
  TempDir dir;
  WriteFileBytes(dir.File("tape.dvdt"), list);
  SubtitleJob job = settings;
  job.list_file = dir.File("tape.dvdt");
  job.format_id = std::string(format);
  return ReadFileBytes(RunSubtitleJob(job).subtitle_file);
}

std::string WorkedList() { return ReadFileBytes(DataFile("worked_example.dvdt")); }

SubtitleJob Ntsc() {
  SubtitleJob job;
  SetTvType(job.scenarist, kTvNtsc);
  return job;
}

TEST(TextFormats, TakeTheirPlacesInTheTypeListAfterTheDvdFormats) {
  const auto formats = SubtitleFormats();
  ASSERT_GE(formats.size(), 5u);
  EXPECT_EQ(formats[0]->id, "microdvd");
  EXPECT_EQ(formats[1]->id, "scenarist");
  for (const char* id : {"srt", "webvtt", "ass"}) {
    const SubtitleFormatDescriptor* format = FindSubtitleFormat(id);
    ASSERT_NE(format, nullptr) << id;
    EXPECT_NE(std::find(formats.begin() + 2, formats.end(), format), formats.end()) << id;
  }
  EXPECT_EQ(FindSubtitleFormat("srt")->caption, "SubRip (*.srt)");
  EXPECT_EQ(FindSubtitleFormat("webvtt")->caption, "WebVTT (*.vtt)");
  EXPECT_EQ(FindSubtitleFormat("ass")->caption, "Advanced SubStation Alpha (*.ass)");
  EXPECT_EQ(FindSubtitleFormat("ass")->extension, ".ass");
  EXPECT_TRUE(FindSubtitleFormat("ass")->has_scenarist_page);  // font, colors, position
}

TEST(ClockText, FormatsEachUnit) {
  EXPECT_EQ(ClockText(3723456, 1000, 2, ','), "01:02:03,456");
  EXPECT_EQ(ClockText(372345, 100, 1, '.'), "1:02:03.45");
  EXPECT_EQ(ClockText(0, 1000, 2, '.'), "00:00:00.000");
  EXPECT_EQ(ClockText(360000000, 1000, 2, ','), "100:00:00,000");
  EXPECT_EQ(ClockText(-5, 100, 1, '.'), "0:00:00.00");
}

TEST(Srt, WorkedExampleInPalAndNtsc) {
  EXPECT_EQ(Written(WorkedList(), "srt"),
            "1\r\n00:00:00,000 --> 00:00:01,000\r\n10:15:58\r\n2003.06.15\r\n\r\n"
            "2\r\n00:00:01,000 --> 00:00:02,000\r\n10:15:59\r\n2003.06.15\r\n\r\n"
            "3\r\n00:00:02,000 --> 00:00:03,000\r\n10:16:00\r\n2003.06.15\r\n\r\n"
            "4\r\n00:00:03,000 --> 00:00:04,000\r\n10:16:01\r\n2003.06.15\r\n\r\n");
  // 25, 50, 75 and 100 frames of 1001/30000 s: 834.17, 1668.33, 2502.5, 3336.67 ms.
  EXPECT_EQ(Written(WorkedList(), "srt", Ntsc()),
            "1\r\n00:00:00,000 --> 00:00:00,834\r\n10:15:58\r\n2003.06.15\r\n\r\n"
            "2\r\n00:00:00,834 --> 00:00:01,668\r\n10:15:59\r\n2003.06.15\r\n\r\n"
            "3\r\n00:00:01,668 --> 00:00:02,502\r\n10:16:00\r\n2003.06.15\r\n\r\n"
            "4\r\n00:00:02,502 --> 00:00:03,336\r\n10:16:01\r\n2003.06.15\r\n\r\n");
}

TEST(WebVtt, WorkedExampleWithItsHeaderAndEscapedMarkup) {
  SubtitleJob job;
  job.stamp.unit_of_change = UnitOfChange::kMinutes;
  job.stamp.template_lines = {"<{HH}:{MM}> & co", "", "{Y}"};
  EXPECT_EQ(Written(WorkedList(), "webvtt", job),
            "WEBVTT\n\n"
            "1\n00:00:00.000 --> 00:00:02.000\n&lt;10:15&gt; &amp; co\n\u00A0\n2003\n\n"
            "2\n00:00:02.000 --> 00:00:04.000\n&lt;10:16&gt; &amp; co\n\u00A0\n2003\n\n");
}

TEST(Srt, AnEmptyOrBlankTemplateLineDoesNotEndTheCue) {
  SubtitleJob job;
  job.stamp.unit_of_change = UnitOfChange::kNoSelection;
  job.stamp.template_lines = {"{HH}", " "};
  EXPECT_EQ(Written(WorkedList(), "srt", job),
            "1\r\n00:00:00,000 --> 00:00:04,000\r\n10\r\n\u00A0\r\n\r\n");
  job.stamp.template_lines = {};
  EXPECT_EQ(Written(WorkedList(), "srt", job),
            "1\r\n00:00:00,000 --> 00:00:04,000\r\n\u00A0\r\n\r\n");
}

constexpr char kAssStyleFormat[] =
    "Format: Name, Fontname, Fontsize, PrimaryColor, SecondaryColor, OutlineColor, "
    "BackColor, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
constexpr char kAssEventFormat[] =
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

TEST(Ass, DefaultSettingsGiveTheDvdLookInAPalFrame) {
  SubtitleJob job;
  job.stamp.unit_of_change = UnitOfChange::kMinutes;
  // Defaults: font color 4 (white) opaque, inner border 3 (black) at contrast 12,
  // outer border 3 at contrast 9, both 1 pixel; 黑体 24 points = 32 pixels; the text
  // cell at (110 + 2 + 2, 410 + 2).
  EXPECT_EQ(Written(WorkedList(), "ass", job),
            std::string("[Script Info]\r\n"
                        "; Date and time of DV recordings, written by Tembrix\r\n"
                        "ScriptType: v4.00+\r\nPlayResX: 720\r\nPlayResY: 576\r\n"
                        "WrapStyle: 2\r\nScaledBorderAndShadow: yes\r\nYCbCr Matrix: None\r\n"
                        "\r\n[V4+ Styles]\r\n") +
                kAssStyleFormat +
                "Style: Default,黑体,32,&H00FFFFFF,&H00FFFFFF,&H33000000,&HFFFFFFFF,0,0,0,0,"
                "100,100,0,0,1,1,0,7,114,0,412,1\r\n"
                "\r\n[Events]\r\n" +
                kAssEventFormat +
                "Dialogue: 0,0:00:00.00,0:00:02.00,Default,,0,0,0,,"
                "{\\bord2\\1c&H000000&\\3c&H000000&\\1a&H66&\\3a&H66&}10:15:58\\N2003.06.15\r\n"
                "Dialogue: 1,0:00:00.00,0:00:02.00,Default,,0,0,0,,10:15:58\\N2003.06.15\r\n"
                "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0,0,0,,"
                "{\\bord2\\1c&H000000&\\3c&H000000&\\1a&H66&\\3a&H66&}10:16:00\\N2003.06.15\r\n"
                "Dialogue: 1,0:00:02.00,0:00:04.00,Default,,0,0,0,,10:16:00\\N2003.06.15\r\n");
}

TEST(Ass, StyleFollowsFontPaletteBordersAndStandard) {
  SubtitleJob job = Ntsc();
  ScenaristSettings& s = job.scenarist;
  s.font.face_name = "DejaVu Sans";
  s.font.size_points = 18;
  s.font.style = {true, true, true, true};
  s.font_color = 6;  // yellow
  s.font_contrast = 15;
  s.draw_inner_border = false;
  s.outer_border_color = 12;  // navy
  s.outer_border_contrast = 15;
  s.outer_border_size = 3;
  s.left = 40;
  const std::string ass = Written(WorkedList(), "ass", job);
  EXPECT_THAT(ass, HasSubstr("PlayResX: 720\r\nPlayResY: 480\r\n"));
  // A lone outer border is the style's outline: one event per subtitle.
  EXPECT_THAT(ass, HasSubstr("Style: Default,DejaVu Sans,24,&H0000FFFF,&H0000FFFF,&H007D0000,"
                             "&HFFFFFFFF,-1,-1,-1,-1,100,100,0,0,1,3,0,7,45,0,317,1\r\n"));
  EXPECT_THAT(ass, HasSubstr("Dialogue: 1,0:00:00.00,0:00:00.83,Default,,0,0,0,,10:15:58"));
  EXPECT_THAT(ass, ::testing::Not(HasSubstr("Dialogue: 0,")));
}

// A list of an NTSC tape: steps of 30 frames with a 29 now and then, and a long one;
// frame numbers up to two hours, so the hours count too.
constexpr char kNtscList[] =
    "00000001 04 05 06 07 08 09\r\n"
    "00000031 04 05 06 07 08 10\r\n"
    "00000060 04 05 06 07 08 11\r\n"
    "00000331 04 05 06 07 08 20\r\n"
    "00107893 04 05 06 08 08 09\r\n"
    "00215784";

struct Event {
  int64_t start;
  int64_t end;
  bool operator==(const Event&) const = default;
};

// The events as FFmpeg reads them back: the packets' pts and duration in the stream's
// time base (1/1000 s for SRT and WebVTT, 1/100 s for ASS).
std::vector<Event> FfprobeEvents(const std::string& file) {
  std::string output;
  const int status = RunCommand(
      "ffprobe -v error -show_entries packet=pts,duration -of csv=p=0 " + ShellQuote(file),
      &output);
  EXPECT_EQ(status, 0) << output;
  std::vector<Event> events;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const int64_t pts = std::stoll(line.substr(0, comma));
    events.push_back({pts, pts + std::stoll(line.substr(comma + 1))});
  }
  return events;
}

// The times the list asks for: list frames s to e from (s - 1) / rate to e / rate.
std::vector<Event> ExpectedEvents(std::string_view list, int tv_type, int64_t units,
                                  int per_subtitle) {
  std::vector<int64_t> frames;
  std::istringstream lines{std::string(list)};
  std::string line;
  while (std::getline(lines, line)) frames.push_back(std::stoll(line.substr(0, 8)));
  std::vector<Event> events;
  const VideoStandard& standard = VideoStandardOf(tv_type);
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    const int64_t end = i + 2 == frames.size() ? frames[i + 1] : frames[i + 1] - 1;
    for (int k = 0; k < per_subtitle; ++k) {
      events.push_back(
          {FrameTime(frames[i] - 1, units, standard), FrameTime(end, units, standard)});
    }
  }
  return events;
}

TEST(TextFormats, FfmpegReadsEveryEventAtItsExactTime) {
  struct Row {
    const char* format;
    int64_t units;
    int per_subtitle;  // ASS: the outer border's event and the text's
  } const rows[] = {{"srt", 1000, 1}, {"webvtt", 1000, 1}, {"ass", 100, 2}};
  for (const int tv_type : {kTvPal, kTvNtsc}) {
    for (const std::string& list : {std::string(kNtscList), WorkedList()}) {
      for (const Row& row : rows) {
        TempDir dir;
        WriteFileBytes(dir.File("tape.dvdt"), list);
        SubtitleJob job;
        SetTvType(job.scenarist, tv_type);
        job.list_file = dir.File("tape.dvdt");
        job.format_id = row.format;
        const std::string file = RunSubtitleJob(job).subtitle_file;
        const std::vector<Event> events = FfprobeEvents(file);
        const std::vector<Event> expected =
            ExpectedEvents(list, tv_type, row.units, row.per_subtitle);
        EXPECT_EQ(events, expected) << row.format << " tv_type " << tv_type << "\n"
                                    << ReadFileBytes(file);
        // Consecutive subtitles meet: no gap, no overlap.
        for (size_t i = row.per_subtitle; i < events.size(); ++i) {
          EXPECT_EQ(events[i].start, events[i - row.per_subtitle].end) << row.format << " " << i;
        }
      }
    }
  }
}

TEST(TextFormats, FfmpegReadsTheTextOfEveryCue) {
  for (const char* format : {"srt", "webvtt", "ass"}) {
    TempDir dir;
    WriteFileBytes(dir.File("tape.dvdt"), WorkedList());
    SubtitleJob job;
    job.list_file = dir.File("tape.dvdt");
    job.format_id = format;
    const std::string file = RunSubtitleJob(job).subtitle_file;
    std::string output;
    ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(file) + " -f srt -", &output),
              0)
        << output;
    // FFmpeg's SRT writer ends the lines inside a cue with CR LF; ASS keeps its style.
    EXPECT_THAT(output, HasSubstr("00:00:03,000 --> 00:00:04,000\n")) << format;
    EXPECT_THAT(output, HasSubstr("10:16:01\r\n2003.06.15")) << format;
  }
}

}  // namespace
}  // namespace tembrix
