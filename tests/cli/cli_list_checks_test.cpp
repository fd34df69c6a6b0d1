// SPDX-License-Identifier: GPL-3.0-or-later
// What tembrix-cli tells about the lists, templates and options it is given, run as a
// user would run it, and what the programs that read its outputs make of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFixture;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// Runs the command-line program on small lists in a temporary folder and compares its exit status,
// its messages and the files it leaves. Tests of refusals walk a table of inputs with the message
// expected for each; where an old output must survive, they first fill it with "precious", so a
// refusal that came after the file was opened would show. The sound list used as a base has
// records at frames 1, 26 and 51 and ends at frame 100. At 25 frames a second that is two seconds
// from 10:15:58 and, after a jump of the clock, two from 18:00:00.
constexpr const char* kList =
    "00000001 03 06 15 10 15 58\r\n"
    "00000026 03 06 15 10 15 59\r\n"
    "00000051 03 06 15 18 00 00\r\n"
    "00000100";

class CliListChecks : public ::testing::Test {
 protected:
  // Must stay declared before list_, whose initializer calls it: members are initialized in the
  // order of their declaration.
  TempDir dir_;
  std::string list_ = dir_.File("tape.dvdt");
};

// What counts is the first line: a list line has seven words, a frame and six for date and time,
// so a line of six is refused as well. Readable text is quoted back, while bytes unfit for a
// terminal are only called binary data.
TEST_F(CliListChecks, AFileThatIsNoListIsToldAsSuchAndTheOutputStays) {
  struct Case {
    const char* name;
    // A std::string, so that content with NUL bytes keeps its full length. The PNG case therefore
    // gives its length: 8 signature bytes, 4 length bytes and the 4 letters of IHDR make 16, where
    // a plain literal would end at the first NUL.
    std::string bytes;
    std::string line_one;
  } const cases[] = {
      {"a DV video", ReadFileBytes(DvFixture("pal.dv")), "binary data, not text"},
      {"an AVI", ReadFileBytes(DvFixture("pal.avi")), "binary data, not text"},
      {"a PNG picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "binary data, not text"},
      {"a text", "Shopping list\nmilk\n", "'Shopping list'"},
      {"a Matroska header with no NUL", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01",
       "binary data, not text"},
      {"control bytes for words", "\x01 \x02 \x03 \x04 \x05 \x06 \x07\r\n00000100",
       "binary data, not text"},
      {"a first line of six words", "00000001 03 06 15 10 15\r\n00000100",
       "'00000001 03 06 15 10 15'"},
  };
  // The cases share the file name given.avi, so the difference between the messages can come only
  // from the bytes, not from the extension.
  for (const Case& c : cases) {
    const std::string given = dir_.File("given.avi");
    WriteFileBytes(given, c.bytes);
    const std::string expected = "tembrix-cli: " + given +
                                 " is not a date-time list (line 1: " + c.line_one +
                                 "); tembrix-cli extract makes one from a DV video\n";
    for (const char* command : {"subtitles", "recordings"}) {
      // Written anew for each command, so that damage done by one run is not blamed on the next.
      WriteFileBytes(dir_.File("keep.srt"), "precious");
      std::string out, err;
      // Only subtitles gets an output file; recordings prints to standard output, which must stay
      // empty. The command is compared as a std::string because comparing two char pointers would
      // compare addresses, not letters.
      EXPECT_EQ(RunCli(std::string(command) + " " + ShellQuote(given) + " --format " +
                           (command == std::string("subtitles") ? "srt -o " : "csv ") +
                           (command == std::string("subtitles") ? ShellQuote(dir_.File("keep.srt"))
                                                                : std::string()),
                       &out, &err),
                1)
          << c.name << " " << command;
      EXPECT_EQ(err, expected) << c.name << " " << command;
      EXPECT_EQ(out, "") << c.name << " " << command;
      EXPECT_EQ(ReadFileBytes(dir_.File("keep.srt")), "precious") << c.name << " " << command;
    }
  }
}

// With no end-frame line, the record at frame 26 gives up its own subtitle and serves as the end.
// One subtitle and one recording are left, both running from frame 1 through frame 26.
TEST_F(CliListChecks, AListWithoutItsEndFrameLineWarnsAndItsLastRecordEndsIt) {
  WriteFileBytes(list_, "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59");
  const std::string warning = "tembrix-cli: warning: " + list_ +
                              " was not finished (no end-frame line): its last record only "
                              "ends it\n";
  std::string out, err;
  // (the standard is given: two records are too few to tell it, which would warn too)
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --tv-type pal", &out, &err), 0) << err;
  // Compares the whole of standard error, so a second warning would fail the test too.
  EXPECT_EQ(err, warning);
  // Without -o the subtitles go beside the list, tape.dvdt giving tape.sub. The end is 26 and not
  // 25: a subtitle otherwise stops one frame before the next record, but here the last record is
  // itself the end.
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")), "{1}{26}10:15:58|2003.06.15\r\n");
  out.clear();
  err.clear();
  EXPECT_EQ(RunCli("recordings " + ShellQuote(list_) + " --format csv --tv-type pal", &out, &err),
            0)
      << err;
  EXPECT_EQ(err, warning);
  // Frames 1 to 26 are 26 frames, and 26 / 25 gives 1.040 seconds. The end time is still 10:15:58,
  // as the record of 10:15:59 does not count as part of the recording.
  EXPECT_EQ(out,
            "number,first_frame,start,end,duration_seconds\n"
            "1,1,2003-06-15 10:15:58,2003-06-15 10:15:58,1.040\n");
  // A finished list says nothing.
  WriteFileBytes(list_, kList);
  // Emptied so that nothing of the run before can be left in the comparison.
  out.clear();
  err.clear();
  EXPECT_EQ(RunCli("recordings " + ShellQuote(list_), &out, &err), 0);
  EXPECT_EQ(err, "");
}

// Both commands must give the same message for the same bad word, converted to UTF-8 before it is
// shown.
TEST_F(CliListChecks, RecordingsQuoteABadWordAsSubtitlesDo) {
  struct Case {
    const char* name;
    const char* word;    // as the list holds it
    // The GB18030 bytes CA AE come out as the UTF-8 character; a byte that cannot be converted
    // becomes EF BF BD, the replacement character U+FFFD.
    const char* quoted;  // as both commands quote it
  } const cases[] = {
      {"十 in GB18030", "\xCA\xAE", "十"},
      // A lone 0x9B is no GB18030 character (and a C1 control byte on some terminals):
      // it never reaches the terminal as it is.
      {"a lone 0x9B", "\x9B", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(list_, std::string("00000001 03 06 ") + c.word + " 10 15 58\r\n00000100");
    std::string out, err;
    EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_), &out, &err), 1) << c.name;
    const std::string message =
        "tembrix-cli: " + list_ + ": line 1: '" + c.quoted + "' is not a valid integer value\n";
    EXPECT_EQ(err, message) << c.name;
    out.clear();
    err.clear();
    EXPECT_EQ(RunCli("recordings " + ShellQuote(list_), &out, &err), 1) << c.name;
    EXPECT_EQ(err, message) << c.name;
    EXPECT_EQ(out, "") << c.name;
  }
}

