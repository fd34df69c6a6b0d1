// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli's outputs that are no plain files (standard output through a pipe, a
// device), and what its messages show of names a terminal would act on, run as a user
// would run it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::CliPath;
using testing::DvFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::InterruptPipedCli;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::SecondsRecords;
using testing::Shell;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr const char* kPalList =
    "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
    "00000051 03 12 25 14 30 07\r\n00000075";

// Runs `arguments` with standard output into a pipe (read by cat into `out`) and
// standard error into `err`, killed after 60 s; returns tembrix-cli's exit status, or
// -1 when it did not end by itself.
int RunCliIntoAPipe(const TempDir& dir, const std::string& arguments, std::string* out,
                    std::string* err) {
  const std::string status = dir.File("status");
  const std::string command =
      "timeout -s KILL 60 sh -c " +
      ShellQuote(ShellQuote(CliPath()) + " " + arguments + " 2>" + ShellQuote(dir.File("err")) +
                 "; echo $? >" + ShellQuote(status)) +
      " | cat >" + ShellQuote(dir.File("out"));
  RunCommand(command);
  *out = ReadFileBytes(dir.File("out"));
  *err = ReadFileBytes(dir.File("err"));
  if (!std::filesystem::exists(status)) return -1;
  return std::stoi(ReadFileBytes(status));
}

// The list goes to standard output or a device, which cannot be read back: whether the
// tape held a date is the scan's own knowledge.
TEST(CliOutputs, ExtractToAPipeOrADeviceEndsAndWarnsOnlyOfATapeWithoutDates) {
  TempDir dir;
  std::string out, err;
  EXPECT_EQ(
      RunCliIntoAPipe(dir, "extract " + ShellQuote(DvFixture("pal.dv")) + " -o -", &out, &err), 0)
      << err;
  EXPECT_EQ(out, kPalList);
  EXPECT_THAT(err, Not(HasSubstr("no recording date")));
  EXPECT_THAT(err, HasSubstr("/dev/stdout: 3 records, 75 frames"));

  EXPECT_EQ(RunCli("extract " + ShellQuote(DvFixture("pal.dv")) + " -o /dev/null", &out, &err), 0);
  EXPECT_THAT(err, Not(HasSubstr("no recording date")));

  // The same tape with its recording dates blanked out: one undated record.
  std::string bytes = ReadFileBytes(DvFixture("pal.dv"));
  const std::string date_pack("\x62\xFF\xE5\x12\x03", 5);  // 2003-12-25
  for (size_t at = bytes.find(date_pack); at != std::string::npos; at = bytes.find(date_pack, at))
    bytes.replace(at, 5, std::string(5, '\xFF'));
  const std::string undated = dir.File("nodate.dv");
  WriteFileBytes(undated, bytes);
  EXPECT_EQ(RunCliIntoAPipe(dir, "extract " + ShellQuote(undated) + " -o -", &out, &err), 0) << err;
  EXPECT_EQ(out, "00000001 00 00 00 00 00 00\r\n00000075");
  EXPECT_THAT(err, HasSubstr(undated + ": no recording date found in any frame\n"));
}

