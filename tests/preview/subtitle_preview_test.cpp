// SPDX-License-Identifier: GPL-3.0-or-later
// The preview against the programs that show the subtitles: the frame against FFmpeg's
// own decoding, a Scenarist picture (the BMP the subtitles command writes) mixed into the
// frame as a DVD player mixes it, ASS against FFmpeg's "subtitles" filter (libass).
// All on the frame as stored; the display aspect is tested on its own.
#include "preview/subtitle_preview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "core/base/errors.h"
#include "core/dv/frame_source.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"
#include "core/scenarist/palette_colors.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_run.h"
#include "core/subtitles/video_standard.h"
#include "formats/microdvd.h"
#include "media/frame_decoder.h"
#include "pictures/gui_fonts.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFixture;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

// A copy of a fixture video with its date-time list beside it, made by tembrix-cli.
struct Tape {
  // Both paths below lie in this directory, and tests put their own outputs beside them through
  // dir.File.
  TempDir dir;
  std::string video;
  std::string list;
  // The list is always tape.dvdt, so a caller that passes another name keeps the stem "tape" when
  // the video has to be found from the list, as with tape.AVI.
  explicit Tape(const std::string& fixture, const std::string& name = "tape.dv") {
    video = dir.File(name);
    list = dir.File("tape.dvdt");
    std::filesystem::copy_file(DvFixture(fixture), video);
    std::string out;
    // EXPECT, since a constructor cannot use ASSERT: the macro returns from the function. A failed
    // extraction is recorded and the test goes on.
    EXPECT_EQ(RunCli("extract " + ShellQuote(video) + " -o " + ShellQuote(list) + " --quiet", &out),
              0)
        << out;
  }
};

// Frame `number` (from 1) of a video as FFmpeg itself decodes it to RGB.
QImage FfmpegFrame(const std::string& video, int number, const std::string& filter = "") {
  // A directory for this call alone, so the bytes read back cannot come from an earlier frame.
  TempDir dir;
  std::string out;
  // FFmpeg's n counts from 0: frame 40 becomes eq(n\,39). The backslash keeps the comma from
  // ending the select filter. With a further filter the frame is turned into RGB first, so the
  // subtitles are mixed in RGB as in the preview and not in YUV.
  const std::string vf = "select=eq(n\\," + std::to_string(number - 1) + ")" +
                         (filter.empty() ? "" : ",format=rgb24," + filter);
  // Raw video has no header and no row padding, so the file size alone tells the picture size.
  EXPECT_EQ(
      RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(video) + " -vf " + ShellQuote(vf) +
                     " -frames:v 1 -f rawvideo -pix_fmt rgb24 " + ShellQuote(dir.File("frame.rgb")),
                 &out),
      0)
      << out;
  const std::string bytes = ReadFileBytes(dir.File("frame.rgb"));
  // 720 x 480 x 3 is 1036800 bytes. Any other size is taken for PAL, and the check below fails
  // unless it is 1244160.
  const int height = bytes.size() == 720u * 480 * 3 ? 480 : 576;
  EXPECT_EQ(bytes.size(), 720u * static_cast<size_t>(height) * 3);
  QImage image(720, height, QImage::Format_RGB888);
  // The size is part of the loop condition because the EXPECT above does not stop the function: a
  // short file copies no row instead of reading past its end.
  for (int y = 0; y < height && bytes.size() >= 720u * height * 3; ++y) {
    std::memcpy(image.scanLine(y), bytes.data() + static_cast<size_t>(y) * 720 * 3, 720 * 3);
  }
  return image;
}

// Compares raw bytes, three to a pixel, so both images must hold 24-bit pixels and `b` must be at
// least as large as `a`. Bytes 200 and 198 differ by 2; the largest such difference is returned.
int MaxDifference(const QImage& a, const QImage& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width() * 3; ++x) {
      most = std::max(most, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
    }
  }
  return most;
}

