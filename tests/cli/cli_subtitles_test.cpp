// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli subtitles and preset, run as a user would run them.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::CliPath;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::SecondsRecords;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// Starts the command-line program as a separate process, mostly through shell command lines, and
// compares its exit status, its messages and the bytes of the files it leaves. The fixture writes
// a list of five lines into a temporary folder. A test runs a command on that list or overwrites
// it first, and the output lands beside the list unless -o names another place. Success is status
// 0, a refusal or failure is 1, and an interrupted run is 130. Several tests first save a preset
// and then load it, and a few hand the written files to FFmpeg to check timings.
constexpr const char* kWorkedList =
    "00000001 03 06 15 10 15 58\r\n"
    "00000026 03 06 15 10 15 59\r\n"
    "00000051 03 06 15 10 16 00\r\n"
    "00000076 03 06 15 10 16 01\r\n"
    "00000100";

// The shell command that runs tembrix-cli with `arguments`.
std::string RunCliCommand(const std::string& arguments) {
  // Only the program path is quoted here. The arguments go in as they stand, so a caller must
  // quote its own paths and may add redirections such as 2>/dev/null. The result is plain text
  // that can follow a ulimit or precede a pipe before RunCommand gets it.
  return ShellQuote(CliPath()) + " " + arguments;
}

// GoogleTest builds a new object for each test, so a test may overwrite list_ or leave output
// files without another test seeing them. The worked list has records at frames 1, 26, 51 and 76,
// and a last line with only the end frame, 100.
class CliSubtitles : public ::testing::Test {
 protected:
  // Runs after the members are built, so list_ already holds its path. Tests that need other
  // records write over the file afterwards.
  void SetUp() override { WriteFileBytes(list_, kWorkedList); }
  TempDir dir_;
  // Must stay declared below dir_: members are initialized in declaration order, and this
  // initializer calls dir_.File. The stem "tape" is also what the default output names are made
  // from, such as tape.sub or tape.sst.
  std::string list_ = dir_.File("tape.dvdt");
};

// A subtitle ends one frame before the next record starts, and the last one at the frame of the
// closing line: records at 1 and 26 give {1}{25}, and 76 with the closing 100 gives {76}{100}.
TEST_F(CliSubtitles, WritesMicroDvdBesideTheListByDefault) {
  std::string output;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_), &output), 0) << output;
  // Compared as bytes, so the CRLF line ends and the "|" between the two text lines of a subtitle
  // count too.
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")),
            "{1}{25}10:15:58|2003.06.15\r\n{26}{50}10:15:59|2003.06.15\r\n"
            "{51}{75}10:16:00|2003.06.15\r\n{76}{100}10:16:01|2003.06.15\r\n");
  EXPECT_THAT(output, HasSubstr("4 subtitles written to " + dir_.File("tape.sub")));
}

// With minutes as the unit, the records 10:15:58 and 10:15:59 merge into frames 1 to 50, and the
// two of 10:16 into 51 to 100. Each --template adds one text line, in the order given. The names
// come in as UTF-8 and are written in GBK.
TEST_F(CliSubtitles, OptionsSetUnitTemplateAndNames) {
  // Six names are enough: the list has dates in June only, which takes the sixth line.
  WriteFileBytes(dir_.File("months.txt"), "一月\n二月\n三月\n四月\n五月\n六月\n");
  const std::string out = dir_.File("custom.sub");
  std::string output;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " -o " + ShellQuote(out) +
                       " --unit minutes --template '{h}:{MM} {AM}' --template '{n} {y}' --am 上午"
                       " --months-file " +
                       ShellQuote(dir_.File("months.txt")),
                   &output),
            0)
      << output;
  // 上午 is C9 CF CE E7 and 六月 C1 F9 D4 C2 in GBK.
  EXPECT_EQ(ReadFileBytes(out),
            "{1}{50}10:15 \xC9\xCF\xCE\xE7|\xC1\xF9\xD4\xC2 03\r\n"
            "{51}{100}10:16 \xC9\xCF\xCE\xE7|\xC1\xF9\xD4\xC2 03\r\n");
}

// The counterpart of the UTF-8 case: input that is already GBK must come out with the same bytes,
// not converted a second time. That holds for a template, an --am text and both name files.
TEST_F(CliSubtitles, TextsInTheChineseCodePageKeepTheirBytes) {
  // Name files and arguments as a GBK system writes them: 六月, 星期日, 时间, 上午.
  WriteFileBytes(dir_.File("months.txt"), "1\r\n2\r\n3\r\n4\r\n5\r\n\xC1\xF9\xD4\xC2\r\n");
  // The first name ends at a lone CR, and the x after it belongs to the second line. Sunday takes
  // the first line, so the expected text has the name without the x.
  WriteFileBytes(dir_.File("weekdays.txt"), "\xD0\xC7\xC6\xDA\xC8\xD5\rx");
  const std::string out = dir_.File("gbk.sub");
  std::string output;
  // The GBK arguments are quoted for the shell, which passes their bytes through to the program.
  // With --unit none the whole list becomes one subtitle, {1}{100}.
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " -o " + ShellQuote(out) +
                       " --unit none --template " + ShellQuote("\xCA\xB1\xBC\xE4 {n}") +
                       " --template '{DW} {AM}' --am " + ShellQuote("\xC9\xCF\xCE\xE7") +
                       " --months-file " + ShellQuote(dir_.File("months.txt")) +
                       " --weekdays-file " + ShellQuote(dir_.File("weekdays.txt")),
                   &output),
            0)
      << output;
  // 15 June 2003 was a Sunday.
  EXPECT_EQ(ReadFileBytes(out),
            "{1}{100}\xCA\xB1\xBC\xE4 \xC1\xF9\xD4\xC2|\xD0\xC7\xC6\xDA\xC8\xD5 "
            "\xC9\xCF\xCE\xE7\r\n");
}