// A file given as a preset that holds no preset item (a video, a list, another program's
// INI file) is refused naming it, by preset show and by --preset alike, before any output
// is touched; a preset that we saved with nothing but empty lists is empty and loads.
TEST_F(CliListChecks, AFileWithoutAPresetItemIsRefusedAsAPreset) {
  // The last case holds a section's name without brackets: plain text with that name is no
  // section.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a DV video", ReadFileBytes(DvFixture("pal.dv"))},
      {"a date-time list", kList},
      {"another program's INI file", "[Desktop Entry]\nName=Tembrix\nExec=tembrix\n"},
      {"a text", "Subtitles Fomat\n"},
  };
  // A sound list, so that the subtitles run below can fail over the preset alone.
  WriteFileBytes(list_, kList);
  const std::string preset = dir_.File("given.ini");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(preset, c.bytes);
    const std::string message =
        "tembrix-cli: " + preset +
        " holds no preset: none of its sections is one a preset keeps (\"Subtitles Fomat\", "
        "\"Sonic Scenarist\" and the like); tembrix-cli preset save makes one\n";
    std::string out, err;
    EXPECT_EQ(RunCli("preset show " + ShellQuote(preset), &out, &err), 1);
    EXPECT_EQ(err, message);
    EXPECT_EQ(out, "");
    // The run below has no -o, so this is the file it would write by default.
    WriteFileBytes(dir_.File("tape.sub"), "precious");
    out.clear();
    err.clear();
    EXPECT_EQ(
        RunCli("subtitles " + ShellQuote(list_) + " --preset " + ShellQuote(preset), &out, &err),
        1);
    EXPECT_EQ(err, message);
    EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")), "precious");
  }

  // Saved with an empty list only, a preset has no section left: it loads, as the
  // defaults.
  WriteFileBytes(dir_.File("none.txt"), "");
  const std::string empty = dir_.File("empty.ini");
  // Asserted, since the checks that follow read this file. A months list with no entries leaves no
  // section to write, and the saved preset is a file of zero bytes.
  ASSERT_EQ(RunCli("preset save " + ShellQuote(empty) + " --item months --months-file " +
                   ShellQuote(dir_.File("none.txt"))),
            0);
  ASSERT_EQ(ReadFileBytes(empty), "");
  std::string out, err;
  EXPECT_EQ(RunCli("preset show " + ShellQuote(empty), &out, &err), 0) << err;
  // The default window for two-digit years spans a hundred years, 1993 to 2092, so a year 03 in a
  // list means 2003.
  EXPECT_THAT(out, HasSubstr("year-from: 1993 (to 2092)\n"));
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --preset " + ShellQuote(empty), &out, &err),
            0)
      << err;
  // The first 27 characters are the first subtitle in the default format up to its carriage
  // return: 7 for the two frame numbers, 8 for the time, 1 for the bar, 10 for the date and 1 for
  // the return.
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")).substr(0, 27), "{1}{25}10:15:58|2003.06.15\r");
  // One known section is enough, whatever else the file holds.
  WriteFileBytes(preset, "[Desktop Entry]\r\nName=x\r\n[AM Symbol]\r\nV=*am*\r\n");
  EXPECT_EQ(RunCli("preset show " + ShellQuote(preset), &out, &err), 0) << err;
  // The value is stored between asterisks, and these are not part of the symbol shown.
  EXPECT_THAT(out, HasSubstr("am: am\n"));
}

