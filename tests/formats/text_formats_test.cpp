// SPDX-License-Identifier: GPL-3.0-or-later
// SRT, WebVTT and ASS: their bytes, and what FFmpeg reads back from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"
#include "formats/text_subtitles.h"
#include "tests/support/burn_in.h"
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

// A job whose video standard is forced, whatever the list's steps tell.
SubtitleJob Forced(int tv_type) {
  SubtitleJob job;
  SetTvType(job.tv_type, job.scenarist, tv_type);
  job.tv_type.forced = true;
  return job;
}

SubtitleJob Ntsc() { return Forced(kTvNtsc); }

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
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
constexpr char kAssEventFormat[] =
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

TEST(Ass, DefaultSettingsGiveTheDvdLookInAPalFrame) {
  SubtitleJob job;
  job.stamp.unit_of_change = UnitOfChange::kMinutes;
  // Defaults: font color 4 (white) opaque, inner border 3 (black) at contrast 12,
  // outer border 3 at contrast 9, both 1 pixel: one ring of 2 pixels in the outer
  // border's black at contrast 9; 黑体 24 points = 32 pixels; the text cell at
  // (110 + 2 + 2, 410 + 2). One event per subtitle.
  EXPECT_EQ(Written(WorkedList(), "ass", job),
            std::string("[Script Info]\r\n"
                        "; Date and time of DV recordings, written by Tembrix\r\n"
                        "ScriptType: v4.00+\r\nPlayResX: 720\r\nPlayResY: 576\r\n"
                        "WrapStyle: 2\r\nScaledBorderAndShadow: yes\r\nYCbCr Matrix: None\r\n"
                        "\r\n[V4+ Styles]\r\n") +
                kAssStyleFormat +
                "Style: Default,黑体,32,&H00FFFFFF,&H00FFFFFF,&H66000000,&HFFFFFFFF,0,0,0,0,"
                "100,100,0,0,1,2,0,7,114,0,412,1\r\n"
                "\r\n[Events]\r\n" +
                kAssEventFormat +
                "Dialogue: 0,0:00:00.00,0:00:02.00,Default,,0,0,0,,10:15:58\\N2003.06.15\r\n"
                "Dialogue: 0,0:00:02.00,0:00:04.00,Default,,0,0,0,,10:16:00\\N2003.06.15\r\n");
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
  EXPECT_THAT(ass, HasSubstr("Dialogue: 0,0:00:00.00,0:00:00.83,Default,,0,0,0,,10:15:58"));
  EXPECT_THAT(ass, ::testing::Not(HasSubstr("Dialogue: 1,")));
  // A lone inner border likewise, in its own color.
  s.draw_inner_border = true;
  s.draw_outer_border = false;
  s.inner_border_color = 1;  // red
  s.inner_border_contrast = 12;
  s.inner_border_size = 4;
  EXPECT_THAT(Written(WorkedList(), "ass", job),
              HasSubstr(",&H0000FFFF,&H0000FFFF,&H330000FF,&HFFFFFFFF,-1,-1,-1,-1,100,100,0,0,1,"
                        "4,0,7,46,0,318,1\r\n"));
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
          {FrameTime(frames[i] - 1, units, standard.rate), FrameTime(end, units, standard.rate)});
    }
  }
  return events;
}