// An empty template file counts as a template without text. It must not fall back to the default
// template, and the subtitle still gets its line with the frame numbers.
TEST_F(CliSubtitles, AnEmptyTemplateFileGivesLinesWithoutText) {
  WriteFileBytes(dir_.File("empty.txt"), "");
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --unit none --template-file " +
                   ShellQuote(dir_.File("empty.txt"))),
            0);
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")), "{1}{100}\r\n");
}

// gone.sub is the name the output would get by default from gone.dvdt. Its old content survives
// only if the program opens the list before it touches the output.
TEST_F(CliSubtitles, AMissingListIsReportedAndTheOldSubtitleFileKept) {
  WriteFileBytes(dir_.File("gone.sub"), "precious");
  std::string output;
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(dir_.File("gone.dvdt")), &output), 1);
  EXPECT_EQ(output, "tembrix-cli: Cannot open file " + dir_.File("gone.dvdt") + "\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("gone.sub")), "precious");
}

TEST_F(CliSubtitles, NeverWritesSubtitlesOverTheList) {
  const std::string list = dir_.File("tape.sub");
  WriteFileBytes(list, kWorkedList);
  std::string output;
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list), &output), 1);
  EXPECT_EQ(output, "tembrix-cli: the subtitle file " + list +
                        " is the date-time list itself; name another one with -o\n");
  EXPECT_EQ(ReadFileBytes(list), kWorkedList);
}

TEST_F(CliSubtitles, AConversionErrorLeavesTheOlderSubtitleFile) {
  WriteFileBytes(list_,
                 "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                 "00000051 03 06 15 10 16 O0\r\n00000100");
  std::string output;
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --template '{HH}'", &output), 1);
  EXPECT_EQ(output, "tembrix-cli: " + list_ + ": line 3: 'O0' is not a valid integer value\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("tape.sub")));  // none before, none after
  // The second run has an older file at the output's name, to show that a failure neither empties
  // nor removes it.
  WriteFileBytes(dir_.File("tape.sub"), "an older file");
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --template '{HH}'", &output), 1);
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")), "an older file");
}

// The word is quoted in the message after conversion, so a terminal in UTF-8 shows the characters
// the user typed instead of stray bytes.
TEST_F(CliSubtitles, AWordOfAListInTheChineseCodePageIsQuotedInUtf8) {
  // 分钟 in GB18030 (B7 D6 D6 D3) where a minute should stand, as a Chinese editor saves it.
  WriteFileBytes(list_, "00000001 03 06 15 10 \xB7\xD6\xD6\xD3 58\r\n00000100");
  std::string out;
  std::string err;
  // With a separate string for stderr the two streams are kept apart, which shows that the message
  // goes to stderr. Calls that pass one string find messages and ordinary output together in it.
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_), &out, &err), 1);
  EXPECT_EQ(err, "tembrix-cli: " + list_ + ": line 1: '分钟' is not a valid integer value\n");
}

// The list itself is good here, so status 1 can come only from the option under test. The limits
// are tried one step outside where it matters: 721 for a maximum of 720, 1 for a minimum of 2.
TEST_F(CliSubtitles, RefusesBadOptionsWithAClearMessage) {
  // One row per refused option. The arguments go into the command line unquoted, so a row may hold
  // several words, and the message is given without the program's prefix and line end.
  struct Case {
    const char* arguments;
    const char* message;
  } const cases[] = {
      {"--left 721", "option --left takes a whole number from 0 to 720, not '721'"},
      {"--top 1", "option --top takes a whole number from 2 to 576, not '1'"},
      {"--colors 1,2,3", "option --colors takes four numbers E2,E1,PA,BG, not '1,2,3'"},
      {"--colors 1,2,3,17", "option --colors takes a whole number from 1 to 16, not '17'"},
      {"--contrasts 0,0,0,16", "option --contrasts takes a whole number from 0 to 15, not '16'"},
      {"--inner-border 6", "option --inner-border takes a whole number from 1 to 5, not '6'"},
      {"--unit weeks",
       "option --unit takes seconds|minutes|hours|ampm|day|month|year|none, not 'weeks'"},
      {"--format sami",
       "option --format takes microdvd|scenarist|srt|webvtt|ass|spumux, not 'sami'"},
      {"--tv-type secam", "option --tv-type takes auto|pal|ntsc, not 'secam'"},
      {"--undated skip", "option --undated takes show|hide|carry, not 'skip'"},
      {"--clock-offset 1x",
       "option --clock-offset: '1x' is not a clock correction: give an offset like -1d2h30m or "
       "a date and time like 2004-05-06 07:08:09"},
      {"--first-record +1d",
       "option --first-record: '+1d' is not a clock correction: give an offset like -1d2h30m "
       "or a date and time like 2004-05-06 07:08:09"},
      {"--font-style BX", "option --font-style takes the letters B, I, U and S, not 'BX'"},
      // The window's end year (start + 99) has four digits, or {Y} shows a wrong year.
      {"--year-from 7", "option --year-from takes a whole number from 901 to 9900, not '7'"},
      {"--year-from 900", "option --year-from takes a whole number from 901 to 9900, not '900'"},
      {"--year-from 9901", "option --year-from takes a whole number from 901 to 9900, not '9901'"},
      {"--year-from 0", "option --year-from takes a whole number from 901 to 9900, not '0'"},
      {"--first-day 7", "option --first-day takes a whole number from 0 to 6, not '7'"},
      {"--video-width 100000",
       "option --video-width takes a whole number from 1 to 4096, not '100000'"},
      {"--video-height 4097",
       "option --video-height takes a whole number from 1 to 4096, not '4097'"},
      {"--bogus", "unknown option --bogus"},
      {"--am", "option --am needs a value"},
      // The "--option=value" form: the value after the first "=", empty included.
      {"--left=721", "option --left takes a whole number from 0 to 720, not '721'"},
      {"--left=", "option --left takes a whole number from 0 to 720, not ''"},
      {"--colors=1,2,3=4", "option --colors takes four numbers E2,E1,PA,BG, not '1,2,3=4'"},
      {"--bogus=1", "unknown option --bogus=1"},
      {"--help=1", "unknown option --help=1"},
      {"-o=x.sub", "unknown option -o=x.sub"},  // a short option takes no "="
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " " + c.arguments, &output), 1)
        << c.arguments;
    // The prefix and the newline are part of the text searched for, so a message with something
    // added at its end fails as well.
    EXPECT_THAT(output, HasSubstr(std::string("tembrix-cli: ") + c.message + "\n")) << c.arguments;
  }
  // Checked once after the loop: a file written by any of the refused runs would still be there.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("tape.sub")));
}