// A text list with a bad word is a list: the word is named at its line, whatever byte
// makes it bad and whichever line holds it, the first one too.
TEST_F(CliListChecks, ABadWordOfATextListIsNamedAtItsLine) {
  // Unlike the file made wholly of control bytes, these lists have one bad word among good ones,
  // so they are not called binary. The control byte appears in the message as an escape such as
  // \x0C and never raw.
  struct Case {
    const char* name;
    std::string list;
    std::string message;  // after "FILE: "
  } const cases[] = {
      {"a form feed in a word of line 2",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\f\r\n00000100",
       "line 2: '59\\x0C' is not a valid integer value"},
      {"a hexadecimal first frame", "$0000001 03 06 15 10 15 58\r\n00000100",
       "line 1: '$0000001' is not a valid integer value"},
      {"an escape at the end of line 1", "00000001 03 06 15 10 15 58\x1B[2J\r\n00000100",
       "line 1: '58\\x1B[2J' is not a valid integer value"},
      {"a bad end frame", "00000001 03 06 15 10 15 58\r\n0000010\v",
       "line 2: '0000010\\x0B' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(list_, c.list);
    const std::string expected = "tembrix-cli: " + list_ + ": " + c.message + "\n";
    // Each entry carries its own --format, so the command word is only the beginning of the
    // string.
    for (const char* command :
         {"subtitles --format microdvd", "subtitles --format srt", "recordings --format csv"}) {
      WriteFileBytes(dir_.File("keep.sub"), "precious");
      std::string out, err;
      // Decides whether -o is added: recordings is left to print to standard output.
      const bool subtitles = std::string(command).starts_with("subtitles");
      EXPECT_EQ(RunCli(std::string(command) + " " + ShellQuote(list_) +
                           (subtitles ? " -o " + ShellQuote(dir_.File("keep.sub")) : ""),
                       &out, &err),
                1)
          << c.name << " " << command;
      EXPECT_EQ(err, expected) << c.name << " " << command;
      EXPECT_EQ(out, "") << c.name << " " << command;
      EXPECT_EQ(ReadFileBytes(dir_.File("keep.sub")), "precious") << c.name << " " << command;
    }
  }
}

// Frames that do not increase would make times that end before they start: the formats
// timed by the frames and the recordings refuse the list, naming the line, before any
// file is touched; MicroDVD and Scenarist carry the frame numbers as they stand.
TEST_F(CliListChecks, FramesThatDoNotIncreaseAreRefusedByTheTimedOutputs) {
  // The end frame is held to a rule of its own: it is compared with the last record, and 10 is
  // before 26. The records themselves are compared each with the one before it, and the first must
  // be at least 1.
  struct Case {
    const char* name;
    const char* list;
    const char* message;
  } const cases[] = {
      {"frames going back",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
       "00000020 03 06 15 10 16 00\r\n00000100",
       "line 3: frame 00000020 does not come after frame 00000026 of line 2"},
      {"a record at frame 0", "00000000 03 06 15 10 15 58\r\n00000100",
       "line 1: frame 00000000: the frames of a list count from 1"},
      {"the end before the last record",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000010",
       "line 3: the end frame 00000010 is before frame 00000026 of line 2, the last record"},
  };
  // Made in advance, so that a refusal cannot be due to a missing folder and a picture drawn too
  // early would be found in it.
  std::filesystem::create_directory(dir_.Path() / "pics");
  for (const Case& c : cases) {
    WriteFileBytes(list_, c.list);
    for (const char* format : {"srt", "webvtt", "ass", "spumux"}) {
      const std::string output = dir_.File(std::string("out.") + format);
      WriteFileBytes(output, "precious");
      std::string out, err;
      // The same options go to all four formats, so the loop needs no special case for the one
      // that draws pictures.
      EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --format " + format + " --pictures " +
                           ShellQuote(dir_.File("pics")) + " -o " + ShellQuote(output),
                       &out, &err),
                1)
          << c.name << " " << format;
      EXPECT_EQ(err, "tembrix-cli: " + list_ + ": " + c.message + "\n") << c.name << " " << format;
      EXPECT_EQ(ReadFileBytes(output), "precious") << c.name << " " << format;
    }
    // Checked once the refused formats have run and before the accepted ones, which do write
    // files.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "pics")) << c.name;
    for (const char* format : {"table", "ffmetadata", "dvdauthor"}) {
      std::string out, err;
      EXPECT_EQ(RunCli("recordings " + ShellQuote(list_) + " --format " + format, &out, &err), 1)
          << c.name << " " << format;
      EXPECT_EQ(err, "tembrix-cli: " + list_ + ": " + c.message + "\n") << c.name << " " << format;
      EXPECT_EQ(out, "") << c.name << " " << format;
    }
    // These two must succeed on the very lists refused above. Their pictures go to the test's main
    // folder and not to pics, which has to be empty again when the next case checks it.
    for (const char* format : {"microdvd", "scenarist"}) {
      std::string out, err;
      EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --format " + format + " --pictures " +
                           ShellQuote(dir_.Path().string()),
                       &out, &err),
                0)
          << c.name << " " << format << ": " << err;
    }
  }
}