class PreviewTest : public ::testing::Test {
 protected:
  // Qt draws text only with a GUI application in place. Tests that draw nothing can use plain
  // TEST.
  void SetUp() override { EnsureGuiApplication(); }
};

// A word that is no number reads the same from every consumer of a list: the file, the
// line that holds it, the word.
TEST(ListErrors, TheRunTheRecordingsAndThePreviewNameTheFileAndTheLine) {
  struct Case {
    const char* what;
    // Lines of a frame number, then year, month, day, hour, minute and second, ended by CR LF. The
    // last line has a frame number alone.
    const char* list;
    // The message from the colon on. The path before it changes with the temporary directory, so
    // the test puts it in front.
    const char* message;
  } const cases[] = {
      {"a minute on line 3",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
       "00000051 03 06 15 10 1x 00\r\n00000100",
       ": line 3: '1x' is not a valid integer value"},
      {"a frame on line 2",
       "00000001 03 06 15 10 15 58\r\n0000002x 03 06 15 10 15 59\r\n"
       "00000051 03 06 15 10 16 00\r\n00000100",
       ": line 2: '0000002x' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string list = dir.File("tape.dvdt");
    testing::WriteFileBytes(list, c.list);
    const std::string expected = list + c.message;
    // Gives the text of an Error, or "no error" so that a reader that accepts the list fails the
    // comparison with a readable value. Exceptions of other types pass through to the test
    // framework.
    const auto message_of = [](const auto& read) -> std::string {
      try {
        read();
      } catch (const Error& error) {
        return error.what();
      }
      return "no error";
    };
    StampSettings stamp;
    MicroDvdFormat format(stamp);
    EXPECT_EQ(message_of([&] { RunSubtitles(list, dir.File("tape.sub"), stamp, format); }),
              expected);
    // Loading is inside the lambda too, so the message counts whether the bad word is met in Load
    // or in FindRecordings.
    EXPECT_EQ(message_of([&] { FindRecordings(DateTimeList::Load(list), {}); }), expected);
    EXPECT_EQ(message_of([&] { LoadPreviewList(list, stamp); }), expected);
  }
}

TEST_F(PreviewTest, DecodedFramesAreFfmpegsOwn) {
  // PAL raw DV and AVI (seek through the index), NTSC raw DV and Matroska, frames at the
  // start, in the middle and at the end.
  const struct {
    const char* fixture;
    // Counted from 1, both for Decode and for FfmpegFrame.
    int frame;
    int height;
  } cases[] = {{"pal.dv", 1, 576},  {"pal.avi", 40, 576},  {"pal.mov", 75, 576},
               {"ntsc.dv", 1, 480}, {"ntsc.mkv", 60, 480}, {"ntsc.avi", 89, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " frame " + std::to_string(c.frame));
    media::DvFrameDecoder video(DvFixture(c.fixture));
    const media::DecodedFrame frame = video.Decode(c.frame);
    // ASSERT for the size, because MaxDifference walks both images by the dimensions of the first.
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, c.height);
    EXPECT_EQ(video.IsNtsc(), c.height == 480);
    // One step of 255 per channel is allowed for rounding in the conversion to RGB.
    EXPECT_LE(MaxDifference(FrameImage(frame), FfmpegFrame(DvFixture(c.fixture), c.frame)), 1);
  }
}