// A list, a video or a folder whose name holds escape sequences: every message that
// names it, of every command, shows them escaped.
TEST(CliOutputs, NamesInEveryMessageReachTheTerminalEscaped) {
  TempDir dir;
  const std::string mark = "\033[2J\033]0;pwned\007";
  const std::string shown = "\\x1B[2J\\x1B]0;pwned\\x07";
  const std::string name = dir.File("tape" + mark);
  WriteFileBytes(name + ".bad.dvdt",
                 "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
                 "00000051 03 12 25 14 3O 07\r\n00000075");
  WriteFileBytes(name + ".back.dvdt",
                 "00000001 03 12 25 14 30 05\r\n00000051 03 12 25 14 30 06\r\n"
                 "00000026 03 12 25 14 30 07\r\n00000075");
  WriteFileBytes(name + ".short.dvdt", "00000001 03 12 25 14 30 05\r\n00000025");
  WriteFileBytes(name + ".open.dvdt", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06");
  std::filesystem::copy_file(DvFixture("pal.dv"), name + ".dv");
  const std::string subtitles = " --format srt -o " + ShellQuote(dir.File("out.srt"));
  struct Case {
    std::string arguments;
    std::string message;  // a part of what is told, with the name escaped
  } const cases[] = {
      {"subtitles " + ShellQuote(name + ".dv") + subtitles, ".dv is not a date-time list"},
      {"recordings " + ShellQuote(name + ".dv"), ".dv is not a date-time list"},
      {"recordings " + ShellQuote(name + ".bad.dvdt"), ".bad.dvdt: line 3"},
      {"subtitles " + ShellQuote(name + ".back.dvdt") + subtitles, ".back.dvdt: line 3"},
      {"recordings " + ShellQuote(name + ".missing.dvdt"), ".missing.dvdt"},
      {"subtitles " + ShellQuote(name + ".short.dvdt") + subtitles,
       ".short.dvdt has too few one-second steps"},
      {"recordings " + ShellQuote(name + ".open.dvdt"), ".open.dvdt was not finished"},
      {"subtitles " + ShellQuote(name + ".open.dvdt") + subtitles +
           " '--first-record=9999-12-31 00:00:00'",
       ".open.dvdt: line 1: the clock correction"},
      // The list that stamp makes takes the video's name: the error names it in the
      // summary table and on stderr.
      {"stamp --format srt '--first-record=9999-12-31 00:00:00' " + ShellQuote(name + ".dv"),
       ".dvdt: line 1: the clock correction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string out;
    EXPECT_NE(RunCli(c.arguments, &out), -1);
    EXPECT_EQ(out.find('\033'), std::string::npos) << out;
    EXPECT_EQ(out.find('\007'), std::string::npos) << out;
    EXPECT_THAT(out, HasSubstr(shown + c.message)) << out;
  }
}

// A script on standard output or a device has no folder beside it for its pictures:
// the run asks for one instead of filling /dev, and writes them where it is told.
TEST(CliOutputs, AScriptWrittenToStandardOutputOrADeviceNeedsAPicturesFolder) {
  TempDir dir;
  const std::string list = dir.File("tape.dvdt");
  WriteFileBytes(list, kPalList);
  struct Case {
    const char* format;
    const char* output;
    const char* first_picture;
  } const cases[] = {
      {"scenarist", "-", "031225143005.1.bmp"},
      {"scenarist", "/dev/null", "031225143005.1.bmp"},
      {"spumux", "-", "031225143005.1.png"},
      {"spumux", "/dev/stdout", "031225143005.1.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.output);
    const std::string run =
        "subtitles " + ShellQuote(list) + " --format " + c.format + " -o " + c.output;
    std::string out, err;
    EXPECT_EQ(RunCli(run, &out, &err), 1);
    EXPECT_THAT(err, HasSubstr("has no folder for its pictures: name one"));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists(std::string("/dev/") + c.first_picture));

    const std::string pictures = dir.File(std::string("pictures-") + c.format);
    std::filesystem::create_directories(pictures);
    EXPECT_EQ(RunCli(run + " --pictures " + ShellQuote(pictures), &out, &err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(pictures + "/" + c.first_picture));
    if (c.output != std::string("/dev/null")) {
      EXPECT_THAT(out, HasSubstr(c.first_picture));
    }
  }
}

// The pictures a Scenarist script or a spumux XML file names, by their file names alone.
std::vector<std::string> NamedPictures(const std::string& script) {
  const std::string text = ReadFileBytes(script);
  std::vector<std::string> names;
  if (script.ends_with(".xml")) {
    for (size_t at = text.find("image=\""); at != std::string::npos;
         at = text.find("image=\"", at + 1)) {
      const size_t start = at + 7;
      const std::string path = text.substr(start, text.find('"', start) - start);
      names.push_back(std::filesystem::path(path).filename().string());
    }
    return names;
  }
  // The event lines after the 13 header lines: "N START END NAME".
  size_t pos = 0;
  for (int line = 0; pos < text.size(); ++line) {
    const size_t end = text.find("\r\n", pos);
    const std::string row = text.substr(pos, end - pos);
    pos = end == std::string::npos ? text.size() : end + 2;
    if (line >= 13) names.push_back(row.substr(row.rfind(' ') + 1));
  }
  return names;
}

// Starts tembrix-cli with `arguments` and TEMBRIX_TEST_STOP_AFTER_RENAMES=`renames`, its
// output into `output_file`, and kills it (SIGKILL) where it stops itself, after that
// many pictures have taken their names. False when it ended without stopping.
bool KillAfterRenames(const std::vector<std::string>& arguments, int renames,
                      const std::string& output_file) {
  const int pid = testing::SpawnCli(arguments, output_file,
                                    {"TEMBRIX_TEST_STOP_AFTER_RENAMES=" + std::to_string(renames)});
  if (pid < 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, WUNTRACED) != pid) return false;
  const bool stopped = WIFSTOPPED(status);
  if (stopped) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  return stopped;
}

// A run killed while its pictures take their names, one by one, over the pictures of an
// older run: a picture named by a script is always one of that script's own run. The
// older script leaves before the first picture is renamed, so the killed run leaves no
// script at all; the next run says what it cleans up and writes a whole set.
TEST(CliOutputs, AKilledPictureRunLeavesNoScriptNamingPicturesOfAnotherRun) {
  constexpr int kPictures = 40;
  TempDir dir;
  const std::string list = dir.File("tape.dvdt");
  WriteFileBytes(list, SecondsRecords(kPictures) + "\r\n" + std::to_string(kPictures + 1));
  const auto run = [&](const std::string& format, const std::string& folder,
                       const std::string& word) {
    return std::vector<std::string>{
        "subtitles",  list,
        "--format",   format,
        "--template", "{HH}:{MM}:{SS} " + word,
        "-o",         folder + "/tape." + (format == "spumux" ? "xml" : "sst")};
  };
  const auto command = [](const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += " " + ShellQuote(word);
    return text;
  };
  // Each picture's bytes by name in a folder.
  const auto pictures_of = [](const std::string& folder, const std::string& extension) {
    std::map<std::string, std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == extension)
        pictures[entry.path().filename()] = ReadFileBytes(entry.path());
    }
    return pictures;
  };
  for (const std::string format : {"scenarist", "spumux"}) {
    const std::string extension = format == "spumux" ? ".png" : ".bmp";
    const std::string script_extension = format == "spumux" ? ".xml" : ".sst";
    // What a whole run of each template draws.
    std::map<std::string, std::map<std::string, std::string>> whole;
    for (const std::string word : {"older", "newer"}) {
      const std::string folder = dir.File(format + "-" + word);
      std::filesystem::create_directory(folder);
      ASSERT_EQ(RunCli(command(run(format, folder, word))), 0);
      whole[word] = pictures_of(folder, extension);
      ASSERT_EQ(whole[word].size(), static_cast<size_t>(kPictures));
    }
    ASSERT_NE(whole["older"], whole["newer"]);
    for (const int renames : {1, kPictures / 2, kPictures}) {
      SCOPED_TRACE(format + ", killed after " + std::to_string(renames) + " renames");
      const std::string folder = dir.File(format + "-killed-" + std::to_string(renames));
      std::filesystem::create_directory(folder);
      const std::string script = folder + "/tape" + script_extension;
      ASSERT_EQ(RunCli(command(run(format, folder, "older"))), 0);
      ASSERT_TRUE(KillAfterRenames(run(format, folder, "newer"), renames, dir.File("output")))
          << ReadFileBytes(dir.File("output"));
      // Pictures of both runs lie in the folder now, and no script names any of them.
      const auto left = pictures_of(folder, extension);
      size_t newer = 0;
      for (const auto& [name, bytes] : left) newer += bytes == whole["newer"][name] ? 1 : 0;
      EXPECT_EQ(newer, static_cast<size_t>(renames));
      EXPECT_FALSE(std::filesystem::exists(script));
      if (std::filesystem::exists(script)) {
        size_t foreign = 0;
        for (const std::string& name : NamedPictures(script))
          foreign += left.at(name) == whole["older"][name] ? 0 : 1;
        EXPECT_EQ(foreign, 0u) << "the older script names pictures of the newer run";
      }

      std::string out, err;
      ASSERT_EQ(RunCli(command(run(format, folder, "newer")), &out, &err), 0) << err;
      EXPECT_THAT(err, HasSubstr("stale scratch file"));
      const std::vector<std::string> named = NamedPictures(script);
      EXPECT_EQ(named.size(), static_cast<size_t>(kPictures));
      for (const std::string& name : named) {
        EXPECT_TRUE(ReadFileBytes(folder + "/" + name) == whole["newer"][name]) << name;
      }
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
      }
    }
  }
}