// The windows at both ends of what --year-from takes give each two-digit year the year
// of the window that holds it.
TEST_F(CliSubtitles, YearWindowsAtTheEndsOfTheRangeGiveTheYearsTheyHold) {
  // The years 00, 03 and 99 are in the list because they fall on different sides of where a window
  // wraps from one century to the next.
  WriteFileBytes(list_,
                 "00000001 00 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                 "00000051 99 06 15 10 16 00\r\n00000100");
  // The start of the window, then the four-digit year expected for 00, 03 and 99. A start of 901
  // covers 901 to 1000, so 03 is 903 and 99 is 999, but 00 only fits as 1000. A start of 1950
  // covers 1950 to 2049 and puts 99 in 1999.
  const struct {
    const char* from;
    const char* y00;
    const char* y03;
    const char* y99;
  } cases[] = {
      {"901", "1000", "903", "999"},
      {"1950", "2000", "2003", "1999"},
      {"9900", "9900", "9903", "9999"},
  };
  for (const auto& c : cases) {
    std::string out, err;
    // "-o -" sends the subtitles to standard output, apart from the messages in err, so out can be
    // compared whole.
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --tv-type pal --template '{Y}' -o - " +
                         "--year-from " + c.from,
                     &out, &err),
              0)
        << c.from << err;
    EXPECT_EQ(out, std::string("{1}{25}") + c.y00 + "\r\n{26}{50}" + c.y03 + "\r\n{51}{100}" +
                       c.y99 + "\r\n")
        << c.from;
  }
}

// A preset's window that does not end at a four-digit year (the window takes 0 to 9999;
// below 0 is read as 0, above as 9999) is refused before the list is read, naming the
// preset and its section; a --year-from after it puts it right.
TEST_F(CliSubtitles, RefusesAPresetYearWindowThatEndsAtNoFourDigitYearNamingThePreset) {
  // The value in the preset and the window the message must name. The first four end at a year
  // with fewer than four digits, such as 900 to 999. The last two end with five: 9901 reaches
  // 10000, and 99999 is read as 9999 and reaches 10098.
  const struct {
    const char* stored;
    const char* window;
  } cases[] = {{"0", "0 to 99"},      {"-5", "0 to 99"},         {"7", "7 to 106"},
               {"900", "900 to 999"}, {"9901", "9901 to 10000"}, {"99999", "9999 to 10098"}};
  for (const auto& c : cases) {
    const char* stored = c.stored;
    const std::string preset = dir_.File("p.ini");
    WriteFileBytes(preset, std::string("[2 Digit Year]\r\nV=") + stored + "\r\n");
    std::string err;
    // Both commands must refuse the preset with the same message. Only preview is given an -o, for
    // its picture file.
    for (const char* command : {"subtitles ", "preview "}) {
      err.clear();
      // The command is compared with a std::string so that the characters are compared; two const
      // char pointers would compare addresses.
      EXPECT_EQ(
          RunCli(command + ShellQuote(list_) + " --preset " + ShellQuote(preset) +
                     (command == std::string("preview ") ? " -o " + ShellQuote(dir_.File("x.png"))
                                                         : ""),
                 nullptr, &err),
          1)
          << stored << command;
      EXPECT_EQ(err, "tembrix-cli: " + preset + ": \"2 Digit Year\": the two-digit-year window " +
                         c.window +
                         " does not end at a four-digit year: --year-from takes a year from 901 "
                         "to 9900\n")
          << stored << command;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.File("tape.sub")));
    // The same preset passes once --year-from replaces its window, so the check must look at the
    // settings after the options are applied, not at the preset alone.
    EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --preset " + ShellQuote(preset) +
                     " --year-from 1950"),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("tape.sub")));
    // Removed so that the next row's check for a file that must not exist does not find this
    // row's.
    std::filesystem::remove(dir_.File("tape.sub"));
  }
}