// FFmpeg refused the chapters of such a list (END before START); a list in order gives
// chapters that FFmpeg reads and puts into the video where the recordings start.
TEST_F(CliListChecks, FfmpegTakesTheChaptersOfAListInOrder) {
  // The times are checked through FFmpeg's own reading of the file, not by comparing the text of
  // the chapters.
  WriteFileBytes(list_, kList);
  std::string chapters;
  ASSERT_EQ(RunCli("recordings " + ShellQuote(list_) + " --format ffmetadata", &chapters), 0)
      << chapters;
  WriteFileBytes(dir_.File("chapters.txt"), chapters);
  std::string output;
  // Input 0 is a generated picture at 25 frames a second and input 1 the chapter file: -map 0
  // takes the streams from the first, -map_chapters 1 the chapters from the second. Four seconds
  // are 100 frames, the length of the list.
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25 -i " +
                           ShellQuote(dir_.File("chapters.txt")) + " -map 0 -map_chapters 1 -t 4 " +
                           ShellQuote(dir_.File("v.mkv")),
                       &output),
            0)
      << output;
  output.clear();
  ASSERT_EQ(
      RunCommand("ffprobe -v error -show_entries chapter=start_time,end_time:chapter_tags=title "
                 "-of csv=p=0 " +
                     ShellQuote(dir_.File("v.mkv")),
                 &output),
      0)
      << output;
  // Frame 51 starts at (51 - 1) / 25 = 2 seconds, and frame 100 ends at 4. The record at frame 26
  // adds no chapter because its clock runs on by one second from the record before.
  EXPECT_EQ(output,
            "0.000000,2.000000,2003-06-15 10:15:58\n"
            "2.000000,4.000000,2003-06-15 18:00:00\n");
}