TEST(TextFormats, FfmpegReadsEveryEventAtItsExactTime) {
  struct Row {
    const char* format;
    int64_t units;
    int per_subtitle;  // events a subtitle gives
  } const rows[] = {{"srt", 1000, 1}, {"webvtt", 1000, 1}, {"ass", 100, 1}};
  constexpr int kAutomatic = -1;
  for (const int chosen : {kAutomatic, int{kTvPal}, int{kTvNtsc}}) {
    for (const std::string& list : {std::string(kNtscList), WorkedList()}) {
      // Automatic: the list's own standard, NTSC for steps of 30 frames, PAL for 25.
      const int tv_type = chosen != kAutomatic ? chosen
                          : list == kNtscList  ? int{kTvNtsc}
                                               : int{kTvPal};
      for (const Row& row : rows) {
        TempDir dir;
        WriteFileBytes(dir.File("tape.dvdt"), list);
        SubtitleJob job = chosen == kAutomatic ? SubtitleJob() : Forced(chosen);
        job.list_file = dir.File("tape.dvdt");
        job.format_id = row.format;
        const std::string file = RunSubtitleJob(job).subtitle_file;
        const std::vector<Event> events = FfprobeEvents(file);
        const std::vector<Event> expected =
            ExpectedEvents(list, tv_type, row.units, row.per_subtitle);
        EXPECT_EQ(events, expected) << row.format << " chosen " << chosen << "\n"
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

// The file of a job over the worked example (10:15:58 to 10:16:01, a second each).
std::string AssFileOf(const TempDir& dir, SubtitleJob job) {
  WriteFileBytes(dir.File("tape.dvdt"), WorkedList());
  job.list_file = dir.File("tape.dvdt");
  job.format_id = "ass";
  return RunSubtitleJob(job).subtitle_file;
}

TEST(Ass, LibassDrawsTheTextAndTheBorderRingInThePaletteColours) {
  struct Row {
    const char* name;
    void (*choose)(ScenaristSettings&);
    int text_color, text_contrast;  // palette index, 0 to 15
    int ring_color, ring_contrast;
  } const rows[] = {
      // White text; both borders: one ring in the outer border's black at contrast 9.
      {"defaults", [](ScenaristSettings&) {}, 3, 15, 2, 9},
      {"yellow on a lone navy outer border",
       [](ScenaristSettings& s) {
         s.font_color = 6;
         s.draw_inner_border = false;
         s.outer_border_color = 12;
         s.outer_border_contrast = 15;
         s.outer_border_size = 3;
       },
       6, 15, 12, 15},
      {"red on a lone green inner border at contrast 12",
       [](ScenaristSettings& s) {
         s.font_color = 1;
         s.draw_outer_border = false;
         s.inner_border_color = 4;
         s.inner_border_contrast = 12;
         s.inner_border_size = 3;
       },
       1, 15, 4, 12},
  };
  for (const Row& row : rows) {
    TempDir dir;
    SubtitleJob job;
    job.scenarist.font.face_name = "DejaVu Sans";
    row.choose(job.scenarist);
    const testing::BurnedFrame frame = testing::BurnIn(AssFileOf(dir, job), 2.5);
    const testing::Rgb text_color = testing::OverGrey(row.text_color, row.text_contrast);
    const testing::Rgb ring_color = testing::OverGrey(row.ring_color, row.ring_contrast);
    const int text = frame.Count(text_color);
    const int ring = frame.Count(ring_color);
    // Two lines of digits 32 pixels high: hundreds of pixels of each.
    EXPECT_GT(text, 300) << row.name;
    EXPECT_GT(ring, 300) << row.name;
    // The other inks are the anti-aliased edges, each of fewer pixels.
    const testing::Rgb other = frame.CommonestInk({text_color, ring_color});
    EXPECT_LT(frame.Count(other, 0) * 4, std::min(text, ring)) << row.name << " " << other;
  }
}

TEST(Ass, FfmpegReadsEachSubtitleOnce) {
  TempDir dir;
  const std::string file = AssFileOf(dir, {});
  std::string output;
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(file) + " -f srt -", &output), 0)
      << output;
  for (const char* time : {"10:15:58", "10:16:00"}) {
    size_t count = 0;
    for (size_t at = output.find(time); at != std::string::npos; at = output.find(time, at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << time << "\n" << output;
  }
}

TEST(Ass, LibassDrawsTypedBracesAndBackslashesAsTyped) {
  // The ink of one subtitle (the first, 10:15:58) of a template, drawn by libass.
  const auto ink = [](std::vector<std::string> lines) {
    TempDir dir;
    SubtitleJob job;
    job.scenarist.font.face_name = "DejaVu Sans";
    job.stamp.template_lines = std::move(lines);
    return testing::BurnIn(AssFileOf(dir, job), 0.5);
  };
  const testing::BurnedFrame braces = ink({"A{{SS}}B"});  // A{58}B
  const testing::BurnedFrame digits = ink({"A{SS}B"});    // A58B
  // Drawn as typed, the braces widen the text; as an override block they would take
  // "{58}" away.
  EXPECT_GT(braces.InkWidth(), digits.InkWidth() + 10);
  EXPECT_LT(braces.InkHeight(), digits.InkHeight() + 10);  // braces reach below the line

  // A typed "\N", "\h", "\{" or "{\an8}" is text on the one line, not a command.
  const testing::BurnedFrame one_line = ink({"XNY"});
  const testing::BurnedFrame two_lines = ink({"X", "Y"});
  EXPECT_GT(two_lines.InkHeight(), one_line.InkHeight() + 20);  // a second template line
  for (const char* typed : {"X\\NY", "X\\nY", "X\\hY", "X\\{Y", "{\\an8}XNY", "X\\Y"}) {
    const testing::BurnedFrame frame = ink({typed});
    EXPECT_LT(frame.InkHeight(), one_line.InkHeight() + 10) << typed;
    EXPECT_GE(frame.InkWidth(), ink({"XY"}).InkWidth() + 5) << typed;
    EXPECT_GT(frame.Ink(), 0) << typed;
  }
  // "{\an8}" drawn as text stays where the style puts the subtitle, at the bottom.
  const testing::BurnedFrame top = ink({"{\\an8}XNY"});
  int first_row = -1;
  for (int y = 0; y < top.height && first_row < 0; ++y)
    for (int x = 0; x < top.width; ++x)
      if (top.At(x, y).red != testing::kBurnInGrey) {
        first_row = y;
        break;
      }
  EXPECT_GT(first_row, 400);
}

}  // namespace
}  // namespace tembrix