// Runs the same options twice, once as "--option=value" and once with the value as the next
// argument, and expects the same bytes from both. The preset supplies only the AM text.
TEST_F(CliSubtitles, LongOptionsAlsoTakeTheirValueAfterAnEqualsSign) {
  WriteFileBytes(dir_.File("months.txt"), "一月\n二月\n三月\n四月\n五月\n六月\n");
  const std::string preset = dir_.File("p.ini");
  ASSERT_EQ(RunCli("preset save " + ShellQuote(preset) + " --item=am --am=上午"), 0);
  // Two --template options, so that a repeated option is covered in both forms. The --pm text is
  // accepted but does not show, since the records are all in the morning.
  const std::string options =
      " --unit=minutes --template='{h}:{MM} {AM}' --template '{n}'"
      " --pm=下午 --months-file=" +
      ShellQuote(dir_.File("months.txt")) + " --preset=" + ShellQuote(preset);
  std::string output;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) +
                       " --output=" + ShellQuote(dir_.File("equals.sub")) + options,
                   &output),
            0)
      << output;
  // The same run with every value as the next argument.
  std::string spaced = options;
  for (const char* option : {"--unit", "--template", "--pm", "--months-file", "--preset"}) {
    // Finds the option with its "=" and turns that one character into a space. The search starts
    // over each time because --template occurs twice; a replaced option no longer matches, so the
    // loop ends.
    for (size_t at = spaced.find(std::string(option) + "="); at != std::string::npos;
         at = spaced.find(std::string(option) + "=")) {
      spaced[at + std::string_view(option).size()] = ' ';
    }
  }
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --output " +
                       ShellQuote(dir_.File("spaced.sub")) + spaced,
                   &output),
            0)
      << output;
  // 上午 (from the preset) is C9 CF CE E7 and 六月 C1 F9 D4 C2 in GBK.
  EXPECT_EQ(ReadFileBytes(dir_.File("equals.sub")),
            "{1}{50}10:15 \xC9\xCF\xCE\xE7|\xC1\xF9\xD4\xC2\r\n"
            "{51}{100}10:16 \xC9\xCF\xCE\xE7|\xC1\xF9\xD4\xC2\r\n");
  // The first file was checked against written-out bytes, so equality here covers the second form
  // too.
  EXPECT_EQ(ReadFileBytes(dir_.File("spaced.sub")), ReadFileBytes(dir_.File("equals.sub")));
}

// --am stands before --preset on the command line and still wins, so the order of the two does not
// matter. The template and the unit come from the preset, and hour 10 spans the whole list.
TEST_F(CliSubtitles, APresetIsLoadedFirstAndOptionsOverrideIt) {
  const std::string preset = dir_.File("p.ini");
  ASSERT_EQ(RunCli("preset save " + ShellQuote(preset) +
                   " --template '{H}h {AM}' --am morning --unit hours"),
            0);
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --am AM --preset " + ShellQuote(preset)),
            0);
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")), "{1}{100}10h AM\r\n");
}

TEST_F(CliSubtitles, PresetShowPrintsWhatTheFileYields) {
  const std::string preset = dir_.File("p.ini");
  ASSERT_EQ(
      RunCli("preset save " + ShellQuote(preset) + " --item scenarist --left 20 --colors 1,2,3,4"),
      0);
  // A second save into the same file, for another item. The checks below find the left edge and
  // colors of the first save next to this AM text, so saving one item must keep the others.
  ASSERT_EQ(RunCli("preset save " + ShellQuote(preset) + " --item am --am 上午"), 0);
  std::string output;
  ASSERT_EQ(RunCli("preset show " + ShellQuote(preset), &output), 0) << output;
  EXPECT_THAT(output, HasSubstr("am: 上午\n"));
  EXPECT_THAT(output, HasSubstr("left: 20\n"));
  // As --colors takes them: the palette entries 1 to 16.
  EXPECT_THAT(output, HasSubstr("colors (E2,E1,PA,BG): 1,2,3,4\n"));

  // show does not treat a file that is not there as an empty preset: it fails with status 1.
  EXPECT_EQ(RunCli("preset show " + ShellQuote(dir_.File("none.ini")), &output), 1);
  EXPECT_THAT(output, HasSubstr("tembrix-cli: Cannot open file " + dir_.File("none.ini")));
}

// The texts of a preset reach the terminal with their control characters escaped: a
// crafted file cannot send escape sequences through preset show.
TEST_F(CliSubtitles, PresetShowEscapesTheControlCharactersOfItsTexts) {
  const std::string preset = dir_.File("p.ini");
  // The literal is split after \x07 because the b that follows is a hex digit and would become
  // part of the escape. The asterisks enclose the stored texts and are not shown. The width is not
  // a number, and show prints it as text, so it needs escaping as well.
  WriteFileBytes(preset,
                 "[Subtitles Fomat]\r\nL0=*a\x1b]0;t\x07"
                 "b*\r\n[AM Symbol]\r\nV=*\tx*\r\n"
                 "[Sonic Scenarist]\r\nVideoWidth=7\x1b[2J\r\n");
  std::string output;
  ASSERT_EQ(RunCli("preset show " + ShellQuote(preset), &output), 0) << output;
  EXPECT_THAT(output, HasSubstr("template: a\\x1B]0;t\\x07b\n"));
  EXPECT_THAT(output, HasSubstr("am: \\x09x\n"));
  EXPECT_THAT(output, HasSubstr("video: 7\\x1B[2J x 576\n"));
  // Looks through the whole output, so a raw escape character in a line not checked above would
  // fail too.
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
  // A font name with a control character is refused, and the refusal escapes it.
  WriteFileBytes(preset, "[Sonic Scenarist]\r\nFontParams=F\x1b,9\r\n");
  ASSERT_EQ(RunCli("preset show " + ShellQuote(preset), &output), 1) << output;
  EXPECT_THAT(output, HasSubstr("the font name 'F\\x1B' of \"FontParams\" in " + preset));
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
}

