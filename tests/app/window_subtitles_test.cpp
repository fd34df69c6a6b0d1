// SPDX-License-Identifier: GPL-3.0-or-later
// Subtitle runs started from the window: the same bytes as tembrix-cli with the same
// settings, the start button while the run goes on, the error boxes, and closing the
// window in mid-run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <ctime>
#include <filesystem>
#include <map>

#include "tests/app/window_test_support.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::CliPath;
using testing::Q;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;
using testing::WriteFileBytes;

// A list of `records` records, 25 frames apart, one recorded second apart from
// 2003-12-31 23:59:30 on: minutes, hours, the day, the month and the year all change.
std::string MakeList(int records) {
  // tm_year counts from 1900 and tm_mon from 0, so 103 and 11 mean December 2003. timegm and
  // gmtime_r both work in UTC, so the machine's time zone can't shift the records.
  std::tm start{};
  start.tm_year = 103;
  start.tm_mon = 11;
  start.tm_mday = 31;
  start.tm_hour = 23;
  start.tm_min = 59;
  start.tm_sec = 30;
  const std::time_t base = timegm(&start);
  std::string list;
  char line[64];
  for (int i = 0; i < records; ++i) {
    const std::time_t t = base + i;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The line break goes before each record but the first, so no empty line arises. Record 0
    // gives "00000001 03 12 31 23 59 30", record 1 gives "00000026 03 12 31 23 59 31": 26
    // characters each, a width that a test below counts on.
    std::snprintf(line, sizeof line, "%s%08d %02d %02d %02d %02d %02d %02d", i == 0 ? "" : "\r\n",
                  1 + 25 * i, tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    list += line;
  }
  // The closing line is a bare frame number, the last frame that the last record covers: 200
  // records give 00005000.
  std::snprintf(line, sizeof line, "\r\n%08d", 25 * records);
  return list + line;
}

// Reads each file of the folder by name and deletes it, so that the window and the command line
// can draw into the same folder one after the other and the second map holds just the second run's
// pictures.
std::map<std::string, std::string> TakeFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    fs::remove(entry.path());
  }
  return files;
}

// Is the file open in this process?
bool IsOpenHere(const std::string& file) {
  // Linux lists each open descriptor here as a link to its file. The link's text is compared as it
  // stands, so `file` has to be the full path as the kernel spells it.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    // With the error code, a descriptor that vanishes during the walk yields an empty path, which
    // matches no file, instead of an exception.
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == fs::path(file)) return true;
  }
  return false;
}

// Each test gets its own folder, list and window. The usual pattern is to set controls, run from
// the window, run the same list through the command line with matching options, and compare the
// bytes of both results.
class WindowSubtitles : public ::testing::Test {
 protected:
  // 200 records one second apart run from 23:59:30 to 00:02:49 and so touch four different
  // minutes.
  void SetUp() override { WriteFileBytes(list_, MakeList(200)); }

  // Starts the run with the window's start button and waits for its end.
  void RunFromWindow(const std::string& subtitle_file) {
    // list_ is read at each call, so a test can point later runs at another list by assigning to
    // it.
    w_.Find<QLineEdit>("edSubDT")->setText(Q(list_));
    w_.Find<QLineEdit>("edSubFile")->setText(Q(subtitle_file));
    auto* start = w_.Find<QPushButton>("buSubStart");
    start->click();
    // No events are processed between the click and this check, so even a very short run can't
    // have switched the button on again.
    EXPECT_FALSE(start->isEnabled());  // until the worker's end comes back
    ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  }

  // The paths are quoted here, but `arguments` goes to the shell as it is, so callers quote their
  // own paths and templates. Any exit status but 0 fails the test and shows the program's output.
  void Cli(const std::string& arguments) {
    std::string output;
    ASSERT_EQ(
        RunCommand(ShellQuote(CliPath()) + " subtitles " + ShellQuote(list_) + " " + arguments,
                   &output),
        0)
        << output;
  }

