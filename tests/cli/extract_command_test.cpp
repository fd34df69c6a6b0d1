// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli extract, run as a separate process on real DV files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>

#include "core/base/text_support.h"
#include "core/list/date_time_list.h"
#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::CliPath;
using testing::DvFixture;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::ShellQuote;
using ::testing::StartsWith;
using testing::TempDir;

// Runs the `extract` command as a child process and holds its exit status, its two output streams
// and the list on disk against expected text. The inputs are intact fixtures, copies with planted
// damage and re-wraps made by ffmpeg; kPalList is the answer for the 75-frame PAL recording,
// whichever container it comes in. While a run is going, its list grows in a scratch file in the
// same folder, which ScratchOf finds and ScratchHasGrown polls, so that the interruption tests
// know when to send their signal. A run that finishes or is stopped by SIGINT or SIGTERM replaces
// the older list; one that fails or is killed leaves it as it was.
constexpr const char* kPalList =
    "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
    "00000051 03 12 25 14 30 07\r\n00000075";

// The scratch file a list is written under while it grows ("NAME.part-..."), or "".
std::string ScratchOf(const std::string& list) {
  // Only the start of the name is compared, as what follows ".part-" differs from run to run. The
  // parent folder must exist, or the iterator throws; of several scratch files the first one met
  // is returned, in no fixed order.
  const std::filesystem::path path(list);
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(path.filename().string() + ".part-")) {
      return entry.path().string();
    }
  }
  return "";
}

// Polled as the "run is under way" condition. A scratch file that merely exists is not enough: it
// must hold some bytes, so that the tests interrupt a run that has already written part of its
// list.
bool ScratchHasGrown(const std::string& list) {
  const std::string scratch = ScratchOf(list);
  std::error_code ignored;
  return !scratch.empty() && std::filesystem::file_size(scratch, ignored) > 0;
}

TEST(ExtractCommand, WritesTheListBesideTheInputAndSumsUp) {
  TempDir dir;
  // The dot in the folder's name is the point: looking for an extension in the whole path would
  // find ".b/tape" and put the list at "a.dvdt" instead of "a.b/tape.dvdt".
  std::filesystem::create_directory(dir.Path() / "a.b");
  const std::string input = dir.File("a.b/tape");  // no extension: ".dvdt" is appended
  std::filesystem::copy_file(DvFixture("pal.dv"), input);
  std::string out, err;
  EXPECT_EQ(RunCli("extract " + ShellQuote(input), &out, &err), 0);
  // A list line is a frame number counted from 1 and a date as YY MM DD hh mm ss, written where
  // the date changes. At 25 frames a second that is frames 1, 26 and 51; the last line holds only
  // the end frame, 75, and is not counted among the "3 records".
  EXPECT_EQ(ReadFileBytes(dir.File("a.b/tape.dvdt")), kPalList);
  EXPECT_THAT(out,
              MatchesRegex(".*a\\.b/tape\\.dvdt: 3 records, 75 frames, scanned in [0-9.]+ s\n"));
  EXPECT_EQ(err, "");  // stderr is not a terminal: no progress line

  // The same recording in a MOV must give the same bytes as the raw DV file, this time under the
  // name chosen with -o.
  EXPECT_EQ(RunCli("extract --quiet " + ShellQuote(DvFixture("pal.mov")) + " -o " +
                       ShellQuote(dir.File("chosen.dvdt")),
                   &out, &err),
            0);
  EXPECT_EQ(ReadFileBytes(dir.File("chosen.dvdt")), kPalList);
  // `out` still held the first run's summary, so this also relies on RunCli replacing the text and
  // not adding to it.
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST(ExtractCommand, ErrorsGoToStderrWithExitStatusOneAndKeepTheList) {
  TempDir dir;
  const std::string list = dir.File("keep.dvdt");
  // A short list unlike the one any of the inputs would give, so a run that wrote over it would
  // show.
  testing::WriteFileBytes(list, "00000001 03 12 25 14 30 05\r\n00000002");
  const std::string missing = dir.File("missing.avi");
  // The first two cases fail on the input while -o names the existing list. The third has a good
  // input and fails on the output, whose folder does not exist.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"extract " + ShellQuote(missing) + " -o " + ShellQuote(list),
       "tembrix-cli: Cannot open file " + missing + ": No such file or directory\n"},
      {"extract " + ShellQuote(DvFixture("nodv.avi")) + " -o " + ShellQuote(list),
       "tembrix-cli: Cannot open file " + DvFixture("nodv.avi") + ": no DV video stream\n"},
      {"extract " + ShellQuote(DvFixture("pal.dv")) + " -o " +
           ShellQuote(dir.File("no/dir/x.dvdt")),
       "tembrix-cli: Cannot create file " + dir.File("no/dir/x.dvdt") +
           " (No such file or directory)\n"},
  };
  // The cases share one list, so it is read again after each run: damage done by one case is
  // reported under that case's arguments.
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunCli(c.arguments, &out, &err), 1) << c.arguments;
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadFileBytes(list), "00000001 03 12 25 14 30 05\r\n00000002");
  }
}

