// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spumux.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <map>
#include <set>

#include "core/base/errors.h"
#include "core/base/time_notation.h"
#include "core/base/utf8_path.h"
#include "core/scenarist/indexed_picture.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_run.h"
#include "formats/subtitle_formats.h"
#include "pictures/scenarist_picture.h"
#include "pictures/spumux_picture.h"
#include "pictures/stamp_box.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Checks the spumux output from its parts up to whole runs: first the time texts and end times,
// then XML escaping, then complete subtitle jobs, and in between the color conversion and PNG
// encoding that the pictures rest on. A whole run goes through SpumuxRun, which writes a frame
// list into a temporary folder and runs the job; the tests then read the XML file and the PNG
// files back from disk. Picture tests draw the same subtitle again in key colors and compare pixel
// by pixel. Failure tests look at which files remain as well as at the error.
constexpr FrameRate kNtsc{30000, 1001};

TEST(SpumuxTime, FrameBoundariesInHoursMinutesSecondsAndHundredths) {
  struct Row {
    int64_t boundary;
    FrameRate rate;
    const char* text;
  } const rows[] = {
      {0, kPalFrameRate, "00:00:00.00"},
      {1, kPalFrameRate, "00:00:00.04"},
      {24, kPalFrameRate, "00:00:00.96"},
      {25, kPalFrameRate, "00:00:01.00"},
      {1499, kPalFrameRate, "00:00:59.96"},
      {1500, kPalFrameRate, "00:01:00.00"},
      {89999, kPalFrameRate, "00:59:59.96"},
      {90000, kPalFrameRate, "01:00:00.00"},
      {9000000, kPalFrameRate, "100:00:00.00"},
      {int64_t{INT32_MAX}, kPalFrameRate, "23860:55:45.88"},
      {-1, kPalFrameRate, "00:00:00.00"},  // the frame before a list's frame 1
      // NTSC: 1001 / 30000 s a frame, times between hundredths rounded down.
      {1, kNtsc, "00:00:00.03"},
      {2, kNtsc, "00:00:00.06"},
      {3, kNtsc, "00:00:00.10"},
      {30, kNtsc, "00:00:01.00"},
      {1800, kNtsc, "00:01:00.06"},
      {107892, kNtsc, "00:59:59.99"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FrameTimeText(row.boundary, row.rate, TimeNotation::kSpumux), row.text)
        << row.boundary << " at " << row.rate.num << "/" << row.rate.den;
  }
}