  // The order of these members matters: list_ is built from dir_, and w_ comes last so that the
  // window is destroyed before the folder object its files lie in.
  TempDir dir_;
  std::string list_ = dir_.File("tape.dvdt");
  WindowUnderTest w_;
};

// Each window control set here has its counterpart among the options of the command line below; a
// setting changed on one side must be changed on the other, or the bytes differ.
TEST_F(WindowSubtitles, MicroDvdRunGivesTheCommandLinesBytes) {
  // The two lines of the box correspond to two --template options, one for each subtitle line.
  w_.Find<QPlainTextEdit>("meSubStamp")->setPlainText(Q("{DW} {d} {n} {y}\n{h}:{MM} {AM}\n"));
  w_.Find<QComboBox>("cbSubShow")->setCurrentIndex(1);  // minutes
  w_.Find<QLineEdit>("edAM")->setText(Q("上午"));
  w_.Find<QLineEdit>("edPM")->setText(Q("下午"));
  w_.Find<QSpinBox>("udYFrom")->setValue(1950);
  const std::string months =
      "一月\n二月\n三月\n四月\n五月\n六月\n七月\n八月\n九月\n十月\n十一月\n十二月";
  const std::string weekdays = "周一\n周二\n周三\n周四\n周五\n周六\n周日";
  w_.Find<QPlainTextEdit>("meMonth")->setPlainText(Q(months));
  w_.Find<QPlainTextEdit>("meDW")->setPlainText(Q(weekdays));
  w_.Find<QComboBox>("cbDW")->setCurrentIndex(1);
  RunFromWindow(dir_.File("window.sub"));
  EXPECT_TRUE(w_.dialogs->errors.empty());

  // The command line takes the names from files, so the very strings typed into the window are
  // written out for it.
  WriteFileBytes(dir_.File("months.txt"), months);
  WriteFileBytes(dir_.File("weekdays.txt"), weekdays);
  Cli("-o " + ShellQuote(dir_.File("cli.sub")) +
      " --unit minutes --template '{DW} {d} {n} {y}' --template '{h}:{MM} {AM}' --am 上午 --pm 下午"
      " --year-from 1950 --months-file " +
      ShellQuote(dir_.File("months.txt")) + " --weekdays-file " +
      ShellQuote(dir_.File("weekdays.txt")) + " --first-day 1");
  const std::string window_bytes = ReadFileBytes(dir_.File("window.sub"));
  EXPECT_EQ(window_bytes, ReadFileBytes(dir_.File("cli.sub")));
  // Two empty files would also be equal; a line break shows that something was written.
  EXPECT_NE(window_bytes.find("\r\n"), std::string::npos);
}

TEST_F(WindowSubtitles, ScenaristRunGivesTheCommandLinesScriptAndPictures) {
  const fs::path pictures = dir_.Path() / "pictures";
  fs::create_directories(pictures);
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  w_.Find<QComboBox>("cbSubShow")->setCurrentIndex(1);  // minutes: four subtitles
  w_.Find<QLineEdit>("edPicsFolder")->setText(Q(pictures.string()));
  // The list index counts from 0 and --colors from 1, so indexes 4, 5, 6 and 7 match 5,6,7,8.
  // Colours and contrasts both go in the order outer border, inner border, font, background.
  w_.Find<QComboBox>("cb2OBColor")->setCurrentIndex(4);
  w_.Find<QComboBox>("cb2IBColor")->setCurrentIndex(5);
  w_.Find<QComboBox>("cb2FontColor")->setCurrentIndex(6);
  w_.Find<QComboBox>("cb2BkgColor")->setCurrentIndex(7);
  w_.Find<QSpinBox>("ud2OBContrast")->setValue(1);
  w_.Find<QSpinBox>("ud2IBContrast")->setValue(2);
  w_.Find<QSpinBox>("ud2FontContrast")->setValue(3);
  w_.Find<QSpinBox>("ud2BkgContrast")->setValue(4);
  w_.Find<QSpinBox>("ud2IBSize")->setValue(2);
  w_.Find<QCheckBox>("cb2OBDraw")->setChecked(false);
  w_.Find<QSpinBox>("ud2Left")->setValue(100);
  w_.Find<QSpinBox>("ud2Top")->setValue(400);
  w_.Find<QComboBox>("cb2Forced")->setCurrentIndex(1);
  w_.Find<QComboBox>("cb2Infinite")->setCurrentIndex(1);
  RunFromWindow(dir_.File("window.sst"));
  EXPECT_TRUE(w_.dialogs->errors.empty());
  // The pictures have to be taken before the command line runs, because it draws into the same
  // folder.
  const auto window_pictures = TakeFiles(pictures);
  // The 200 seconds touch 23:59, 00:00, 00:01 and 00:02, and each minute makes one picture.
  EXPECT_EQ(window_pictures.size(), 4u);

  Cli("-o " + ShellQuote(dir_.File("cli.sst")) + " --format scenarist --unit minutes --pictures " +
      ShellQuote(pictures.string()) +
      " --colors 5,6,7,8 --contrasts 1,2,3,4 --inner-border 2 --outer-border off"
      " --left 100 --top 400 --display-start forced --end-times timed");
  EXPECT_EQ(ReadFileBytes(dir_.File("window.sst")), ReadFileBytes(dir_.File("cli.sst")));
  EXPECT_EQ(window_pictures, TakeFiles(pictures));
}