// The same through stamp: the killed run leaves no script and no record, so the next run
// does not pass the tape for up to date; it writes the whole set again.
TEST(CliOutputs, AStampRunKilledAmongItsPictureRenamesIsRedoneWhole) {
  TempDir dir;
  const std::string video = dir.File("tape.dv");
  std::filesystem::copy_file(DvFixture("pal.dv"), video);
  const std::string script = dir.File("tape.sst");
  const std::string pictures = dir.File("tape.sst.pictures");
  ASSERT_EQ(RunCli("stamp -q --format scenarist " + ShellQuote(video)), 0);
  const std::string older = ReadFileBytes(pictures + "/031225143005.1.bmp");
  ASSERT_TRUE(KillAfterRenames(
      {"stamp", "-q", "--format", "scenarist", "--template", "{HH}:{MM}:{SS} newer", video}, 2,
      dir.File("output")))
      << ReadFileBytes(dir.File("output"));
  EXPECT_FALSE(std::filesystem::exists(script));
  EXPECT_FALSE(std::filesystem::exists(dir.File("tape.tembrix")));
  EXPECT_NE(ReadFileBytes(pictures + "/031225143005.1.bmp"), older);

  std::string out, err;
  ASSERT_EQ(
      RunCli("stamp --format scenarist --template '{HH}:{MM}:{SS} newer' " + ShellQuote(video),
             &out, &err),
      0)
      << err;
  EXPECT_THAT(out, Not(HasSubstr("up to date")));
  EXPECT_THAT(err, HasSubstr("stale scratch file"));
  const std::vector<std::string> named = NamedPictures(script);
  EXPECT_EQ(named.size(), 3u);
  // What a fresh run into another folder draws, picture for picture.
  std::filesystem::create_directory(dir.Path() / "fresh");
  ASSERT_EQ(RunCli("stamp -q --format scenarist --template '{HH}:{MM}:{SS} newer' -d " +
                   ShellQuote(dir.File("fresh")) + " " + ShellQuote(video)),
            0);
  for (const std::string& name : named) {
    EXPECT_TRUE(ReadFileBytes(pictures + "/" + name) ==
                ReadFileBytes(dir.File("fresh/tape.sst.pictures/" + name)))
        << name;
  }
}