TEST_F(PreviewTest, FramesPastTheEndAndVideosThatAreNotDvAreRefused) {
  media::DvFrameDecoder video(DvFixture("pal.dv"));
  // The fixture has 75 frames, so 76 is the first one past the end. Frame 0 lies before the first
  // frame and gets the same message. The braces give the list a single type.
  for (int64_t frame : {int64_t{76}, int64_t{100000}, int64_t{0}}) {
    try {
      video.Decode(frame);
      // Reached only when Decode did not throw. It does not end the test, so the remaining numbers
      // are still tried.
      ADD_FAILURE() << "frame " << frame << " was decoded";
    } catch (const SourceError& error) {
      EXPECT_NE(
          std::string(error.what()).find("frame " + std::to_string(frame) + " is past the end of"),
          std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find("pal.dv"), std::string::npos) << error.what();
    }
  }
  // Both must be refused by the constructor, before any frame is asked for. For nodv.avi the
  // message must also say that the video is not DV.
  for (const char* fixture : {"nodv.avi", "notmedia.avi"}) {
    try {
      media::DvFrameDecoder other(DvFixture(fixture));
      ADD_FAILURE() << fixture << " was opened";
    } catch (const SourceError& error) {
      EXPECT_NE(std::string(error.what()).find(fixture), std::string::npos) << error.what();
      if (std::string(fixture) == "nodv.avi") {
        EXPECT_NE(std::string(error.what()).find("video, not DV"), std::string::npos)
            << error.what();
      }
    }
  }

  // Through the command line: a clear error, and no picture written.
  Tape tape("pal.dv");
  const std::string shot = tape.dir.File("shot.png");
  std::string out, err;
  EXPECT_EQ(
      RunCli("preview " + ShellQuote(tape.list) + " --frame 76 -o " + ShellQuote(shot), &out, &err),
      1);
  EXPECT_NE(err.find("frame 76 is past the end of"), std::string::npos) << err;
  EXPECT_NE(err.find("(it has 75 frames)"), std::string::npos) << err;
  // The second path names the video outright; without it the tape.dv beside the list would be
  // taken.
  EXPECT_EQ(RunCli("preview " + ShellQuote(tape.list) + " " + ShellQuote(DvFixture("nodv.avi")) +
                       " -o " + ShellQuote(shot),
                   &out, &err),
            1);
  EXPECT_NE(err.find("nodv.avi"), std::string::npos) << err;
  EXPECT_NE(err.find("not DV"), std::string::npos) << err;
  // Checked after both failed runs, so a picture left by either one is noticed.
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// The colour a DVD player shows for a palette entry at a contrast over a video pixel.
int Mixed(int color, int video, int contrast) {
  // Contrast runs from 0, the video alone, to 15, the colour alone. Adding 7 rounds to the nearest
  // value: colour 200 over video 100 at contrast 4 is (800 + 1100 + 7) / 15 = 127, where plain
  // division would give 126.
  return (color * contrast + video * (15 - contrast) + 7) / 15;
}

TEST_F(PreviewTest, ScenaristPictureIsMixedIntoTheFrameByItsContrasts) {
  Tape tape("pal.dv");
  media::DvFrameDecoder video(tape.video);
  const QImage frame = FrameImage(video.Decode(1));
  const PreviewList list = LoadPreviewList(tape.list, StampSettings{});
  // Entry 0 is used for the picture's name and for the preview, so an empty list has to stop the
  // test here.
  ASSERT_FALSE(list.entries.empty());

  // Between them the cases have contrasts of 0, 15 and values between, a background that is left
  // out and one that is mixed in, and a second position, font size and pair of border widths.
  const struct {
    int colors[4];     // 1-based palette entries: outer border, inner border, font, background
    int contrasts[4];  // the same order
    int left, top, font_points, inner_border, outer_border;
  } cases[] = {
      {{3, 3, 4, 4}, {9, 12, 15, 0}, 110, 410, 24, 1, 1},
      {{1, 2, 7, 9}, {15, 8, 11, 4}, 110, 410, 24, 1, 1},
      {{5, 14, 10, 13}, {3, 15, 6, 10}, 40, 300, 36, 3, 2},
  };
  for (const auto& c : cases) {
    // The command line takes palette entries from 1, as the table above holds them. The job
    // further down takes them from 0.
    const std::string options =
        "--colors " + std::to_string(c.colors[0]) + "," + std::to_string(c.colors[1]) + "," +
        std::to_string(c.colors[2]) + "," + std::to_string(c.colors[3]) + " --contrasts " +
        std::to_string(c.contrasts[0]) + "," + std::to_string(c.contrasts[1]) + "," +
        std::to_string(c.contrasts[2]) + "," + std::to_string(c.contrasts[3]) + " --left " +
        std::to_string(c.left) + " --top " + std::to_string(c.top) + " --font-size " +
        std::to_string(c.font_points) + " --inner-border " + std::to_string(c.inner_border) +
        " --outer-border " + std::to_string(c.outer_border);
    SCOPED_TRACE(options);
    // The script and its first picture as the subtitles command writes them.
    TempDir out;
    const std::string script = out.File("tape.sst");
    std::string output;
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(tape.list) + " --format scenarist -o " +
                         ShellQuote(script) + " " + options,
                     &output),
              0)
        << output;
    // Kept in a variable because the match results below point into this string.
    const std::string header = ReadFileBytes(script);
    std::smatch area;
    ASSERT_TRUE(
        std::regex_search(header, area, std::regex(R"(Display_Area \((\d+) (\d+) (\d+) (\d+)\))")));
    // The first two numbers are the left and top of the box, which is where the BMP's top left
    // pixel goes in the frame.
    const int left = std::stoi(area[1]), top = std::stoi(area[2]);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    // The name comes from the first record's stamp and the counter 1. The picture lies beside the
    // script.
    const std::string picture = out.File(ScenaristPictureName(list.entries[0].stamp, 1));
    const QImage bmp(QString::fromStdString(picture));
    ASSERT_FALSE(bmp.isNull()) << picture;

    // The same settings in the preview.
    SubtitleJob job;
    job.format_id = "scenarist";
    ScenaristSettings& s = job.scenarist;
    // From the table's numbering to the job's: entry 3 is index 2.
    s.outer_border_color = c.colors[0] - 1;
    s.inner_border_color = c.colors[1] - 1;
    s.font_color = c.colors[2] - 1;
    s.background_color = c.colors[3] - 1;
    s.outer_border_contrast = c.contrasts[0];
    s.inner_border_contrast = c.contrasts[1];
    s.font_contrast = c.contrasts[2];
    s.background_contrast = c.contrasts[3];
    s.left = c.left;
    s.top = c.top;
    s.font.size_points = c.font_points;
    s.inner_border_size = c.inner_border;
    s.outer_border_size = c.outer_border;
    const QImage shot = DrawSubtitlePreview(frame, &list.entries[0].stamp, job);
    // The loop reads both images at the same coordinates, so a shot scaled to the display aspect
    // would not do.
    ASSERT_EQ(shot.size(), frame.size());

    // Key colours of the BMP: E2 blue, E1 red, PA black, BG white.
    int checked = 0, mismatched = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb under = frame.pixel(x, y);
        // Outside the picture the frame must come through unchanged, so anything the preview
        // paints beyond the box counts as a mismatch.
        QRgb expected = under;
        // The place inside the BMP: with the box at 110,410 the frame pixel 115,412 is BMP pixel
        // 5,2. Negative values lie left of the box or above it.
        const int bx = x - left, by = y - top;
        if (bx >= 0 && by >= 0 && bx < bmp.width() && by < bmp.height()) {
          const QRgb key = bmp.pixel(bx, by);
          // An index into both colors and contrasts: 0 outer border, 1 inner border, 2 font, 3
          // background. It stays -1 for any other colour, such as a smoothed edge, which the
          // picture must not contain.
          int role = -1;
          if (key == qRgb(0, 0, 255)) role = 0;
          if (key == qRgb(255, 0, 0)) role = 1;
          if (key == qRgb(0, 0, 0)) role = 2;
          if (key == qRgb(255, 255, 255)) role = 3;
          ASSERT_GE(role, 0) << "a pixel of no key colour at " << bx << "," << by;
          const PaletteColor& p = kPaletteColors[static_cast<size_t>(c.colors[role] - 1)];
          const int k = c.contrasts[role];
          expected = qRgb(Mixed(p.red, qRed(under), k), Mixed(p.green, qGreen(under), k),
                          Mixed(p.blue, qBlue(under), k));
          ++checked;
        }
        if (shot.pixel(x, y) != expected) ++mismatched;
      }
    }
    // Equal only when the whole BMP lies inside the frame; a box running over an edge would leave
    // pixels unchecked.
    EXPECT_EQ(checked, bmp.width() * bmp.height());
    EXPECT_EQ(mismatched, 0);
  }
}