TEST_F(WindowSubtitles, ErrorsShowTheirBoxAndLeaveTheWindowUsable) {
  WriteFileBytes(dir_.File("keep.sub"), "the user's own file");
  WriteFileBytes(dir_.File("bad.dvdt"),
                 "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                 "00000051 03 06 15 10 16 0x\r\n00000076 03 06 15 10 16 01\r\n00000100");
  struct Case {
    std::string list;
    std::string subtitle_file;
    std::string message;
  };
  // The parent folder is never made, so creating the file fails with "No such file or directory".
  const std::string missing_folder = dir_.File("no such folder/x.sub");
  // The cases fail at different stages: opening the list, creating the output, writing it, and
  // reading a record; the last one is refused because output and list are the same file. /dev/full
  // can be opened, but each write to it reports a full disk.
  const Case cases[] = {
      {dir_.File("missing.dvdt"), dir_.File("keep.sub"),
       "Cannot open file " + dir_.File("missing.dvdt")},
      {list_, missing_folder,
       "Cannot create file " + missing_folder + " (No such file or directory)"},
      {list_, "/dev/full", "Unable to write to /dev/full (No space left on device)"},
      {dir_.File("bad.dvdt"), dir_.File("bad.sub"),
       dir_.File("bad.dvdt") + ": line 3: '0x' is not a valid integer value"},
      {list_, list_, "the subtitle file " + list_ + " is the date-time list itself"},
  };
  const std::string list_before = ReadFileBytes(list_);
  auto* start = w_.Find<QPushButton>("buSubStart");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The recorder keeps adding boxes, so it is emptied for each case to let the count of one
    // below hold.
    w_.dialogs->errors.clear();
    // RunFromWindow would put list_ into the box, while these cases bring lists of their own.
    w_.Find<QLineEdit>("edSubDT")->setText(Q(c.list));
    w_.Find<QLineEdit>("edSubFile")->setText(Q(c.subtitle_file));
    start->click();
    ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
    ASSERT_EQ(w_.dialogs->errors.size(), 1u);
    EXPECT_EQ(w_.dialogs->errors[0], Q(c.message));
  }
  // keep.sub was the output of the run whose list is missing, so a failure to open the list must
  // come before the output is touched.
  EXPECT_EQ(ReadFileBytes(dir_.File("keep.sub")), "the user's own file");
  // The last case named the list as its own output; it must not have been truncated.
  EXPECT_EQ(ReadFileBytes(list_), list_before);
  // A failed run leaves no subtitle file where there was none.
  EXPECT_FALSE(fs::exists(dir_.File("bad.sub")));

  w_.dialogs->errors.clear();
  RunFromWindow(dir_.File("good.sub"));
  EXPECT_TRUE(w_.dialogs->errors.empty());
  // The first 29 characters reach just into the second subtitle: the first record covers frames 1
  // to 25, and the default template puts the time and the date on two lines, which MicroDVD
  // separates with '|'.
  EXPECT_EQ(ReadFileBytes(dir_.File("good.sub")).substr(0, 29), "{1}{25}23:59:30|2003.12.31\r\n{");
}