TEST(ExtractCommand, TellsWhatItWorkedAroundInADamagedFileEvenWhenQuiet) {
  TempDir dir;
  const std::string avi = dir.File("entry.avi");
  // The fixture has 10 frames. The damaged entry costs one of them, yet the summary below still
  // says 10 frames: an unreadable frame keeps its number, so the dates after it do not move.
  testing::WriteDamaged(avi, ReadFileBytes(DvFixture("pal_short.avi")),
                        testing::AviIndexEntryPastTheEnd(5));
  const std::string mov = dir.File("times.mov");
  // "stts" is the table in which a QuickTime file keeps the durations of its frames. With it
  // damaged the frames themselves can still be read, but their times cannot number them.
  testing::WriteDamaged(mov, ReadFileBytes(DvFixture("pal_short.mov")),
                        testing::MovField("stts", 12, 0));
  const std::string unreadable = "tembrix-cli: warning: " + avi + ": 1 frame could not be read\n";
  const std::string by_order =
      "tembrix-cli: warning: " + mov +
      ": the container's frame times are implausible; frames are numbered in the "
      "order they were read\n";
  std::string out, err;
  // A file that could be worked around is a success: status 0, the summary on stdout and the
  // warning on stderr.
  EXPECT_EQ(RunCli("extract " + ShellQuote(avi), &out, &err), 0);
  EXPECT_THAT(
      out,
      MatchesRegex(
          ".*entry\\.dvdt: 2 records, 10 frames, 1 could not be read, scanned in [0-9.]+ s\n"));
  EXPECT_EQ(err, unreadable);
  // --quiet takes away the summary but not the warning, as a script that discards stdout must
  // still learn that the list rests on a damaged file.
  EXPECT_EQ(RunCli("extract --quiet " + ShellQuote(avi), &out, &err), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, unreadable);
  EXPECT_EQ(RunCli("extract " + ShellQuote(mov), &out, &err), 0);
  EXPECT_THAT(out, MatchesRegex(".*times\\.dvdt: 2 records, 10 frames, scanned in [0-9.]+ s\n"));
  EXPECT_EQ(err, by_order);
}