// A correction shifts every record by the same amount, and each corrected date must stay within
// the hundred years that two digits can tell apart. The message names the first line that leaves
// them.
TEST_F(CliListChecks, ACorrectionThatLeavesTheYearWindowIsAnErrorBeforeAnyFile) {
  WriteFileBytes(list_, kList);
  struct Case {
    const char* option;
    const char* message;
  } const cases[] = {
      {"--first-record '9999-12-31 23:59:59'",
       "line 1: the clock correction takes 2003-06-15 10:15:58 to 9999-12-31 23:59:59, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"--first-record '1992-12-31 23:59:59'",
       "line 1: the clock correction takes 2003-06-15 10:15:58 to 1992-12-31 23:59:59, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"--clock-offset=+36500d",
       "line 1: the clock correction takes 2003-06-15 10:15:58 to 2103-05-22 10:15:58, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"--clock-offset=-3650000d",
       "line 1: the clock correction takes 2003-06-15 10:15:58 beyond the calendar's years 1 to "
       "9999"},
      // The first record stays inside; the third leaves the window.
      {"--first-record '2092-12-31 23:59:00'",
       "line 3: the clock correction takes 2003-06-15 18:00:00 to 2093-01-01 07:43:02, outside "
       "the years 1993 to 2092 that two-digit years stand for"},
      {"--year-from 1950 --clock-offset=+20000d",
       "line 1: the clock correction takes 2003-06-15 10:15:58 to 2058-03-18 10:15:58, outside "
       "the years 1950 to 2049 that two-digit years stand for"},
  };
  std::filesystem::create_directory(dir_.Path() / "pics");
  for (const Case& c : cases) {
    // MicroDVD is refused here too, although it accepts frames out of order: its text shows the
    // date, which would be wrong.
    for (const char* format : {"microdvd", "srt", "scenarist"}) {
      const std::string output = dir_.File(std::string("keep.") + format);
      WriteFileBytes(output, "precious");
      std::string out, err;
      EXPECT_EQ(
          RunCli("subtitles " + ShellQuote(list_) + " " + c.option + " --format " + format +
                     " --pictures " + ShellQuote(dir_.File("pics")) + " -o " + ShellQuote(output),
                 &out, &err),
          1)
          << c.option;
      EXPECT_EQ(err, "tembrix-cli: " + list_ + ": " + c.message + "\n") << c.option;
      EXPECT_EQ(ReadFileBytes(output), "precious") << c.option;
    }
  }
  // One check after all the cases is enough, since nothing in this test may write to the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "pics"));
  // At the window's edges the corrected dates still show their own years.
  std::string out, err;
  // The first record is moved to 16:00:00 on the last day of the window. The third follows 7:44:02
  // later, at 23:44:02, still on that day.
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) +
                       " --first-record '2092-12-31 16:00:00' --template '{Y}.{NN}.{DD} {HH}' -o " +
                       ShellQuote(dir_.File("edge.sub")),
                   &out, &err),
            0)
      << err;
  EXPECT_EQ(ReadFileBytes(dir_.File("edge.sub")),
            "{1}{25}2092.12.31 16\r\n{26}{50}2092.12.31 16\r\n{51}{100}2092.12.31 23\r\n");
}