TEST_F(WindowSubtitles, AFailedScenaristRunLeavesTheScriptAndItsPicturesByteForByte) {
  const fs::path pictures = dir_.Path() / "pictures";
  fs::create_directories(pictures);
  // Six records replace the 200 of SetUp; with the default unit each second gets its own picture,
  // hence the count of six below.
  WriteFileBytes(list_, MakeList(6));
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  w_.Find<QLineEdit>("edPicsFolder")->setText(Q(pictures.string()));
  const std::string script = dir_.File("out.sst");
  RunFromWindow(script);
  ASSERT_TRUE(w_.dialogs->errors.empty());
  // Unlike TakeFiles this leaves the files in place, so the same folder can be compared again
  // after each failing run. Subfolders are skipped, which keeps "pictures" out of the snapshot of
  // the outer folder.
  const auto folder_bytes = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    }
    return files;
  };
  const std::string script_before = ReadFileBytes(script);
  const auto pictures_before = folder_bytes(pictures);
  const auto folder_before = folder_bytes(dir_.Path());
  ASSERT_EQ(pictures_before.size(), 6u);

  // Other colours: the pictures of the failing runs would differ from the older ones.
  w_.Find<QComboBox>("cb2BkgColor")->setCurrentIndex(7);
  // A list whose third line has a bad word (its first two subtitles are drawn before
  // the run fails), and a video given for the list.
  std::string bad = MakeList(6);
  const size_t third = bad.find("\r\n", bad.find("\r\n") + 2) + 2;
  // Eight digits of frame number, five groups of a space and two digits, and one more space make
  // 24 characters before the seconds, so "32" becomes "3x".
  bad.replace(third + 24, 2, "3x");
  ASSERT_EQ(bad.substr(third, 26), "00000051 03 12 31 23 59 3x");
  const std::string video = dir_.File("tape.avi");
  // The length of 22 is given because the literal holds zero bytes; without it the string would
  // end at the first of them.
  WriteFileBytes(video, std::string("RIFF\x10\0\0\0AVI LIST\0\x01\x02\xFF\r\n", 22) +
                            std::string(300, '\x7F'));
  WriteFileBytes(dir_.File("bad.dvdt"), bad);
  for (const std::string& failing : {dir_.File("bad.dvdt"), video}) {
    SCOPED_TRACE(failing);
    // RunFromWindow takes its list from here.
    list_ = failing;
    w_.dialogs->errors.clear();
    RunFromWindow(script);
    EXPECT_EQ(w_.dialogs->errors.size(), 1u);
    EXPECT_EQ(ReadFileBytes(script), script_before);
    EXPECT_EQ(folder_bytes(pictures), pictures_before);
    auto folder_after = folder_bytes(dir_.Path());
    // Both inputs were written after the snapshot, so they are dropped before comparing; whatever
    // else is new would be a leftover of the failed run.
    folder_after.erase("bad.dvdt");
    folder_after.erase("tape.avi");
    EXPECT_EQ(folder_after, folder_before);  // no scratch file left
  }
}

// The SRT entry of the type list.
int SrtIndex(const WindowUnderTest& w) {
  // Looked up by its caption, so the tests don't depend on its place in the list. findText returns
  // -1 when the caption is missing, which the check reports.
  const int index = w.Find<QComboBox>("cbSubType")->findText(Q("SubRip (*.srt)"));
  EXPECT_GE(index, 0);
  return index;
}