// The mean absolute difference per channel over the box where `burned` differs from
// `frame`, and that box's size.
struct BoxDifference {
  // Red, green and blue, in steps of 255, between `burned` and `preview`.
  double mean[3] = {0, 0, 0};
  int width = 0;
  int height = 0;
};

// Works in two passes: `burned` against `frame` finds the box the filter drew in, then `burned`
// against `preview` is averaged inside that box. Pixels outside it do not enter the means.
BoxDifference DifferenceOverSubtitle(const QImage& frame, const QImage& burned,
                                     const QImage& preview) {
  // The box starts inside out, so the first differing pixel sets all four edges, and x1 is still
  // -1 if there is none.
  int x0 = frame.width(), y0 = frame.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.pixel(x, y) != burned.pixel(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
  }
  BoxDifference result;
  // Nothing was burned in: the size stays 0 and there is no division by zero. The means are then 0
  // as well, so a caller must check the size before it trusts them.
  if (x1 < 0) return result;
  // Both edges belong to the box: columns 100 to 139 make a width of 40.
  result.width = x1 - x0 + 1;
  result.height = y1 - y0 + 1;
  double sum[3] = {0, 0, 0};
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const QRgb a = burned.pixel(x, y), b = preview.pixel(x, y);
      sum[0] += std::abs(qRed(a) - qRed(b));
      sum[1] += std::abs(qGreen(a) - qGreen(b));
      sum[2] += std::abs(qBlue(a) - qBlue(b));
    }
  }
  for (int i = 0; i < 3; ++i) result.mean[i] = sum[i] / (result.width * result.height);
  return result;
}