// By minutes the list gives two events, frames 1 to 50 and 51 to 100. At 25 frames a second, frame
// 50 is 00:00:02:00 and frame 51 is 00:00:02:01. A picture's name is the date and time of its
// first record followed by the event number.
TEST_F(CliSubtitles, WritesAScenaristScriptWithItsPictures) {
  const std::string pictures = dir_.File("pics");
  std::filesystem::create_directory(pictures);
  std::string output;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) +
                       " --format scenarist --unit minutes"
                       " --picture-size full-screen --video-width 352 --video-height 288"
                       " --end-times timed --display-start forced --pictures " +
                       ShellQuote(pictures),
                   &output),
            0)
      << output;
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sst")),
            "st_format 2\r\n"
            "Display_Start forced\r\n"
            "Pixel_Area (2 286)\r\n"
            "Display_Area (0 2 351 286)\r\n"
            "Color (3 3 4 4)\r\n"
            "Contrast (9 12 15 0)\r\n"
            "E2 (0 0 255 ===)\r\n"
            "E1 (255 0 0 ===)\r\n"
            "PA (0 0 0 ===)\r\n"
            "BG (255 255 255 ===)\r\n"
            "Directory " +
                pictures +
                "\r\n"
                "#####################################################\r\n"
                "SP_NUMBER START END FILE_NAME\r\n"
                "1 00:00:00:01 00:00:02:00 030615101558.1.bmp\r\n"
                "2 00:00:02:01 00:00:04:00 030615101600.2.bmp\r\n");
  // The script only names the pictures, so their presence in the folder is checked separately.
  EXPECT_TRUE(std::filesystem::exists(pictures + "/030615101558.1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(pictures + "/030615101600.2.bmp"));
}

// The number of files in a folder.
size_t FileCount(const std::filesystem::path& folder) {
  size_t count = 0;
  // Counts the entries directly in the folder; a subfolder counts as one and is not entered. The
  // entry itself is not used, hence the attribute against a compiler warning.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// Starts the program without waiting for it, sends a signal in mid-run and checks three things: a
// normal exit with 130, a message with the right count, and a script that matches a complete run
// over as many records.
TEST_F(CliSubtitles, InterruptStopsAScenaristRunWithTheEarlierEventsKept) {
  // A hundred thousand subtitles with a picture each: far more than are drawn before the
  // signal arrives.
  WriteFileBytes(list_, SecondsRecords(100000) + "\r\n00100000");
  const std::string pictures = dir_.File("pics");
  const std::string script = dir_.File("tape.sst");
  for (const int signal_number : {SIGINT, SIGTERM}) {
    // Clears the pictures of the previous signal, as the folder's file count serves both as the
    // sign of progress and as the number of events drawn.
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directory(pictures);
    const std::string output_file = dir_.File("output.txt");
    const int pid = testing::SpawnCli(
        {"subtitles", list_, "--format", "scenarist", "--pictures", pictures}, output_file);
    ASSERT_GT(pid, 0);

    // Once a few pictures are drawn the run is well under way.
    int status = 0;
    while (FileCount(pictures) < 3) {
      // With WNOHANG, waitpid returns 0 while the child still runs. Any other result means there
      // is nothing left to interrupt, so the test stops here instead of polling forever.
      ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the run ended before the signal";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(::kill(pid, signal_number), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The program must catch the signal and exit by itself; a child killed by the signal would not
    // count as exited. Both signals give 130, the shell's usual 128 + 2 for SIGINT, also for
    // SIGTERM.
    ASSERT_TRUE(WIFEXITED(status)) << signal_number;
    EXPECT_EQ(WEXITSTATUS(status), 130) << signal_number;

    // The script holds the events of the pictures drawn, each line whole: exactly what a
    // run over just as many records writes (open end times do not show the end frame).
    const size_t drawn = FileCount(pictures);
    EXPECT_EQ(ReadFileBytes(output_file),
              "Stopped: " + std::to_string(drawn) + " subtitles written to " + script + "\n");
    const std::string stopped_script = ReadFileBytes(script);
    const std::string shorter_list = dir_.File("shorter.dvdt");
    WriteFileBytes(shorter_list, SecondsRecords(static_cast<int>(drawn)) + "\r\n00100000");
    // Uses the same picture folder because the script names it in its Directory line; another
    // folder would make the two scripts differ. The output goes to shorter.sst and leaves the
    // interrupted script alone.
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(shorter_list) + " --format scenarist --pictures " +
                     ShellQuote(pictures)),
              0);
    EXPECT_EQ(stopped_script, ReadFileBytes(dir_.File("shorter.sst"))) << signal_number;
  }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Keyed by bare file name, so comparing two maps finds added, removed and changed files alike.
    // Subfolders are not entered, which is why the picture folder is compared by a call of its
    // own.
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

// For each format a good run first makes an output and its pictures, and their bytes are recorded.
// Then runs that fail while reading or while writing go to the same names, and afterwards
// everything must be as recorded.
TEST_F(CliSubtitles, AFailedRunLeavesTheOutputAndItsPicturesByteForByte) {
  // A list with a bad word on line 3, a video given for the list, and runs that the
  // system stops writing: at a file size limit (any user), on a full disk (root).
  const std::string bad_word = dir_.File("bad.dvdt");
  WriteFileBytes(bad_word,
                 "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                 "00000051 03 06 15 1O 16 00\r\n00000100");
  const std::string video = dir_.File("tape.avi");
  // The length 22 is given because the literal contains zero bytes; without it the string would
  // end after the first five bytes.
  WriteFileBytes(
      video, std::string("RIFF\x10\0\0\0AVI LIST\0\x01\x02\xFF\r\n", 22) + std::string(500, '\0'));
  // Long enough that the output passes the file size limit set below: 4 blocks of 512 bytes, or
  // 2048 bytes.
  const std::string long_list = dir_.File("long.dvdt");
  WriteFileBytes(long_list, SecondsRecords(3000) + "\r\n00003000");
  testing::SmallDisk disk(512);

  struct Case {
    const char* format;
    const char* extension;
  } const formats[] = {
      {"microdvd", ".sub"}, {"srt", ".srt"}, {"scenarist", ".sst"}, {"spumux", ".xml"}};
  for (const Case& f : formats) {
    SCOPED_TRACE(f.format);
    // Without the small disk the folders lie in the test's own directory, one for each format, and
    // only the full-disk step is left out.
    const bool on_disk = disk.Mounted();
    const std::string folder =
        on_disk ? disk.File("out") : dir_.File(std::string("out-") + f.format);
    std::filesystem::create_directories(folder);
    const std::string output = folder + "/keep" + f.extension;
    const std::string pictures = folder + "/pics";
    std::filesystem::create_directories(pictures);
    const std::string options = std::string(" --format ") + f.format + " --pictures " +
                                ShellQuote(pictures) + " -o " + ShellQuote(output);
    std::string log;
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + options, &log), 0) << log;
    const std::string before = ReadFileBytes(output);
    const auto pictures_before = FolderBytes(pictures);
    const auto folder_before = FolderBytes(folder);

    // A shell command that must fail with status 1, and a text its output must contain.
    struct Failure {
      std::string command;
      std::string message;
    };
    // The first two fail on their input, the third in the middle of writing. The limit and the
    // ignored signal are set in the shell that runs the command and are inherited by the program,
    // so the test process keeps its own settings.
    std::vector<Failure> failures = {
        {RunCliCommand("subtitles " + ShellQuote(bad_word) + options), "'1O'"},
        {RunCliCommand("subtitles " + ShellQuote(video) + options), "tembrix-cli: "},
        // dash counts the limit in blocks of 512 bytes; SIGXFSZ ignored makes it EFBIG.
        {"ulimit -f 4; trap '' XFSZ; " +
             RunCliCommand("subtitles " + ShellQuote(long_list) + options),
         "(File too large)\n"},
    };
    for (const Failure& failure : failures) {
      SCOPED_TRACE(failure.command);
      std::string out;
      EXPECT_EQ(RunCommand(failure.command, &out), 1);
      EXPECT_THAT(out, HasSubstr(failure.message));
      EXPECT_EQ(ReadFileBytes(output), before);
      EXPECT_EQ(FolderBytes(pictures), pictures_before);  // no picture changed, none added
      // The comparison of the whole folder also catches a temporary file left beside the output
      // under another name.
      EXPECT_EQ(FolderBytes(folder), folder_before);      // and no scratch file left
    }
    if (on_disk) {
      // Filled only now, since the good run above needs room for the files that must survive.
      disk.Fill();
      std::string out;
      EXPECT_EQ(RunCli("subtitles " + ShellQuote(long_list) + options, &out), 1);
      EXPECT_THAT(out, HasSubstr("(No space left on device)\n"));
      EXPECT_EQ(ReadFileBytes(output), before);
      EXPECT_EQ(FolderBytes(pictures), pictures_before);
      EXPECT_EQ(FolderBytes(folder), folder_before);
      // All formats share the folder name "out" on the disk, so it is emptied, and the filler
      // removed, before the next format starts.
      std::filesystem::remove_all(folder);
      std::filesystem::remove(disk.File("filler"));
    }
  }
  // The skip comes last so that the other failures are tested in any case; it only reports that
  // the full disk was not among them.
  if (!disk.Mounted()) GTEST_SKIP() << "the full-disk case did not run: " << disk.Why();
}

// Replacing the output by renaming a new file over it would turn a link or a FIFO into an ordinary
// file. These cases check that such names are written through instead.
TEST_F(CliSubtitles, ALinkAFifoAndStandardOutputAtTheOutputsNameKeepWorking) {
  const std::string expected =
      "{1}{25}10:15:58|2003.06.15\r\n{26}{50}10:15:59|2003.06.15\r\n"
      "{51}{75}10:16:00|2003.06.15\r\n{76}{100}10:16:01|2003.06.15\r\n";
  // A link: the file it names gets the subtitles, the link stays.
  std::filesystem::create_directory(dir_.File("real"));
  WriteFileBytes(dir_.File("real/tape.sub"), "older");
  // The target is relative, so it is resolved from the folder of the link, not from the current
  // directory.
  std::filesystem::create_symlink("real/tape.sub", dir_.File("link.sub"));
  std::string log;
  ASSERT_EQ(
      RunCli("subtitles " + ShellQuote(list_) + " -o " + ShellQuote(dir_.File("link.sub")), &log),
      0)
      << log;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link.sub")));
  EXPECT_EQ(ReadFileBytes(dir_.File("real/tape.sub")), expected);

  // A FIFO: written through, still a FIFO.
  const std::string fifo = dir_.File("fifo.sub");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing blocks until someone opens it for reading, so the reader needs its
  // own thread while RunCli waits for the program.
  std::thread reader([&] { received = ReadFileBytes(fifo); });
  // EXPECT and not ASSERT: an early return would destroy a thread that has not been joined, which
  // ends the whole test program. The received text is read only after the join.
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " -o " + ShellQuote(fifo), &log), 0) << log;
  reader.join();
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // Standard output, as "-" and as /dev/stdout: the subtitles alone on it, the summary
  // on stderr.
  for (const char* name : {"-", "/dev/stdout"}) {
    std::string out, err;
    EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " -o " + name, &out, &err), 0) << err;
    EXPECT_EQ(out, expected) << name;
    EXPECT_EQ(err, "4 subtitles written to /dev/stdout\n") << name;
  }
  // Through a pipe as well.
  std::string piped;
  // The summary on stderr is dropped so that only subtitles could enter the pipe. The status is
  // that of head, the last command, so the proof is the text: od -c prints each byte in its own
  // column, here the start of {1}{25}.
  EXPECT_EQ(RunCommand(RunCliCommand("subtitles " + ShellQuote(list_) + " -o - 2>/dev/null") +
                           " | od -c | head -1",
                       &piped),
            0);
  EXPECT_THAT(piped, HasSubstr("{   1   }   {   2   5   }"));
}