TEST_F(WindowSubtitles, SrtRunWithRecordSettingsGivesTheCommandLinesBytes) {
  // Dropouts inside the recording (six "00" words), on a camera clock set a day wrong.
  WriteFileBytes(list_,
                 "00000001 04 02 28 23 59 58\r\n00000026 04 02 28 23 59 59\r\n"
                 "00000051 00 00 00 00 00 00\r\n00000061 04 02 29 00 00 00\r\n"
                 "00000076 04 02 29 00 00 01\r\n00000101 00 00 00 00 00 00\r\n"
                 "00000120 04 02 29 00 00 02\r\n00000150");
  struct Case {
    int undated;
    const char* clock;
    const char* cli;
  };
  // The window has one box for the clock, while the command line has an option for each form: an
  // offset such as +1d, or the true date and time of the first record. The indexes 0, 1 and 2
  // stand for show, hide and carry.
  const Case cases[] = {
      {0, "", "--undated show"},
      {1, "+1d", "--undated hide --clock-offset +1d"},
      {2, "-1d2h30m", "--undated carry --clock-offset -1d2h30m"},
      {2, "2004-12-31 23:59:58", "--undated carry --first-record '2004-12-31 23:59:58'"},
  };
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(SrtIndex(w_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cli);
    w_.Find<QComboBox>("cbSubUndated")->setCurrentIndex(c.undated);
    w_.Find<QLineEdit>("edSubClock")->setText(Q(c.clock));
    RunFromWindow(dir_.File("window.srt"));
    EXPECT_TRUE(w_.dialogs->errors.empty());
    Cli("-o " + ShellQuote(dir_.File("cli.srt")) + " --format srt " + c.cli);
    const std::string window_bytes = ReadFileBytes(dir_.File("window.srt"));
    EXPECT_EQ(window_bytes, ReadFileBytes(dir_.File("cli.srt")));
    // Equal files could both lack cues; the arrow of a cue's time line proves there is at least
    // one.
    EXPECT_NE(window_bytes.find("-->"), std::string::npos);
  }
}

TEST_F(WindowSubtitles, NtscOnAPalListShowsTheWarningAndCompletesTheRun) {
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(SrtIndex(w_));
  auto* tv_type = w_.Find<QComboBox>("cb2TVType");
  // The list steps 25 frames a second, which is PAL, so this choice contradicts it.
  tv_type->setCurrentIndex(tv_type->findText("NTSC"));
  RunFromWindow(dir_.File("window.srt"));
  EXPECT_TRUE(w_.dialogs->errors.empty());
  // The mismatch arrives as an information box, not an error, and the output is still written in
  // full.
  ASSERT_EQ(w_.dialogs->informations.size(), 1u);
  const QString warning = w_.dialogs->informations[0];
  EXPECT_TRUE(warning.contains(Q(list_))) << warning.toStdString();
  EXPECT_TRUE(warning.contains(Q("PAL"))) << warning.toStdString();
  EXPECT_TRUE(warning.contains(Q("NTSC"))) << warning.toStdString();
  Cli("-o " + ShellQuote(dir_.File("cli.srt")) + " --format srt --tv-type ntsc");
  EXPECT_EQ(ReadFileBytes(dir_.File("window.srt")), ReadFileBytes(dir_.File("cli.srt")));

  // The standard that agrees with the list: no box.
  w_.dialogs->informations.clear();
  tv_type->setCurrentIndex(tv_type->findText("PAL"));
  RunFromWindow(dir_.File("window.srt"));
  EXPECT_TRUE(w_.dialogs->informations.empty());
  EXPECT_TRUE(w_.dialogs->errors.empty());
}

TEST_F(WindowSubtitles, TemplateTextThatIsNoPlaceholderShowsOneWarningAfterTheRun) {
  // One unknown name and one brace without its end, to see both reported together in a single box.
  w_.Find<QPlainTextEdit>("meSubStamp")->setPlainText(Q("{Q} {HH"));
  RunFromWindow(dir_.File("window.sub"));
  EXPECT_TRUE(w_.dialogs->errors.empty());
  ASSERT_EQ(w_.dialogs->informations.size(), 1u);
  EXPECT_EQ(w_.dialogs->informations[0].toStdString(),
            "the template holds unknown placeholder {Q}, unclosed brace in '{HH'; they are shown "
            "as written");
  // The text stays as written, as on the command line.
  Cli("-o " + ShellQuote(dir_.File("cli.sub")) + " --template '{Q} {HH'");
  EXPECT_EQ(ReadFileBytes(dir_.File("window.sub")), ReadFileBytes(dir_.File("cli.sub")));

  w_.dialogs->informations.clear();
  w_.Find<QPlainTextEdit>("meSubStamp")->setPlainText(Q("{HH}:{MM}"));
  RunFromWindow(dir_.File("window.sub"));
  EXPECT_TRUE(w_.dialogs->informations.empty());
}