// A killed Scenarist run leaves a scratch picture a subtitle. The next run removes them
// all and names the first few, then tells the rest in one line.
TEST(CliOutputs, ThousandsOfStaleScratchPicturesAreToldInAFewLines) {
  TempDir dir;
  const std::string list = dir.File("tape.dvdt");
  WriteFileBytes(list, kPalList);
  const std::string pictures = dir.File("pictures");
  std::filesystem::create_directories(pictures);
  const auto day_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
  for (int i = 0; i < 2000; ++i) {
    const std::string scratch = pictures + "/03122514" + std::to_string(1000 + i) +
                                ".bmp.part-elsewhere-0000abcd-77-" + std::to_string(i);
    WriteFileBytes(scratch, "BM");
    std::filesystem::last_write_time(scratch, day_ago);
  }
  std::string out, err;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(list) + " --format scenarist --pictures " +
                       ShellQuote(pictures) + " -o " + ShellQuote(dir.File("tape.sst")),
                   &out, &err),
            0)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 6) << err;
  EXPECT_THAT(
      err, HasSubstr("tembrix-cli: removed 1995 more stale scratch files in " + pictures + "\n"));
  size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
    EXPECT_EQ(entry.path().extension(), ".bmp") << entry.path();
    ++left;
  }
  EXPECT_EQ(left, 3u);
}