// The list steps 25 frames a second, so forcing NTSC draws a warning but still writes the file
// with status 0. The fourth subtitle starts 75 frames in: 75 x 1001 / 30000 is 2.5025 s, written
// as 2,502. Its end, 100 frames, is 3.3367 s and is cut to 3,336, not rounded.
TEST_F(CliSubtitles, WarnsWhenTheListContradictsTheStandardAndGoesOn) {
  std::string output;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --format srt --tv-type ntsc", &output), 0)
      << output;
  EXPECT_THAT(output, HasSubstr("tembrix-cli: warning: the list " + list_ +
                                " steps one second every 25.00 frames, which is PAL, but the "
                                "video standard is NTSC: the subtitle times will drift\n"));
  EXPECT_THAT(ReadFileBytes(dir_.File("tape.srt")),
              HasSubstr("4\r\n00:00:02,502 --> 00:00:03,336\r\n10:16:01\r\n"));
  output.clear();
  // Without a forced standard nothing contradicts the list, so there must be no warning.
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --format webvtt", &output), 0) << output;
  EXPECT_THAT(output, ::testing::Not(HasSubstr("warning")));
}

// An NTSC tape: steps of 30 and 29 frames, 150 frames in all (5.005 s).
constexpr const char* kNtscList =
    "00000001 04 05 06 07 08 09\r\n00000031 04 05 06 07 08 10\r\n"
    "00000060 04 05 06 07 08 11\r\n00000090 04 05 06 07 08 12\r\n00000150";