// Hundredths of a "hh:mm:ss.cc" text.
int64_t Hundredths(const std::string& text) {
  // The fraction is read as a plain integer, so it counts as hundredths only while the text has
  // two digits there: ".04" gives 4, but ".4" would give 4 too.
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d:%d.%d", &hours, &minutes, &seconds, &hundredths), 4)
      << text;
  // Widening the hours first makes the whole sum 64-bit.
  return ((int64_t{hours} * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

TEST(SpumuxTime, EveryTimeLiesAfterTheFrameBeforeAndNotAfterItsOwn) {
  // Then a player that shows a subpicture on the frames whose time is at or after its
  // start and before its end shows exactly the frames of the exact times.
  for (const FrameRate rate : {kPalFrameRate, kNtsc}) {
    // Starts below zero so that boundary 0, whose time is 0, passes the strict increase check.
    int64_t previous = -1;
    // 200000 frames are 8000 s in PAL and about 6673 s in NTSC, so both rates cross minute and
    // hour carries.
    for (int64_t boundary = 0; boundary <= 200000; ++boundary) {
      const int64_t t = Hundredths(FrameTimeText(boundary, rate, TimeNotation::kSpumux));
      // (boundary - 1) / rate < t / 100 <= boundary / rate, in whole numbers.
      ASSERT_LE(t * rate.num, boundary * rate.den * 100) << boundary;
      // Strict, because a time equal to the start of the frame before would show the subtitle one
      // frame early. Multiplying out both divisions keeps the comparison exact; the products pass
      // 32 bits, hence int64_t.
      ASSERT_GT(t * rate.num, (boundary - 1) * rate.den * 100) << boundary;
      // Two boundaries with the same text would make a one-frame subtitle empty. A frame lasts at
      // least 3.33 hundredths, so cutting to hundredths still leaves the times apart.
      ASSERT_GT(t, previous) << boundary;
      previous = t;
    }
  }
}

// spumux rounds a subpicture's display time to the nearest 1024/90000 s: the end written
// must neither let that stop pass the next subtitle's start (dvdauthor warns then) nor
// leave the subtitle's last frame.
TEST(SpumuxEndHundredths, TheStopNeverPassesTheNextStartNorLeavesTheLastFrame) {
  constexpr FrameRate kNtsc{30000, 1001};
  for (const FrameRate rate : {kPalFrameRate, kNtsc}) {
    // Varying the first frame changes how much of a hundredth the NTSC start loses to rounding,
    // and with it the room left before the next start.
    for (int64_t first = 1; first < 400; first += 7) {
      for (int64_t frames = 1; frames < 120; ++frames) {
        // Frames are numbered from 1, so frame n starts at boundary n - 1. The subtitle covers
        // first to first + frames - 1; the next one starts at boundary first - 1 + frames, and its
        // own last frame starts one boundary earlier.
        const int64_t start = FrameTime(first - 1, 100, rate);
        const int64_t next_start = FrameTime(first - 1 + frames, 100, rate);
        const int64_t last_frame_start = FrameTime(first - 2 + frames, 100, rate);
        const int64_t end = SpumuxEndHundredths(start, next_start);
        // A hundredth of a second is 900 ticks of the 90 kHz clock.
        const int64_t ticks = (end - start) * 900;
        // Adding half a step before the division rounds to the nearest step. For one PAL frame, an
        // end at 4 hundredths gives 3600 ticks, which round up to 4096 and pass the next start at
        // 3600; an end at 3 gives 2700 ticks, which round to 3072 and fit.
        const int64_t stop = (ticks + 512) / 1024 * 1024;
        EXPECT_LE(start * 900 + stop, next_start * 900) << first << "+" << frames;
        // Compares the end as written, not the rounded stop: ending at or before this moment would
        // drop the last frame.
        EXPECT_GT(end, last_frame_start) << first << "+" << frames;
      }
    }
  }
}

// The input is plain text, so an "&amp;" already in it is escaped again and reads back unchanged.
// Tab, line feed and carriage return become character references because an XML parser turns the
// bare characters in an attribute into spaces.
TEST(XmlAttributeText, EscapesMarkupAndKeepsUtf8) {
  struct Row {
    std::string_view text, xml;
  } const rows[] = {
      {"/home/u/pics/", "/home/u/pics/"},
      {"Tom & Jerry", "Tom &amp; Jerry"},
      {"<a>\"b\"'c'", "&lt;a&gt;&quot;b&quot;&apos;c&apos;"},
      {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
      {"/视频/磁带 1/", "/视频/磁带 1/"},
      {"&amp;", "&amp;amp;"},
  };
  for (const Row& row : rows) EXPECT_EQ(XmlAttributeText(row.text), row.xml) << row.text;
}

TEST(XmlAttributeText, RefusesWhatXmlCannotHold) {
  // Two kinds of bad text: control characters that XML 1.0 does not allow even as references, and
  // bytes that are not UTF-8. The first literal is split because "\x01b" would be read as one
  // longer hex escape.
  for (const std::string& text : {std::string("/a\x01"
                                              "b/"),
                                  std::string("/\xC1\xF9/"), std::string("/a\x1F/")}) {
    EXPECT_THAT([&] { XmlAttributeText(text); },
                ThrowsMessage<Error>(StrEq(text + " cannot be written into an XML file")));
  }
}

// Three subtitles by the second and one of three frames, the last running to frame 100.
constexpr std::string_view kList =
    "00000001 02 10 27 15 30 00\r\n"
    "00000026 02 10 27 15 30 01\r\n"
    "00000051 02 10 27 15 30 02\r\n"
    "00000098 02 10 27 15 30 03\r\n"
    "00000100";

// One job in its own temporary folder. A test changes job first and then calls Go, which takes the
// settings as they are at that moment.
struct SpumuxRun {
  TempDir dir;
  SubtitleJob job;

  SpumuxRun() {
    job.format_id = "spumux";
    job.list_file = dir.File("tape.dvdt");
    job.scenarist.pictures_folder = dir.File("pics");
    // Made before the run, so that FilesIn can list the folder even after a run that was refused
    // and wrote nothing.
    fs::create_directory(job.scenarist.pictures_folder);
  }
  // The result is expected beside the list file, under the same name with the extension xml.
  std::string Xml() const { return dir.File("tape.xml"); }
  // Ends in "/" so that a picture's file name can be appended directly.
  std::string Pictures() const { return dir.File("pics") + "/"; }

  // Writes the list file anew on each call. Errors of the job pass through to the caller, which
  // the refusal tests rely on.
  SubtitleJobResult Go(std::string_view list = kList) {
    WriteFileBytes(job.list_file, list);
    return RunSubtitleJob(job);
  }
};

// Bare names in a set, since a directory is listed in no fixed order. Subfolders are listed as
// well, not only regular files.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(SpumuxFormat, WritesTheXmlFileForSpumux) {
  // The default settings, then each setting that changes the file.
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(SubtitleJob&);
    const char* attributes;  // after image="...", for every line
  } const rows[] = {
      {"text area at left/top", [](SubtitleJob&) {}, " xoffset=\"110\" yoffset=\"410\"/>"},
      {"another position",
       [](SubtitleJob& job) {
         job.scenarist.left = 0;
         job.scenarist.top = 3;
       },
       " xoffset=\"0\" yoffset=\"3\"/>"},
      {"full screen",
       [](SubtitleJob& job) { job.scenarist.picture_size = PictureSize::kFullScreen; },
       " xoffset=\"0\" yoffset=\"0\"/>"},
      {"forced", [](SubtitleJob& job) { job.scenarist.display_start = DisplayStart::kForced; },
       " xoffset=\"110\" yoffset=\"410\" force=\"yes\"/>"},
      // Ends are always written: spumux would stretch an open end to the next start
      // and over any gap before it.
      {"timed ends", [](SubtitleJob& job) { job.scenarist.end_times = EndTimes::kTimed; },
       " xoffset=\"110\" yoffset=\"410\"/>"},
  };
  for (const Row& row : rows) {
    SpumuxRun run;
    row.change(run.job);
    const SubtitleJobResult result = run.Go();
    EXPECT_EQ(result.subtitle_file, run.Xml());
    EXPECT_EQ(result.subtitles, 4);
    const std::string p = run.Pictures();
    // Ends are the next start, moved back only where the rounded stop would pass it. From 0.00 to
    // 1.00 is 90000 ticks, which round up to 90112, so the end becomes 0.99; from 2.00 to 3.88 is
    // 169200 ticks, which round down to 168960, so 3.88 stays. The last end comes from the list's
    // closing frame 100, at 4.00.
    EXPECT_EQ(ReadFileBytes(run.Xml()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<subpictures>\n"
              "  <stream>\n"
              "    <spu start=\"00:00:00.00\" end=\"00:00:00.99\" image=\"" +
                  p + "021027153000.1.png\"" + row.attributes +
                  "\n"
                  "    <spu start=\"00:00:01.00\" end=\"00:00:01.99\" image=\"" +
                  p + "021027153001.2.png\"" + row.attributes +
                  "\n"
                  "    <spu start=\"00:00:02.00\" end=\"00:00:03.88\" image=\"" +
                  p + "021027153002.3.png\"" + row.attributes +
                  "\n"
                  "    <spu start=\"00:00:03.88\" end=\"00:00:03.99\" image=\"" +
                  p + "021027153003.4.png\"" + row.attributes +
                  "\n"
                  "  </stream>\n"
                  "</subpictures>\n")
        << row.name;
    // Comparing the whole set also catches surplus or temporary files left in the folder.
    EXPECT_EQ(FilesIn(run.Pictures()),
              (std::set<std::string>{"021027153000.1.png", "021027153001.2.png",
                                     "021027153002.3.png", "021027153003.4.png"}))
        << row.name;
  }
}

TEST(SpumuxFormat, NamesThePicturesFolderAbsoluteAndEscaped) {
  SpumuxRun run;
  const fs::path folder = run.dir.Path() / Utf8Path("DVD & \"磁带\" <1>");
  std::error_code refused;
  // The error_code overload reports a refused name by returning false instead of throwing, so the
  // test can be skipped there.
  if (!fs::create_directory(folder, refused)) {
    GTEST_SKIP() << "this system's file names cannot hold '\"', '<' and '>' (Windows)";
  }
  run.job.scenarist.pictures_folder = folder.string() + "/";  // no second "/"
  run.Go();
  EXPECT_THAT(ReadFileBytes(run.Xml()),
              ::testing::HasSubstr(" image=\"" + run.dir.Path().string() +
                                   "/DVD &amp; &quot;磁带&quot; &lt;1&gt;/021027153001.2.png\""));
  // The escaping belongs to the XML text alone; on disk the folder keeps its real name.
  EXPECT_TRUE(fs::exists(folder / "021027153001.2.png"));
}

TEST(SpumuxFormat, EmptyPicturesFolderMeansTheXmlFilesFolder) {
  SpumuxRun run;
  // The attribute must still hold a full path, not a bare file name, since spumux may run in
  // another folder.
  run.job.scenarist.pictures_folder.clear();
  run.Go();
  EXPECT_THAT(ReadFileBytes(run.Xml()), ::testing::HasSubstr(" image=\"" + run.dir.Path().string() +
                                                             "/021027153000.1.png\""));
  EXPECT_TRUE(fs::exists(run.dir.Path() / "021027153003.4.png"));
}

QImage ReadPng(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  // fromRawData does not copy, so bytes must live until fromData has decoded it, which it does
  // within this statement. Data that cannot be decoded gives a null image of size 0 x 0, which the
  // caller's size check catches.
  return QImage::fromData(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "PNG");
}

TEST(SpumuxFormat, PicturesAreTheScenaristPicturesInThePaletteColors) {
  struct Row {
    const char* name;
    void (*change)(ScenaristSettings&);
  } const rows[] = {
      // White text, black borders at contrasts 12 and 9, transparent background.
      {"defaults", [](ScenaristSettings&) {}},
      {"own colors and a visible background",
       [](ScenaristSettings& s) {
         s.font_color = 6, s.font_contrast = 14;                  // yellow
         s.inner_border_color = 0, s.inner_border_contrast = 15;  // blue
         s.outer_border_color = 15, s.outer_border_contrast = 1;  // 125, 0, 125
         s.background_color = 8, s.background_contrast = 4;       // grey
         s.inner_border_size = 2;
       }},
      {"full screen, outer border only",
       [](ScenaristSettings& s) {
         // The 352 x 288 size must match the full_screen branch below. Left and top now place the
         // text inside the picture, so the redrawn picture depends on them too.
         s.picture_size = PictureSize::kFullScreen, s.video_width = "352", s.video_height = "288";
         s.left = 30, s.top = 200, s.draw_inner_border = false;
       }},
  };
  for (const Row& row : rows) {
    SpumuxRun run;
    row.change(run.job.scenarist);
    run.Go();
    const ScenaristSettings& s = run.job.scenarist;
    const bool full_screen = s.picture_size != PictureSize::kTextArea;
    // In text area mode the picture size is not a setting: it follows from the font, the borders
    // and the stamp text.
    const StampBox box = MeasureStampBox(s.font, BorderSum(s), run.job.stamp);
    const int width = full_screen ? 352 : box.width;
    const int height = full_screen ? 288 : box.height;
    // The same drawing in the key colors, as the Scenarist picture of this subtitle.
    const IndexedPicture keys =
        DrawSubBitmap(ScenaristBitmapInfo("15:30:01\r\n2002.10.27", "", width, height, s));
    // The key colors stand for roles, not for visible colors: white is background, black is text,
    // red is the inner border and blue the outer. An index outside these four makes at() throw, so
    // a stray key color fails the test.
    const std::map<uint8_t, QRgb> color_of = {
        {ColorTableIndex(kWhite), SpumuxColor(s.background_color, s.background_contrast)},
        {ColorTableIndex(kBlack), SpumuxColor(s.font_color, s.font_contrast)},
        {ColorTableIndex(kRed), SpumuxColor(s.inner_border_color, s.inner_border_contrast)},
        {ColorTableIndex(kBlue), SpumuxColor(s.outer_border_color, s.outer_border_contrast)},
    };
    const QImage picture = ReadPng(run.dir.Path() / "pics" / "021027153001.2.png")
                               .convertToFormat(QImage::Format_ARGB32);
    // Must hold before the loop, which reads pixels of both pictures by the same coordinates.
    ASSERT_EQ(picture.size(), QSize(width, height)) << row.name;
    std::set<QRgb> seen;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(picture.pixel(x, y), color_of.at(keys.At(x, y)))
            << row.name << " at " << x << "," << y;
        seen.insert(picture.pixel(x, y));
      }
    }
    // Guards against an empty drawing that would match itself. The default borders are both black
    // and count as two colors only because contrasts 12 and 9 give different alphas.
    EXPECT_EQ(seen.size(), s.draw_inner_border ? 4u : 3u) << row.name;
  }
}

// Alpha is contrast * 17, which spreads 0 to 15 over 0 to 255: contrast 9 gives 153.
TEST(SpumuxColor, ContrastBecomesAlphaThatSpumuxTurnsBack) {
  EXPECT_EQ(SpumuxColor(3, 15), qRgba(255, 255, 255, 255));
  EXPECT_EQ(SpumuxColor(2, 9), qRgba(0, 0, 0, 153));
  EXPECT_EQ(SpumuxColor(14, 1), qRgba(222, 125, 0, 17));
  EXPECT_EQ(SpumuxColor(3, 0), qRgba(0, 0, 0, 0));  // every color alike when invisible
  for (int contrast = 0; contrast <= 15; ++contrast) {
    // Taking the upper four bits undoes the factor 17 for each contrast: 153 >> 4 is 9 again.
    EXPECT_EQ(qAlpha(SpumuxColor(7, contrast)) >> 4, contrast);
  }
}

TEST(EncodeIndexedPng, WritesAPalettePngThatReadsBackPixelForPixel) {
  std::array<QRgb, 16> colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    // Each entry differs in red, green and alpha, so a swapped index shows up. Entry 0 has alpha 0
    // and is the transparent case below.
    colors[i] =
        qRgba(static_cast<int>(i) * 16, 255 - static_cast<int>(i), 7, static_cast<int>(i) * 17);
  }
  // Runs, single pixels and every entry, on rows of odd width.
  IndexedPicture picture(21, 5, 3);
  for (int32_t x = 0; x < 16; ++x) picture.Set(x, 1, static_cast<uint8_t>(x));
  // The last pixel of the last row, which would move if rows were padded or cut wrongly.
  picture.Set(20, 4, 15);
  picture.Set(0, 0, 0);
  const std::string png = EncodeIndexedPng(picture, colors);
  // The signature (8 bytes) and the header chunk without its 4-byte checksum make 29 bytes: width
  // 0x15 = 21, height 5, 8 bits a pixel, palette color. The explicit length is needed because the
  // literal holds zero bytes.
  EXPECT_EQ(png.substr(0, 33 - 4), std::string("\x89PNG\r\n\x1A\n"
                                               "\0\0\0\x0DIHDR\0\0\0\x15\0\0\0\x05\x08\x03\0\0\0",
                                               29));
  // The closing chunk has no data, so its 12 bytes are fixed, and nothing may follow them.
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
  const QImage image =
      QImage::fromData(QByteArray::fromRawData(png.data(), static_cast<qsizetype>(png.size())),
                       "PNG")
          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(21, 5));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 21; ++x) {
      const QRgb expected = colors[picture.At(x, y)];
      // A fully transparent pixel keeps no color worth comparing.
      if (qAlpha(expected) == 0) {
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
      } else {
        EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

// Each row passes the limit in one direction only, so width and height are both seen to be
// checked.
TEST(SpumuxFormat, RefusesPicturesLargerThanSpumuxReads) {
  struct Row {
    const char* width;
    const char* height;
    const char* message;
  } const rows[] = {
      {"722", "576",
       "the subtitle pictures would be 722 x 576 pixels; spumux reads at most "
       "720 x 576 (a smaller font or a shorter template helps)"},
      {"720", "578",
       "the subtitle pictures would be 720 x 578 pixels; spumux reads at most "
       "720 x 576 (a smaller font or a shorter template helps)"},
  };
  for (const Row& row : rows) {
    SpumuxRun run;
    run.job.scenarist.picture_size = PictureSize::kFullScreen;
    run.job.scenarist.video_width = row.width;
    run.job.scenarist.video_height = row.height;
    EXPECT_THAT([&] { run.Go(); }, ThrowsMessage<Error>(StrEq(row.message)));
    // The size is refused before anything is written, so neither the XML file nor a single picture
    // appears.
    EXPECT_FALSE(fs::exists(run.Xml()));
    EXPECT_TRUE(FilesIn(run.Pictures()).empty());
  }
  // The largest picture is taken.
  SpumuxRun run;
  run.job.scenarist.picture_size = PictureSize::kFullScreen;
  run.job.scenarist.video_height = "576";
  EXPECT_EQ(run.Go().subtitles, 4);
}

TEST(SpumuxFormat, APictureThatCannotBeSavedLeavesTheOlderFiles) {
  SpumuxRun run;
  // A folder under the third picture's name makes that save fail after two pictures have been
  // drawn.
  fs::create_directory(run.dir.Path() / "pics" / "021027153002.3.png");  // in the way
  WriteFileBytes(run.Xml(), "an older file");
  WriteFileBytes(run.Pictures() + "021027153000.1.png", "an older picture");
  EXPECT_THAT([&] { run.Go(); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + run.Pictures() +
                                             "021027153002.3.png (Is a directory)")));
  // The two pictures drawn before the failure do not replace or join the older files.
  EXPECT_EQ(ReadFileBytes(run.Xml()), "an older file");
  EXPECT_EQ(ReadFileBytes(run.Pictures() + "021027153000.1.png"), "an older picture");
  // The second picture must be absent although it was drawn, and no temporary file may remain. The
  // blocking folder is itself one of the two names.
  EXPECT_EQ(FilesIn(run.Pictures()),
            (std::set<std::string>{"021027153000.1.png", "021027153002.3.png"}));
}

TEST(SpumuxFormat, ACancelledRunKeepsAWholeFile) {
  SpumuxRun run;
  // Written by hand because Go passes no Progress to the job.
  WriteFileBytes(run.job.list_file, kList);
  Progress progress;
  // Cancelled before the start, so the run stops without a single subtitle.
  progress.Cancel();
  EXPECT_THROW(RunSubtitleJob(run.job, &progress), Cancelled);
  // Cancelling still closes the open elements, which leaves well-formed XML with an empty stream,
  // unlike a failed save, after which the older file stays.
  EXPECT_EQ(ReadFileBytes(run.Xml()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<subpictures>\n"
            "  <stream>\n"
            "  </stream>\n"
            "</subpictures>\n");
}

}  // namespace
}  // namespace tembrix