TEST_F(WindowSubtitles, ACorrectionOutOfTheYearWindowShowsTheErrorAndKeepsTheFile) {
  WriteFileBytes(dir_.File("keep.sub"), "the user's own file");
  w_.Find<QLineEdit>("edSubClock")->setText(Q("9999-12-31 23:59:59"));
  w_.Find<QLineEdit>("edSubDT")->setText(Q(list_));
  w_.Find<QLineEdit>("edSubFile")->setText(Q(dir_.File("keep.sub")));
  auto* start = w_.Find<QPushButton>("buSubStart");
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_EQ(w_.dialogs->errors.size(), 1u);
  EXPECT_EQ(w_.dialogs->errors[0].toStdString(),
            list_ +
                ": line 1: the clock correction takes 2003-12-31 23:59:30 to 9999-12-31 "
                "23:59:59, outside the years 1993 to 2092 that two-digit years stand for");
  EXPECT_EQ(ReadFileBytes(dir_.File("keep.sub")), "the user's own file");
}

// 自动, the default: the list's one-second steps choose, as the command line's default.
TEST_F(WindowSubtitles, AutomaticStandardFollowsTheList) {
  // Steps of 30, 29 and 30 frames for one second each, as a rate of 30000/1001 gives. The second
  // cue starts 30 frames in, at 30 * 1001 / 30000 = 1.001 s, and ends 59 frames in, at 1.9686 s,
  // cut to 1,968.
  const std::string ntsc =
      "00000001 04 05 06 07 08 09\r\n00000031 04 05 06 07 08 10\r\n"
      "00000060 04 05 06 07 08 11\r\n00000090 04 05 06 07 08 12\r\n00000150";
  // At 25 frames a second, frame 26 starts at 1.000 s. In the last list frame 2 starts at 1/25 =
  // 0.040 s and the cue runs to the end of frame 150, at 6.000 s; its single step spans ten
  // seconds, so there is no one-second step to judge by.
  struct Case {
    std::string list;
    const char* second_cue;  // the second cue's times
    bool warned;             // too short to tell: PAL, and a box says so
  } const cases[] = {
      {ntsc, "00:00:01,001 --> 00:00:01,968", false},
      {MakeList(200), "00:00:01,000 --> 00:00:02,000", false},
      {"00000001 04 05 06 07 08 09\r\n00000002 04 05 06 07 08 19\r\n00000150",
       "00:00:00,040 --> 00:00:06,000", true},
  };
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(SrtIndex(w_));
  // The test never sets the standard, so it rests on this being the default.
  ASSERT_EQ(w_.Find<QComboBox>("cb2TVType")->currentText(), "自动");
  for (const Case& c : cases) {
    WriteFileBytes(list_, c.list);
    w_.dialogs->informations.clear();
    RunFromWindow(dir_.File("window.srt"));
    EXPECT_TRUE(w_.dialogs->errors.empty());
    const std::string window_bytes = ReadFileBytes(dir_.File("window.srt"));
    EXPECT_NE(window_bytes.find(c.second_cue), std::string::npos) << window_bytes;
    Cli("-o " + ShellQuote(dir_.File("cli.srt")) + " --format srt");
    EXPECT_EQ(window_bytes, ReadFileBytes(dir_.File("cli.srt")));
    ASSERT_EQ(w_.dialogs->informations.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_TRUE(w_.dialogs->informations[0].contains(Q("PAL is used")));
    }
  }
}