// The cue start times FFmpeg reads from an SRT file, in milliseconds.
std::string CueStarts(const std::string& file) {
  std::string output;
  // Prints one start time per line, which is why the expected texts are numbers with newlines. The
  // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(RunCommand("ffprobe -v error -show_entries packet=pts -of csv=p=0 " + ShellQuote(file),
                       &output),
            0)
      << output;
  return output;
}

// The start times show which frame rate was used: frame offset 30 is 1001 ms at 30000/1001 frames
// a second and 1200 ms at 25. A list that is too short to tell gets PAL and a warning.
TEST_F(CliSubtitles, TheVideoStandardComesFromTheListUnlessForced) {
  const std::string ntsc = dir_.File("ntsc.dvdt"), short_list = dir_.File("short.dvdt");
  WriteFileBytes(ntsc, kNtscList);
  WriteFileBytes(short_list, "00000001 04 05 06 07 08 09\r\n00000150");
  const std::string tv1_preset = dir_.File("tv1.ini");  // "TVType"=1 alone: no choice made
  WriteFileBytes(tv1_preset, "[Sonic Scenarist]\r\nTVType=1\r\n");
  // One run: a list, extra options, the start times expected and a part of the warning. For the
  // NTSC list, 59 frames give 1968.6 ms and are cut to 1968; forced to PAL they are 59 x 40 =
  // 2360.
  struct Row {
    std::string list;
    std::string options;
    std::string starts;   // 0, 30, 59 and 89 frames, at the standard's rate, in ms
    std::string warning;  // "" for none
  } const rows[] = {
      {ntsc, "", "0\n1001\n1968\n2969\n", ""},
      {ntsc, "--tv-type auto", "0\n1001\n1968\n2969\n", ""},
      {ntsc, "--tv-type pal", "0\n1200\n2360\n3560\n",
       "which is NTSC, but the video standard is PAL"},
      {list_, "", "0\n1000\n2000\n3000\n", ""},
      {list_, "--preset " + ShellQuote(tv1_preset), "0\n1000\n2000\n3000\n", ""},
      {list_, "--tv-type ntsc", "0\n834\n1668\n2502\n", "which is PAL, but the video standard"},
      {short_list, "", "0\n",
       "the list " + short_list +
           " has too few one-second steps to tell its video standard: PAL is used"},
  };
  for (const Row& row : rows) {
    const std::string srt = dir_.File("out.srt");
    std::string output;
    ASSERT_EQ(RunCli("subtitles " + ShellQuote(row.list) + " --format srt -o " + ShellQuote(srt) +
                         " " + row.options,
                     &output),
              0)
        << output;
    EXPECT_EQ(CueStarts(srt), row.starts) << row.list << " " << row.options;
    // An empty text demands that no warning appears at all, so a needless one fails the row.
    if (row.warning.empty()) {
      EXPECT_THAT(output, ::testing::Not(HasSubstr("warning"))) << row.list << " " << row.options;
    } else {
      EXPECT_THAT(output, HasSubstr("tembrix-cli: warning: "));
      EXPECT_THAT(output, HasSubstr(row.warning)) << row.options;
    }
  }
  // The ASS frame follows the standard found: 720 x 480 with the picture's top there.
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(ntsc) + " --format ass"), 0);
  EXPECT_THAT(ReadFileBytes(dir_.File("ntsc.ass")), HasSubstr("PlayResY: 480\r\n"));
  EXPECT_THAT(ReadFileBytes(dir_.File("ntsc.ass")), HasSubstr(",7,114,0,316,1\r\n"));
}