// A list named as the video it is made from, by its own name, a link or a hard link, or
// a DV file that stamp finds under the name of one of its outputs: the video stays, byte
// for byte.
TEST(CliOutputs, NoOutputReplacesTheVideoItIsMadeFrom) {
  TempDir dir;
  const std::string video = dir.File("tape.dv");
  std::filesystem::copy_file(DvFixture("pal.dv"), video);
  std::filesystem::create_symlink("tape.dv", dir.File("link.dv"));
  std::filesystem::create_hard_link(video, dir.File("hard.dv"));
  const std::string bytes = ReadFileBytes(DvFixture("pal.dv"));
  for (const char* name : {"tape.dvdt", "tape.srt", "tape.tembrix"}) {
    SCOPED_TRACE(name);
    const std::string folder = dir.File(std::string("folder") + name);
    std::filesystem::create_directory(folder);
    const std::string named_as_output = folder + "/" + name;
    std::filesystem::copy_file(DvFixture("pal.dv"), named_as_output);
    std::string out, err;
    EXPECT_EQ(RunCli("stamp --format srt " + ShellQuote(folder), &out, &err), 1);
    EXPECT_THAT(err, HasSubstr(": its output " + named_as_output + " is the video itself\n"));
    EXPECT_TRUE(ReadFileBytes(named_as_output) == bytes);
  }
  struct Case {
    std::string arguments;
    std::string list;
  } const cases[] = {
      {"extract " + ShellQuote(video) + " -o " + ShellQuote(video), video},
      {"extract " + ShellQuote(video) + " -o " + ShellQuote(dir.File("link.dv")),
       dir.File("link.dv")},
      {"extract " + ShellQuote(video) + " -o " + ShellQuote(dir.File("hard.dv")),
       dir.File("hard.dv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string out, err;
    EXPECT_EQ(RunCli(c.arguments, &out, &err), 1);
    EXPECT_THAT(err, HasSubstr("the date-time list " + c.list + " is the video itself\n"));
    EXPECT_TRUE(ReadFileBytes(video) == bytes);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.dv")));
}

namespace fs = std::filesystem;

// Every file and link under `folder`, by its name relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory() || entry.is_symlink())
      names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// A tape whose name is only dots and blanks before its extension: its list, its record,
// its clip folder and the clips in it stay in the folder they are written to, under one
// "_" for each dot or blank. An ordinary name keeps its stem.
TEST(CliOutputs, TheOutputsOfATapeNamedOnlyDotsStayInTheirFolder) {
  struct Case {
    const char* tape;
    const char* stem;
  } const cases[] = {
      {"...dv", "__"}, {"..dv", "_"},   {".dv", "_"},
      {" .dv", "_"},   {". .dv", "__"}, {"tape.dv", "tape"},
  };
  const std::string clip = "2003-12-25_14-30-05";
  for (const Case& c : cases) {
    for (const bool into_a_folder : {false, true}) {
      SCOPED_TRACE(std::string("'") + c.tape + "'" + (into_a_folder ? " -d out" : ""));
      TempDir dir;
      fs::create_directories(dir.Path() / "tapes" / "in");
      fs::create_directories(dir.Path() / "tapes" / "out");
      const std::string tape = "tapes/in/" + std::string(c.tape);
      fs::copy_file(DvFixture("pal.dv"), dir.Path() / tape);
      const std::string run = "stamp --format srt --split " + ShellQuote(dir.File(tape)) +
                              (into_a_folder ? " -d " + ShellQuote(dir.File("tapes/out")) : "");
      std::string out, err;
      ASSERT_EQ(RunCli(run, &out, &err), 0) << out << err;
      const std::string folder = std::string(into_a_folder ? "tapes/out/" : "tapes/in/") + c.stem;
      const std::set<std::string> expected = {
          tape,
          folder + ".dvdt",
          folder + ".tembrix",
          folder + "/" + clip + ".dvdt",
          folder + "/" + clip + ".srt",
          folder + "/" + clip + ".mkv",
          folder + "/" + clip + ".tembrix",
      };
      EXPECT_EQ(FilesUnder(dir.Path()), expected);
      EXPECT_THAT(ReadFileBytes(dir.File(folder + "/" + clip + ".srt")),
                  HasSubstr("00:00:02,000 --> 00:00:03,000\r\n14:30:07"));
      // The next run finds them as made.
      ASSERT_EQ(RunCli(run, &out, &err), 0) << out << err;
      EXPECT_THAT(out, HasSubstr("up to date"));
      EXPECT_EQ(FilesUnder(dir.Path()), expected);
    }
  }
}

// The name of the first picture stamp gives a Scenarist script of pal.dv, relative to
// the tape's folder.
std::string FirstScenaristPicture() {
  TempDir probe;
  fs::copy_file(DvFixture("pal.dv"), probe.File("tape.dv"));
  std::string out;
  EXPECT_EQ(RunCli("stamp --format scenarist " + ShellQuote(probe.File("tape.dv")), &out), 0)
      << out;
  for (const std::string& name : FilesUnder(probe.Path()))
    if (name.ends_with(".bmp")) return name;
  ADD_FAILURE() << "no picture";
  return "none.bmp";
}

// A folder of tapes from someone else with a link at the name of one of stamp's
// outputs, to a file or a folder elsewhere: that tape fails, naming the link, the file
// it points at stays as it was, and the other tape is stamped. A name the user gives
// (-o) is followed.
TEST(CliOutputs, StampFollowsNoLinkAtTheNamesOfItsOutputsAndGoesOn) {
  const std::string picture = FirstScenaristPicture();
  struct Case {
    std::string link;
    bool to_folder;
    std::string options;
  } const cases[] = {
      {"tape.srt", false, "--format srt"},
      {"tape.dvdt", false, "--format srt"},
      {"tape.mkv", false, "--format srt --mkv"},
      {"tape.mp4", false, "--format srt --mp4 --encoder-preset ultrafast"},
      {picture, false, "--format scenarist"},
      {"tape", true, "--format srt --split"},
      {"tape/2003-12-25_14-30-05.srt", false, "--format srt --split"},
  };
  const std::string reason =
      " (a symbolic link: a batch does not follow links at the names it gives its outputs)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + " " + c.options);
    TempDir dir;
    const fs::path in = dir.Path() / "in";
    const fs::path victim = dir.Path() / "victim";
    fs::create_directories(in);
    fs::create_directories(victim);
    testing::WriteFileBytes(victim / "notes.txt", "my notes\n");
    fs::copy_file(DvFixture("pal.dv"), in / "tape.dv");
    fs::copy_file(DvFixture("ntsc.dv"), in / "other.dv");
    const fs::path link = in / c.link;
    fs::create_directories(link.parent_path());
    fs::create_symlink(c.to_folder ? victim : victim / "notes.txt", link);

    std::string out, err;
    EXPECT_EQ(RunCli("stamp " + c.options + " " + ShellQuote(in.string()), &out, &err), 1)
        << out << err;
    EXPECT_THAT(err, HasSubstr(in.string() + "/tape.dv: Cannot create file " + link.string() +
                               reason + "\n"));
    EXPECT_THAT(FilesUnder(victim), ElementsAre("notes.txt"));
    EXPECT_TRUE(ReadFileBytes(victim / "notes.txt") == "my notes\n");  // no dump of a video
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(in / "other.tembrix")) << out;  // done, its outputs complete
  }

  // Named by the user, a link is followed as ever.
  TempDir dir;
  testing::WriteFileBytes(dir.File("notes.txt"), "my notes\n");
  testing::WriteFileBytes(dir.File("tape.dvdt"), kPalList);
  fs::create_symlink("notes.txt", dir.File("tape.srt"));
  std::string out;
  ASSERT_EQ(RunCli("subtitles " + ShellQuote(dir.File("tape.dvdt")) + " --format srt -o " +
                       ShellQuote(dir.File("tape.srt")),
                   &out),
            0)
      << out;
  EXPECT_THAT(ReadFileBytes(dir.File("notes.txt")), HasSubstr("00:00:00,000 --> 00:00:01,000"));
  EXPECT_TRUE(fs::is_symlink(dir.File("tape.srt")));
}

ino_t InodeOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
  return info.st_ino;
}