// `ffmpeg -c copy -f dv` writes dates of its own into every frame: the file's creation
// time on by each frame's whole seconds, 1970-01-01 00:00:00 on when it knows none. Only
// those from 1970 on tell the muxer apart from a camcorder; the list stays as read.
TEST(ExtractCommand, WarnsOfDatesWrittenByFfmpegsDvMuxerWithoutACreationTime) {
  TempDir dir;
  // Each command starts with a `cd` into the scratch folder, so the bare output names below land
  // there. The fixtures are given by their own paths.
  const std::string ffmpeg = "cd " + ShellQuote(dir.Path().string()) +
                             " && ffmpeg -nostdin -hide_banner -loglevel error -y ";
  const std::string pal = ShellQuote(DvFixture("pal.dv"));
  testing::Shell(ffmpeg + "-i " + pal + " -c copy -f dv rewrap.dv");
  // Two steps: the DV muxer first writes its dates into the frames, then a plain stream copy puts
  // those frames into an AVI. The dates live in the frames, so they must be recognised in a
  // container that this muxer did not write.
  testing::Shell(ffmpeg + "-i " + ShellQuote(DvFixture("ntsc.dv")) +
                 " -c copy -f dv ntsc.dv && ffmpeg -nostdin -loglevel error -i ntsc.dv -c copy "
                 "rewrap_ntsc.avi");
  // The creation time given is the first date of pal.dv, so the dates the muxer counts on from it
  // are the tape's own and the expected list is again kPalList.
  testing::Shell(ffmpeg + "-i " + pal +
                 " -c copy -metadata creation_time=2003-12-25T14:30:05Z -f dv with_time.dv");
  const std::string rewrap = ReadFileBytes(dir.File("rewrap.dv"));
  // A camcorder whose clock was reset: 1970 at first, but its second turns a frame
  // early; and one that then films with its clock set.
  testing::WriteFileBytes(dir.File("early_second.dv"), rewrap.substr(144000));
  // The first 75 frames match the muxer's pattern perfectly and the next 75 do not, so the verdict
  // cannot be reached from the opening frames alone.
  testing::WriteFileBytes(dir.File("clock_set.dv"), rewrap + ReadFileBytes(DvFixture("pal.dv")));
  struct Case {
    std::string input;
    bool warns;
    const char* list;  // nullptr: not compared
  };
  // The muxer's dates follow the frame's time from 0. In PAL, frame 26 is at 25 / 25 = 1 s; in
  // NTSC, frame 30 is at 29 / 29.97 = 0.97 s and still in second 0, and frame 31 at 30 / 29.97 =
  // 1.001 s is the first in second 1.
  const Case cases[] = {
      {dir.File("rewrap.dv"), true,
       "00000001 70 01 01 00 00 00\r\n00000026 70 01 01 00 00 01\r\n"
       "00000051 70 01 01 00 00 02\r\n00000075"},
      {dir.File("rewrap_ntsc.avi"), true,
       "00000001 70 01 01 00 00 00\r\n00000031 70 01 01 00 00 01\r\n"
       "00000061 70 01 01 00 00 02\r\n00000089"},
      {DvFixture("pal.dv"), false, kPalList},
      // A re-wrap that knew a creation time: real-looking dates, told by nothing.
      {dir.File("with_time.dv"), false, kPalList},
      {dir.File("early_second.dv"), false,
       "00000001 70 01 01 00 00 00\r\n00000025 70 01 01 00 00 01\r\n"
       "00000050 70 01 01 00 00 02\r\n00000074"},
      {dir.File("clock_set.dv"), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // One output name serves all the cases, so the list has to be compared inside the loop, before
    // the next run replaces it.
    const std::string list = dir.File("tape.dvdt");
    std::string out, err;
    EXPECT_EQ(RunCli("extract -q " + ShellQuote(c.input) + " -o " + ShellQuote(list), &out, &err),
              0);
    // Without a warning stderr must be empty, so a false alarm on a real camcorder date fails here
    // just as a missed one does.
    EXPECT_EQ(err, c.warns ? "tembrix-cli: warning: " + c.input +
                                 ": the dates in its frames were written by FFmpeg's DV muxer, "
                                 "not by the camcorder; copy with `-f rawvideo` to keep the "
                                 "camcorder's\n"
                           : "");
    // Even where the run warns, the list keeps the 1970 dates: the warning tells of them, it does
    // not correct them.
    if (c.list) EXPECT_EQ(ReadFileBytes(list), c.list);
  }
}

// Index entries that do not name their frames' chunks, and a far Matroska cluster time:
// the list is that of the sound file, and the run says what it worked around.
TEST(ExtractCommand, DamagedIndexPlacesAndTimesGiveTheTapesDatesOrAWarning) {
  // The date changes between frames 5 and 6 of 10, so a frame lost or counted twice before that
  // point would move the second record, and one after it the end frame.
  constexpr const char* kShortList =
      "00000001 03 12 25 14 30 05\r\n00000006 03 12 25 14 30 06\r\n00000010";
  // The damage is planted in a copy of the fixture. Cutting 80 bytes from frame 3 moves what lies
  // behind it, frames 4 to 10, which fits the 7 frames of that warning. In the third case 1 frame
  // is found and 2 are lost, and the list still ends at 10.
  const struct {
    const char* name;
    const char* fixture;
    testing::Damage damage;
    const char* list;
    const char* warnings;  // after "tembrix-cli: warning: FILE: ", one a line
  } cases[] = {
      {"idx1 entry 1024 bytes into its frame", "pal_short.avi",
       testing::AviIndexEntryOffset(5, 1024), kShortList,
       "1 frame was not where the index or the frame before put it (bytes lost or added, or a "
       "damaged index); found by its header"},
      {"80 bytes cut in frame 3 of an OpenDML AVI", "pal_short_type1.avi",
       testing::AviFrameBytes(2, 5000, -80), kShortList,
       "7 frames were not where the index or the frame before put them (bytes lost or added, or "
       "a damaged index); found by their headers"},
      {"idx1 offsets 0", "pal_short.avi", testing::AviIndexOffsetsZero(4, 6), kShortList,
       "1 frame was not where the index or the frame before put it (bytes lost or added, or a "
       "damaged index); found by its header\n2 frames could not be read"},
      {"far Matroska cluster time", "pal_short.mkv", testing::MatroskaClusterTimeByte(8, 0, '\xFF'),
       kShortList,
       "the container's frame times are implausible; frames are numbered in the order they "
       "were read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that the tape.dvdt read below can only come from this run.
    TempDir dir;
    // strrchr keeps the dot, so "pal_short_type1.avi" gives "tape.avi". A fixture name must
    // contain a dot, as strrchr returns null without one.
    const std::string input = dir.File(std::string("tape") + std::strrchr(c.fixture, '.'));
    testing::WriteDamaged(input, ReadFileBytes(DvFixture(c.fixture)), c.damage);
    std::string out, err;
    EXPECT_EQ(RunCli("extract --quiet " + ShellQuote(input), &out, &err), 0) << err;
    EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")), c.list);
    std::string expected;
    // The prefix is put before each line, so the third case expects two separate warnings, in the
    // order in which they are written in the table.
    for (const std::string& line : SplitLines(c.warnings))
      expected += "tembrix-cli: warning: " + input + ": " + line + "\n";
    EXPECT_EQ(err, expected);
  }
}

TEST(ExtractCommand, AFullDiskIsAnError) {
  // /dev/full is a Linux device that can be opened but answers writes with "No space left on
  // device", which tests the write error without filling a disk.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string err;
  EXPECT_EQ(RunCli("extract " + ShellQuote(DvFixture("pal.dv")) + " -o /dev/full", nullptr, &err),
            1);
  EXPECT_EQ(err, "tembrix-cli: Unable to write to /dev/full (No space left on device)\n");
}

TEST(ExtractCommand, AKilledRunLeavesTheOlderListAndALaterRunRemovesItsScratchFile) {
  TempDir dir;
  const std::string list = dir.File("tape.dvdt");
  testing::WriteFileBytes(list, kPalList);
  // Whole frames: 40 of the 75. The run has enough to write its first record and then finds no end
  // of input, so it is still going when the signal comes.
  const std::string frames = ReadFileBytes(DvFixture("pal.dv")).substr(0, 40 * 144000);
  // SIGKILL cannot be caught, so the run has no chance to tidy up or to rename its scratch file.
  // The arguments are passed as a list, without ShellQuote.
  testing::InterruptPipedCli(
      {"extract", "--quiet", "/dev/stdin", "-o", list}, frames,
      [&] { return ScratchHasGrown(list); }, SIGKILL);
  EXPECT_EQ(ReadFileBytes(list), kPalList);
  const std::string scratch = ScratchOf(list);
  // An ASSERT, as the lines below read this path and check that it is gone; with "" they would say
  // nothing.
  ASSERT_NE(scratch, "");
  // Only the start is compared: how much had reached the file when the process was killed is not
  // fixed.
  EXPECT_THAT(ReadFileBytes(scratch), StartsWith("00000001 03 12 25 14 30 05"));

  // The next run of the same list removes the killed run's scratch file and says so.
  std::string out, err;
  EXPECT_EQ(RunCli("extract --quiet " + ShellQuote(DvFixture("pal.dv")) + " -o " + ShellQuote(list),
                   &out, &err),
            0);
  // The message gives the number of the process that left the file and says that it is gone, which
  // is the ground for removing its scratch file.
  EXPECT_THAT(err, MatchesRegex("tembrix-cli: removed the stale scratch file .*tape\\.dvdt\\.part-"
                                ".* \\(its process [0-9]+ is gone\\)\n"));
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_EQ(ReadFileBytes(list), kPalList);
}

TEST(ExtractCommand, AFullDiskLeavesTheOlderList) {
  testing::SmallDisk disk(256);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string list = disk.File("tape.dvdt");
  // The older list must be written before Fill(), while there is still room for it.
  testing::WriteFileBytes(list, kPalList);
  disk.Fill();
  std::string out, err;
  EXPECT_EQ(
      RunCli("extract " + ShellQuote(DvFixture("pal.dv")) + " -o " + ShellQuote(list), &out, &err),
      1);
  // The message names the list the user asked for, not the scratch name under which it was being
  // written.
  EXPECT_EQ(err, "tembrix-cli: Unable to write to " + list + " (No space left on device)\n");
  EXPECT_EQ(ReadFileBytes(list), kPalList);
  // A run that fails by itself removes its scratch file, unlike the killed run above, which leaves
  // it to a later one.
  EXPECT_EQ(ScratchOf(list), "");
}

TEST(ExtractCommand, FileNamesInMessagesAreEscaped) {
  TempDir dir;
  // \033 is ESC and \007 is BEL: printed raw, the name would clear the terminal's screen and set
  // its window title. Messages must show these bytes as \x1B and \x07.
  const std::string input = dir.File("tape\033[2J\033]0;pwned\007.dv");
  std::string out, err;
  // The file does not exist yet, so the name goes through the error message first; once the copy
  // is made, the same name goes through the summary on stdout.
  EXPECT_EQ(RunCli("extract " + ShellQuote(input), &out, &err), 1);
  EXPECT_EQ(err, "tembrix-cli: Cannot open file " + dir.File("tape\\x1B[2J\\x1B]0;pwned\\x07.dv") +
                     ": No such file or directory\n");
  std::filesystem::copy_file(DvFixture("pal.dv"), input);
  EXPECT_EQ(RunCli("extract " + ShellQuote(input), &out, &err), 0);
  EXPECT_THAT(out, HasSubstr("tape\\x1B[2J\\x1B]0;pwned\\x07.dvdt: 3 records"));
  EXPECT_EQ(out.find('\033'), std::string::npos);
}

TEST(ExtractCommand, HelpAndUsageErrors) {
  std::string out, err;
  EXPECT_EQ(RunCli("extract --help", &out, &err), 0);
  EXPECT_THAT(out, StartsWith("Usage: tembrix-cli extract INPUT [-o LIST] [--quiet]\n"));
  // Usage errors end with status 1 and go to stderr, while a --help that was asked for goes to
  // stdout with status 0. StartsWith leaves room for the usage text after the message.
  EXPECT_EQ(RunCli("extract", &out, &err), 1);
  EXPECT_THAT(err, StartsWith("tembrix-cli: extract: no INPUT file given\n"));
  // The complaint is about the option and not about a.dv, so the arguments are checked before the
  // input is opened.
  EXPECT_EQ(RunCli("extract a.dv --bogus", &out, &err), 1);
  EXPECT_THAT(err, StartsWith("tembrix-cli: extract: unknown option '--bogus'\n"));
  EXPECT_EQ(RunCli("extract a.dv -o", &out, &err), 1);
  EXPECT_THAT(err, StartsWith("tembrix-cli: extract: -o needs a file name\n"));
  // Options without a value take none after "=" either.
  EXPECT_EQ(RunCli("extract a.dv --quiet=1", &out, &err), 1);
  EXPECT_THAT(err, StartsWith("tembrix-cli: extract: unknown option '--quiet=1'\n"));
  EXPECT_EQ(RunCli("extract a.dv b.dv", &out, &err), 1);
  EXPECT_THAT(err, StartsWith("tembrix-cli: extract: more than one INPUT file ('b.dv')\n"
                              "Usage: tembrix-cli extract INPUT"));
  // After "--" an argument that looks like an option is the INPUT.
  EXPECT_EQ(RunCli("extract -q -- --x.dv", &out, &err), 1);
  EXPECT_EQ(err, "tembrix-cli: Cannot open file --x.dv: No such file or directory\n");
  EXPECT_EQ(RunCli("--help", &out, &err), 0);
  EXPECT_THAT(out, HasSubstr("extract INPUT [-o LIST] [--quiet]"));
}

// Feeds raw DV frames into the command's standard input, then sends it a signal while
// it waits for more: the run must stop as "停止" does, with a complete list.
class InterruptedExtraction : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedExtraction, StopsWithACompleteListAndStatus130) {
  TempDir dir;
  const std::string list = dir.File("stdin.dvdt");
  // Unlike anything the command writes, so the condition below can tell that the list has not been
  // replaced while the run is going.
  testing::WriteFileBytes(list, "an older list");
  const std::string frames = ReadFileBytes(DvFixture("pal.dv")).substr(0, 40 * 144000);
  // The first record, readable under the scratch name while the list grows, shows that
  // the run is going; then it waits for more frames. The older list stays meanwhile.
  EXPECT_EQ(testing::InterruptPipedCli(
                {"extract", "--quiet", "/dev/stdin", "-o", list}, frames,
                [&] { return ScratchHasGrown(list) && ReadFileBytes(list) == "an older list"; },
                GetParam()),
            130);
  EXPECT_EQ(ScratchOf(list), "");  // renamed into place
  // Unlike a killed run, this one has time to write the end frame and put the list in place, so
  // the result must load as a list.
  const auto lines = DateTimeList::Load(list).Lines();
  // One record and the end line at the least; back() below needs a line to be there.
  ASSERT_GE(lines.size(), 2u);
  // The last line holds just the end frame. stoll reads in base 10, so the leading zeros do not
  // make it octal.
  const int64_t end_frame = std::stoll(lines.back());
  EXPECT_GE(end_frame, 1);
  // How many of the 40 frames were read when the signal came is not fixed, so the end frame is
  // only held to a range.
  EXPECT_LE(end_frame, 40);
  const auto full = SplitLines(kPalList);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], full[i]);
}

// Both signals must give status 130, which is 128 + 2 for SIGINT by the shell's convention;
// SIGTERM is not told apart, though 128 + 15 would be 143.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedExtraction, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                           // Names the two runs after their signals in the test output, in place
                           // of the index.
                           return info.param == SIGINT ? "SIGINT" : "SIGTERM";
                         });

}  // namespace
}  // namespace tembrix