TEST_F(WindowSubtitles, BadClockCorrectionShowsTheErrorAndKeepsTheFile) {
  WriteFileBytes(dir_.File("keep.sub"), "the user's own file");
  w_.Find<QLineEdit>("edSubClock")->setText(Q("yesterday"));
  w_.Find<QLineEdit>("edSubDT")->setText(Q(list_));
  w_.Find<QLineEdit>("edSubFile")->setText(Q(dir_.File("keep.sub")));
  auto* start = w_.Find<QPushButton>("buSubStart");
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_EQ(w_.dialogs->errors.size(), 1u);
  EXPECT_EQ(w_.dialogs->errors[0],
            "'yesterday' is not a clock correction: give an offset like -1d2h30m or a date and "
            "time like 2004-05-06 07:08:09");
  EXPECT_EQ(ReadFileBytes(dir_.File("keep.sub")), "the user's own file");

  // Corrected, the same window runs.
  w_.dialogs->errors.clear();
  // One day more takes the first record from 2003-12-31 to 2004-01-01, with the time of day
  // unchanged.
  w_.Find<QLineEdit>("edSubClock")->setText(Q("+1d"));
  RunFromWindow(dir_.File("good.sub"));
  EXPECT_TRUE(w_.dialogs->errors.empty());
  EXPECT_EQ(ReadFileBytes(dir_.File("good.sub")).substr(0, 29), "{1}{25}23:59:30|2004.01.01\r\n{");
}

TEST_F(WindowSubtitles, LongRunShowsProgressAndClosingTheWindowCancelsIt) {
  // Far more pictures than the run can draw before the window closes.
  WriteFileBytes(list_, MakeList(20000));
  w_.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  const std::string script = dir_.File("long.sst");
  // The boxes are filled by hand because RunFromWindow would wait for the end of the run.
  w_.Find<QLineEdit>("edSubDT")->setText(Q(list_));
  w_.Find<QLineEdit>("edSubFile")->setText(Q(script));
  w_.Click("buSubStart");
  // Counts the entries of the test's folder, the list included. No picture folder is set, and the
  // test relies on the pictures appearing here, beside the script.
  auto files = [&] {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()));
  };
  ASSERT_TRUE(WaitUntil([&] { return files() > 10; }));  // pictures are being drawn
  // A long run shows its progress in the fourth panel; the window answers meanwhile.
  auto* panel = w_.Find<QLabel>("StatusPanel3");
  ASSERT_TRUE(WaitUntil([&] { return panel->text().endsWith(QLatin1Char('%')); }));
  EXPECT_FALSE(w_.Find<QPushButton>("buSubStart")->isEnabled());
  // Switching the option page in mid-run proves that the window still handles clicks.
  w_.Click("buOptions2");
  EXPECT_EQ(w_.Find<QStackedWidget>("pcOptions")->currentIndex(), 1);
  const int percent = panel->text().chopped(1).toInt();
  EXPECT_GE(percent, 0);
  // Below 100, so the run is still unfinished when the window is closed.
  EXPECT_LT(percent, 100);
  EXPECT_TRUE(w_.window->close());
  // No events are processed after close(), so the script has to be closed by the time close()
  // returns; reading it next then can't race with a writer.
  EXPECT_FALSE(IsOpenHere(script));
  const std::string written = ReadFileBytes(script);
  // The header and whole event lines only, fewer than the list's 5000 subtitles.
  ASSERT_GE(written.size(), 2u);
  // A line break at the very end shows that the cancelled run didn't stop in the middle of a line.
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  size_t lines = 0;
  for (size_t at = written.find("\r\n"); at != std::string::npos;
       at = written.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_GE(lines, 13u);  // the header at least
  // A finished run would have an event line for each of the 20000 one-second records, so a smaller
  // count shows that closing cut it short.
  EXPECT_LT(lines, 20000u);
  EXPECT_LT(files(), 20000u);
  // Cancelling by closing is no failure and must not raise an error box.
  EXPECT_TRUE(w_.dialogs->errors.empty());
}

}  // namespace
}  // namespace tembrix