// Standard output by any of its names, and a FIFO, are written through: the file the
// shell opened keeps its inode and gets the list. A regular file in /dev/shm is
// replaced as in any folder: a killed extract leaves the older list whole, a finished
// one its own list, and neither a cut file.
TEST(CliOutputs, StandardOutputIsWrittenThroughAndARegularFileUnderDevReplaced) {
  TempDir dir;
  const std::string tape = ShellQuote(DvFixture("pal.dv"));
  const std::string cli = ShellQuote(CliPath()) + " extract --quiet " + tape + " -o ";
  const std::string got = dir.File("got.dvdt");
  fs::create_symlink("/dev/stdout", dir.File("to-stdout"));
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string commands[] = {
      cli + "- > " + ShellQuote(got),
      cli + "/dev/stdout > " + ShellQuote(got),
      cli + "/dev/fd/3 3> " + ShellQuote(got),
      cli + "/proc/self/fd/3 3> " + ShellQuote(got),
      cli + ShellQuote(dir.File("to-stdout")) + " > " + ShellQuote(got),
      "cat " + ShellQuote(fifo) + " > " + ShellQuote(got) + " & " + cli + ShellQuote(fifo) +
          "; wait",
  };
  testing::WriteFileBytes(got, "older");
  const ino_t inode = InodeOf(got);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    testing::WriteFileBytes(got, "older");
    Shell(command);
    EXPECT_EQ(ReadFileBytes(got), kPalList);
    EXPECT_EQ(InodeOf(got), inode);
    EXPECT_TRUE(fs::is_symlink(dir.File("to-stdout")));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FilesUnder(dir.Path()), (std::set<std::string>{"fifo", "got.dvdt", "to-stdout"}));
  }

  std::error_code ignored;
  if (!fs::is_directory("/dev/shm", ignored) || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no /dev/shm";
  const std::string name = "tembrix-cli-test-" + std::to_string(::getpid()) + ".dvdt";
  const std::string list = "/dev/shm/" + name;
  const auto scratch_files = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator("/dev/shm"))
      if (entry.path().filename().string().starts_with(name + ".part-")) files.push_back(entry);
    return files;
  };
  testing::WriteFileBytes(list, "older");
  // Killed while it reads the tape from a pipe that stays open.
  const std::string frames = ReadFileBytes(DvFixture("pal.dv")).substr(0, 5 * 144000);
  InterruptPipedCli(
      {"extract", "-", "-o", list, "--quiet"}, frames,
      [&] { return !scratch_files().empty() || ReadFileBytes(list) != "older"; }, SIGKILL);
  EXPECT_EQ(ReadFileBytes(list), "older");
  EXPECT_EQ(scratch_files().size(), 1u);
  for (const fs::path& file : scratch_files()) fs::remove(file);

  std::string out;
  EXPECT_EQ(RunCli("extract --quiet " + tape + " -o " + list, &out), 0) << out;
  EXPECT_EQ(ReadFileBytes(list), kPalList);
  EXPECT_TRUE(scratch_files().empty());
  fs::remove(list);
}

}  // namespace
}  // namespace tembrix