// FFmpeg's two libass filters burn a text of a see-through font colour differently where
// the glyphs meet their outline ("subtitles" feeds libass the events one by one, "ass"
// reads the file, as mpv does); the preview draws what "ass" draws. Opaque text is the
// same in both, and is checked against both.
TEST_F(PreviewTest, AssPreviewIsWhatFfmpegsLibassFiltersBurnIn) {
  const struct {
    const char* fixture;
    const char* options;
    // Set when the font contrast, the third number, is below 15. Such a case is compared with the
    // "ass" filter only.
    bool see_through_font;
  } cases[] = {
      {"pal.dv", "", false},
      {"pal.dv", "--colors 7,2,4,1 --contrasts 15,15,12,0 --font-size 30 --left 200 --top 100",
       true},
      {"ntsc.dv", "--colors 1,1,6,3 --contrasts 10,10,15,6 --outer-border off", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.options);
    Tape tape(c.fixture);
    const std::string ass = tape.dir.File("tape.ass");
    std::string output;
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(tape.list) + " --format ass -o " + ShellQuote(ass) +
                         " " + c.options,
                     &output),
              0)
        << output;
    // The path goes into the filter text unquoted, so it must not contain characters the filter
    // syntax uses, such as a colon or a comma.
    std::vector<std::string> filters{"ass=filename=" + ass};
    if (!c.see_through_font) filters.push_back("subtitles=filename=" + ass);

    SubtitleJob job;
    job.format_id = "ass";
    job.tv_type.forced = true;
    // This call is handed the scenarist settings as well, so the case's own values are assigned
    // after it.
    SetTvType(job.tv_type, job.scenarist, std::string(c.fixture) == "ntsc.dv" ? kTvNtsc : kTvPal);
    const std::string options = c.options;
    // Repeats the command line options by hand, recognised by their first colour, with palette
    // numbers lowered by one: 7,2,4,1 become 6,1,3,0. The case without options keeps the defaults.
    // A new case with options needs a branch here, or the preview would be drawn with other
    // settings than the file.
    if (options.find("--colors 7") != std::string::npos) {
      job.scenarist.outer_border_color = 6, job.scenarist.inner_border_color = 1;
      job.scenarist.font_color = 3, job.scenarist.background_color = 0;
      job.scenarist.outer_border_contrast = 15, job.scenarist.inner_border_contrast = 15;
      job.scenarist.font_contrast = 12, job.scenarist.background_contrast = 0;
      job.scenarist.font.size_points = 30, job.scenarist.left = 200, job.scenarist.top = 100;
    } else if (options.find("--colors 1") != std::string::npos) {
      // Colours 1,1,6,3 as indexes 0,0,5,2.
      job.scenarist.outer_border_color = 0, job.scenarist.inner_border_color = 0;
      job.scenarist.font_color = 5, job.scenarist.background_color = 2;
      job.scenarist.outer_border_contrast = 10, job.scenarist.inner_border_contrast = 10;
      job.scenarist.font_contrast = 15, job.scenarist.background_contrast = 6;
      job.scenarist.draw_outer_border = false;
    }
    media::DvFrameDecoder video(tape.video);
    const QImage frame = FrameImage(video.Decode(1));
    const PreviewList list = LoadPreviewList(tape.list, job.stamp);
    ASSERT_FALSE(list.entries.empty());
    const QImage preview = DrawSubtitlePreview(frame, &list.entries[0].stamp, job);

    for (const std::string& filter : filters) {
      SCOPED_TRACE(filter);
      // Frame 1 is at time 0, so the filter shows the first subtitle of the file, the one drawn
      // from entries[0].
      const QImage burned = FfmpegFrame(tape.video, 1, filter);
      const BoxDifference difference = DifferenceOverSubtitle(frame, burned, preview);
      // The sizes prove that the filter drew a subtitle at all; without one the means would be 0
      // and pass.
      EXPECT_GT(difference.width, 40);
      EXPECT_GT(difference.height, 20);
      for (int channel = 0; channel < 3; ++channel) {
        // An average over the whole box, so small differences along the smoothed glyph edges are
        // accepted.
        EXPECT_LT(difference.mean[channel], 2.0) << "channel " << channel;
      }
    }
  }
}