// The length of a recording depends on the standard: 150 frames are 150 x 1001 / 30000 = 5.005 s
// for NTSC and 150 / 25 = 6 s when PAL or a rate of 25 is forced.
TEST_F(CliSubtitles, RecordingsTakeTheStandardFromTheList) {
  const std::string ntsc = dir_.File("ntsc.dvdt");
  WriteFileBytes(ntsc, kNtscList);
  struct Row {
    std::string arguments;
    std::string expected;
  } const rows[] = {
      {"--format csv", "1,1,2004-05-06 07:08:09,2004-05-06 07:08:12,5.005\n"},
      {"--format ffmetadata", "TIMEBASE=1001/30000\nSTART=0\nEND=150\n"},
      {"--format csv --tv-type pal", "1,1,2004-05-06 07:08:09,2004-05-06 07:08:12,6.000\n"},
      {"--format csv --rate 25", "1,1,2004-05-06 07:08:09,2004-05-06 07:08:12,6.000\n"},
  };
  for (const Row& row : rows) {
    std::string output;
    ASSERT_EQ(RunCli("recordings " + ShellQuote(ntsc) + " " + row.arguments, &output), 0) << output;
    EXPECT_THAT(output, HasSubstr(row.expected)) << row.arguments;
    // Also holds for the row that forces PAL on the NTSC list: recordings gives no warning of a
    // contradiction there.
    EXPECT_THAT(output, ::testing::Not(HasSubstr("warning"))) << row.arguments;
  }
  // The ffmetadata FFmpeg takes: the chapter ends at 5.005 s.
  std::string chapters;
  ASSERT_EQ(RunCli("recordings " + ShellQuote(ntsc) + " --format ffmetadata", &chapters), 0);
  WriteFileBytes(dir_.File("chapters.txt"), chapters);
  std::string output;
  // FFmpeg makes a 6 second picture, long enough for the chapter, takes the chapters from the
  // second input and writes a Matroska file. ffprobe then reads the chapter's end from it, and
  // runs only if the first command succeeded.
  ASSERT_EQ(RunCommand("ffmpeg -nostdin -v error -f lavfi -i color=s=64x48:r=30000/1001:d=6 -i " +
                           ShellQuote(dir_.File("chapters.txt")) +
                           " -map 0 -map_chapters 1 -c:v ffv1 " + ShellQuote(dir_.File("c.mkv")) +
                           " && ffprobe -v error -show_entries chapter=end_time -of csv=p=0 " +
                           ShellQuote(dir_.File("c.mkv")),
                       &output),
            0)
      << output;
  EXPECT_EQ(output, "5.005000\n");

  // A single record leaves no step to measure, so PAL is assumed: 150 / 25 = 6.000 s, this time
  // with the warning.
  WriteFileBytes(ntsc, "00000001 04 05 06 07 08 09\r\n00000150");
  ASSERT_EQ(RunCli("recordings " + ShellQuote(ntsc) + " --format csv", &output), 0);
  EXPECT_THAT(output, HasSubstr(",6.000\n"));
  EXPECT_THAT(output, HasSubstr("tembrix-cli: warning: the list " + ntsc +
                                " has too few one-second steps to tell its video standard: PAL "
                                "is used\n"));
}

// Tries the largest 32-bit integer, zero, a negative number and the first size above the limit.
// The preset must be refused before an output file is made.
TEST_F(CliSubtitles, APresetFontSizeOutsideTheSizesIsRefused) {
  for (const char* size : {"2147483647", "0", "-5", "1001"}) {
    const std::string preset = dir_.File("big.ini");
    WriteFileBytes(preset, "[Sonic Scenarist]\r\nFontParams=Verdana," + std::string(size) +
                               ",,0,clWhite,204\r\n");
    std::string output;
    EXPECT_EQ(
        RunCli("subtitles " + ShellQuote(list_) + " --format ass --preset " + ShellQuote(preset),
               &output),
        1)
        << size;
    EXPECT_THAT(output, HasSubstr("tembrix-cli: The font size " + std::string(size) +
                                  " of \"FontParams\" in " + preset +
                                  " is outside the sizes a subtitle can have: 1 to 1000 points\n"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("tape.ass"))) << size;
  }
  std::string output;
  // The option has the same limits as the preset, and they apply even with the default MicroDVD
  // format.
  EXPECT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --font-size 1001", &output), 1);
  EXPECT_THAT(output, HasSubstr("option --font-size takes a whole number from 1 to 1000"));
}

// The record at frame 26 is all zeros and so has no date. With hide, frames 26 to 50 get no
// subtitle; with carry, the subtitle before it runs on to frame 50.
TEST_F(CliSubtitles, RecordOptionsHideUndatedFramesAndCorrectTheClock) {
  WriteFileBytes(list_,
                 "00000001 03 06 15 10 15 58\r\n00000026 00 00 00 00 00 00\r\n"
                 "00000051 03 06 15 10 16 00\r\n00000100");
  std::string output;
  // --first-record states the true time of the first record, and the later ones move by the same
  // amount. The third record is two seconds after the first, so 23:59:58 becomes midnight, on 29
  // February because 2004 is a leap year.
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) +
                       " --undated hide --first-record '2004-02-28 23:59:58'",
                   &output),
            0)
      << output;
  EXPECT_EQ(ReadFileBytes(dir_.File("tape.sub")),
            "{1}{25}23:59:58|2004.02.28\r\n{51}{100}00:00:00|2004.02.29\r\n");
  // An offset moves each dated record by the same hour, so 10:15:58 becomes 09:15:58 and the date
  // stays.
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list_) + " --undated carry --clock-offset -1h -o " +
                       ShellQuote(dir_.File("b.sub")),
                   &output),
            0)
      << output;
  EXPECT_EQ(ReadFileBytes(dir_.File("b.sub")),
            "{1}{50}09:15:58|2003.06.15\r\n{51}{100}09:16:00|2003.06.15\r\n");
}

// Saves twice into one preset, first the record settings and then the scenarist item, and expects
// show to list both. Giving only the NTSC standard is enough for a frame of 720 x 480 and a top
// edge of 314.
TEST_F(CliSubtitles, PresetCarriesTvTypeAndRecordSettings) {
  const std::string preset = dir_.File("p.ini");
  std::string output;
  ASSERT_EQ(
      RunCli("preset save " + ShellQuote(preset) + " --undated hide --clock-offset +365d", &output),
      0)
      << output;
  ASSERT_EQ(
      RunCli("preset save " + ShellQuote(preset) + " --item scenarist --tv-type ntsc", &output), 0)
      << output;
  ASSERT_EQ(RunCli("preset show " + ShellQuote(preset), &output), 0) << output;
  EXPECT_THAT(output, HasSubstr("undated: hide\nclock-correction: +365d\n"));
  EXPECT_THAT(output, HasSubstr("video: 720 x 480\n"));
  EXPECT_THAT(output, HasSubstr("top: 314\n"));
  EXPECT_THAT(output, HasSubstr("tv-type: ntsc\n"));  // as --tv-type takes it
}

}  // namespace
}  // namespace tembrix