// Unknown or unclosed placeholders do not stop the run: the exit status is 0 and their text passes
// into the subtitle unchanged.
TEST_F(CliListChecks, TemplateTextThatIsNoPlaceholderWarnsOnceAndStaysAsWritten) {
  WriteFileBytes(list_, kList);
  struct Case {
    // Two --template options make two lines of one subtitle, joined by a bar in MicroDVD. A
    // placeholder that is unknown twice, as in {Q}{Q}, is named once in the warning.
    const char* templates;
    const char* warning;  // "" for none
    const char* first_line;
  } const cases[] = {
      {"--template '{Q} {HH'",
       "the template holds unknown placeholder {Q}, unclosed brace in '{HH'; they are shown as "
       "written",
       "{1}{25}{Q} {HH\r\n"},
      {"--template '{HH}' --template '{Q}{Q} {Y}'",
       "the template holds unknown placeholder {Q}; it is shown as written",
       "{1}{25}10|{Q}{Q} 2003\r\n"},
      {"--template '{hh}:{mm} {AM}{DW}'", "", "{1}{25}10:15 AMSunday\r\n"},
      // Braces around a placeholder are text of their own.
      {"--template 'A{{SS}}B'", "", "{1}{25}A{58}B\r\n"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " " + c.templates, &out, &err), 0)
        << c.templates;
    // Tests the first character of the warning, which is the terminating zero for an empty string;
    // then standard error must be empty.
    EXPECT_EQ(err, *c.warning ? std::string("tembrix-cli: warning: ") + c.warning + "\n" : "")
        << c.templates;
    EXPECT_THAT(ReadFileBytes(dir_.File("tape.sub")), ::testing::StartsWith(c.first_line))
        << c.templates;
  }
}

// A rate is a whole number or a fraction of whole numbers, with a value from 1 to 240.
TEST_F(CliListChecks, RateTakesWhatTheHelpSays) {
  WriteFileBytes(list_, kList);
  // Rejected for different reasons: 0, 1/2 and 25/2000000 are below 1, 241 and the long number
  // above 240, 1/0 has no value, 25.0 is not a form taken and -25 is negative.
  for (const char* rate : {"99999999999", "0", "1/0", "241", "25/2000000", "1/2", "25.0", "-25"}) {
    std::string out, err;
    EXPECT_EQ(RunCli("recordings " + ShellQuote(list_) + " --rate " + rate, &out, &err), 1) << rate;
    EXPECT_EQ(err, std::string("tembrix-cli: option --rate takes frames per second, 25 or "
                               "30000/1001 (from 1 to 240), not '") +
                       rate + "'\nTry 'tembrix-cli recordings --help'.\n")
        << rate;
  }
  // 240 itself is accepted, so the upper bound is inclusive.
  for (const char* rate : {"25", "30000/1001", "24000/1001", "50", "240"}) {
    std::string out;
    EXPECT_EQ(RunCli("recordings " + ShellQuote(list_) + " --rate " + rate, &out), 0) << rate;
  }
}