TEST_F(PreviewTest, FramesAreShownAtTheAspectOfTheirHeader) {
  // The decoder's pixel aspect of DV: PAL 16/15 and 64/45, NTSC 8/9 and 32/27.
  EXPECT_EQ(media::DisplayWidth(720, 16, 15), 768);
  EXPECT_EQ(media::DisplayWidth(720, 64, 45), 1024);
  EXPECT_EQ(media::DisplayWidth(720, 8, 9), 640);
  // 720 x 32 / 27 is 853.33, given as 853.
  EXPECT_EQ(media::DisplayWidth(720, 32, 27), 853);
  // 0/1 is how FFmpeg marks an unknown pixel aspect; the width is kept instead of becoming 0.
  EXPECT_EQ(media::DisplayWidth(720, 0, 1), 720);

  TempDir dir;
  const struct {
    const char* size;
    const char* aspect;
    // The width as shown; the stored width is 720 in every case.
    int width;
    int height;
    bool wide;
  } cases[] = {{"720x576", "4:3", 768, 576, false},
               {"720x576", "16:9", 1024, 576, true},
               {"720x480", "4:3", 640, 480, false},
               {"720x480", "16:9", 853, 480, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.aspect);
    // Two characters of the aspect keep the names apart: "4:" for 4:3 and "16" for 16:9.
    const std::string file =
        dir.File(std::string(c.size) + "-" + c.aspect[0] + c.aspect[1] + ".dv");
    std::string out;
    // DV fixes the frame rate and the chroma format with the size: 25 and 4:2:0 for 576 lines,
    // 30000/1001 and 4:1:1 for 480. The encoder refuses a mixture, so both follow from c.height.
    ASSERT_EQ(RunCommand(std::string("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=") +
                             c.size + ":rate=" + (c.height == 480 ? "30000/1001" : "25") +
                             " -frames:v 3 -aspect " + c.aspect + " -pix_fmt " +
                             (c.height == 480 ? "yuv411p" : "yuv420p") + " -c:v dvvideo -f dv " +
                             ShellQuote(file),
                         &out),
              0)
        << out;
    media::DvFrameDecoder video(file);
    const media::DecodedFrame frame = video.Decode(2);
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, c.height);
    EXPECT_EQ(frame.wide, c.wide);
    EXPECT_EQ(frame.display_width, c.width);
    EXPECT_EQ(frame.display_height, c.height);
    // The height is the stored one in all four cases, so only the width is scaled.
    const QImage shown =
        ToDisplayAspect(FrameImage(frame), frame.display_width, frame.display_height);
    EXPECT_EQ(shown.width(), c.width);
    EXPECT_EQ(shown.height(), c.height);
  }
}

TEST_F(PreviewTest, CommandLineWritesThePreviewOfTheChosenRecord) {
  // The video is found beside the list whatever the case of its extension.
  Tape tape("pal.avi", "tape.AVI");
  // The path must come back with the extension as it is on disk, in capitals.
  EXPECT_EQ(media::FindVideoOfList(tape.list), tape.video);
  const std::string shot = tape.dir.File("shot.png");
  // With no choice the first record is drawn. At 25 frames a second frame 60 is in the third
  // second, frames 51 to 75, hence record 3. 14:00:00 has no record of its own and gives record 1,
  // which comes after it.
  const struct {
    const char* choice;
    const char* said;
  } cases[] = {
      {"", "tape.AVI, record 1 (2003-12-25 14:30:05)"},
      {"--record 2", "tape.AVI, record 2 (2003-12-25 14:30:06)"},
      {"--frame 60", "tape.AVI, record 3 (2003-12-25 14:30:07)"},
      {"--at \"2003-12-25 14:30:06\"", "record 2 (2003-12-25 14:30:06)"},
      {"--at \"2003-12-25 14:00:00\"", "record 1 (2003-12-25 14:30:05)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    std::string out, err;
    // The runs share one output path, so a single picture is there for the file count at the end.
    ASSERT_EQ(RunCli("preview " + ShellQuote(tape.list) + " " + c.choice + " --format spumux -o " +
                         ShellQuote(shot),
                     &out, &err),
              0)
        << err;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_NE(out.find("drawn as: DVD player"), std::string::npos) << out;
    const QImage image(QString::fromStdString(shot));
    // Without --size the picture has the display aspect: 720 x 16 / 15 = 768.
    EXPECT_EQ(image.width(), 768);
    EXPECT_EQ(image.height(), 576);
  }
  std::string out, err;
  ASSERT_EQ(RunCli("preview " + ShellQuote(tape.list) + " --size stored --format srt -o " +
                       ShellQuote(shot),
                   &out, &err),
            0)
      << err;
  EXPECT_NE(out.find("drawn as: plain player style"), std::string::npos) << out;
  // With --size stored the pixels are not stretched.
  EXPECT_EQ(QImage(QString::fromStdString(shot)).size(), QSize(720, 576));
  // Nothing but the picture is written.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tape.dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 3);  // the video, the list, the picture
  // This time is later than all of the tape's records and is refused, unlike 14:00:00 above.
  EXPECT_EQ(RunCli("preview " + ShellQuote(tape.list) + " --at \"2004-01-01 00:00:00\" -o " +
                       ShellQuote(shot),
                   &out, &err),
            1);
  EXPECT_NE(err.find("no record of"), std::string::npos) << err;
}

}  // namespace
}  // namespace tembrix