TEST_F(CliListChecks, DvdauthorChaptersPastNinetyNineWarn) {
  // One recording a second hour: every record starts one.
  std::string list;
  // The records are 25 frames apart on the tape but a minute apart on the clock, and such a jump
  // starts a new recording. The last, i = 99, is at frame 2476 with the time 01:39:00.
  for (int i = 0; i < 100; ++i) {
    char line[48];
    std::snprintf(line, sizeof line, "%08d 03 06 15 %02d %02d 00\r\n", 1 + 25 * i, i / 60, i % 60);
    list += line;
  }
  list += "00002500";
  WriteFileBytes(list_, list);
  std::string out, err;
  EXPECT_EQ(
      RunCli("recordings " + ShellQuote(list_) + " --format dvdauthor --tv-type pal", &out, &err),
      0);
  // One more than the limit brings the warning, yet the run succeeds.
  EXPECT_EQ(err,
            "tembrix-cli: warning: 100 chapters: dvdauthor takes at most 99 a title; split the "
            "video or raise --chapter-gap\n");
  // The hundredth chapter is still written: frame 2476 starts at 2475 / 25 = 99 seconds, and being
  // the last it is followed by the line end.
  EXPECT_THAT(out, HasSubstr(",0:01:39.000\n"));
  // Cuts the list just before its last record and puts the end frame there instead, leaving 99
  // chapters, the most that brings no warning.
  WriteFileBytes(list_, list.substr(0, list.find("00002476")) + "00002475");
  err.clear();
  EXPECT_EQ(
      RunCli("recordings " + ShellQuote(list_) + " --format dvdauthor --tv-type pal", &out, &err),
      0);
  EXPECT_EQ(err, "");
}

TEST_F(CliListChecks, ExtractSumsUpInWordsThatReadRight) {
  // pal.dv with its rec date packs blanked out: 75 frames that hold no date.
  std::string bytes = ReadFileBytes(DvFixture("pal.dv"));
  const std::string date_pack("\x62\xFF\xE5\x12\x03", 5);  // 2003-12-25
  int blanked = 0;
  // The replacement is as long as the pack, so the rest of the video keeps its place and the
  // search can go on 5 bytes further.
  for (size_t at = bytes.find(date_pack); at != std::string::npos;
       at = bytes.find(date_pack, at + 5)) {
    bytes.replace(at, 5, std::string(5, '\xFF'));
    ++blanked;
  }
  // Without this, a fixture in which the pack was not found would go through with its dates
  // intact.
  ASSERT_GT(blanked, 0);
  const std::string input = dir_.File("nodate.dv");
  WriteFileBytes(input, bytes);
  std::string out, err;
  EXPECT_EQ(RunCli("extract " + ShellQuote(input), &out, &err), 0) << err;
  // The pattern must match the whole output. The scan time differs from run to run, so only its
  // form is checked; "1 record" must be in the singular. Frames without a date still make one
  // record.
  EXPECT_THAT(out, ::testing::MatchesRegex(
                       ".*nodate\\.dvdt: 1 record, 75 frames, scanned in [0-9]+\\.[0-9][0-9] s\n"));
  EXPECT_EQ(err, "tembrix-cli: warning: " + input + ": no recording date found in any frame\n");
  // A tape with dates says nothing of the kind.
  err.clear();
  // Writes the list into the test's folder by name, as the input is the shared fixture itself.
  EXPECT_EQ(RunCli("extract " + ShellQuote(DvFixture("pal.dv")) + " -o " +
                       ShellQuote(dir_.File("pal.dvdt")),
                   &out, &err),
            0);
  EXPECT_THAT(err, Not(HasSubstr("no recording date")));
}

}  // namespace
}  // namespace tembrix
