// SPDX-License-Identifier: GPL-3.0-or-later
// Page "3. 归档": a folder of tapes through the page gives the files tembrix-cli stamp
// gives with the same choices, the table's rows and the summary; a stopped batch leaves
// no partial file under a final name; the input list, the drop and the folder opener.
#include "app/archive_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/language.h"
#include "archive/time_zone.h"
#include "core/list/date_time_list.h"
#include "tests/app/window_test_support.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::CliPath;
using testing::DvFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Q;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;

// Three tapes: a.dv one recording of 75 frames, b.dv two (the same 75 frames twice: the
// clock goes back), c.avi not DV video. All get one modification time, so that their
// records of the two runs can be compared byte for byte.
void MakeTapes(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string pal = ReadFileBytes(DvFixture("pal.dv"));
  testing::WriteFileBytes(folder / "a.dv", pal);
  testing::WriteFileBytes(folder / "b.dv", pal + pal);
  fs::copy_file(DvFixture("nodv.avi"), folder / "c.avi");
  const auto when = fs::last_write_time(DvFixture("pal.dv"));
  for (const char* name : {"a.dv", "b.dv", "c.avi"}) fs::last_write_time(folder / name, when);
}

// A Matroska or MP4 file as FFmpeg reads it: its tags (the recording date among them),
// its streams with their tags and dispositions, its chapters, and the checksum of every
// packet. A Matroska file's bytes differ from run to run (the muxer gives each file a
// random segment identity).
std::string MatroskaAsRead(const fs::path& file) {
  std::string streams, packets;
  const std::string quoted = ShellQuote(file.string());
  EXPECT_EQ(RunCommand("ffprobe -v error -show_chapters -show_entries "
                       "format_tags:stream=index,codec_name,codec_type:stream_tags:"
                       "stream_disposition "
                       "-of compact " +
                           quoted,
                       &streams),
            0);
  EXPECT_EQ(RunCommand("ffmpeg -nostdin -v error -i " + quoted + " -map 0 -c copy -f framemd5 -",
                       &packets),
            0);
  return streams + packets;
}

// Every file under `folder`, by its name relative to it, with its bytes (what FFmpeg
// reads of a Matroska file).
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const fs::path extension = entry.path().extension();
    files[fs::relative(entry.path(), folder).string()] = extension == ".mkv" || extension == ".mp4"
                                                             ? MatroskaAsRead(entry.path())
                                                             : ReadFileBytes(entry.path());
  }
  return files;
}

struct ArchivePageTest : ::testing::Test {
  WindowUnderTest ui;
  TempDir dir;

  void SetUp() override { ui.Find<QTabWidget>("pcMain")->setCurrentIndex(2); }

  QTreeWidget* Rows() const { return ui.Find<QTreeWidget>("tvArcRows"); }
  QString Cell(int row, int column) const { return Rows()->topLevelItem(row)->text(column); }
  void Tick(const char* name, bool on) const { ui.Find<QCheckBox>(name)->setChecked(on); }
  bool Running() const { return !ui.Find<QPushButton>("buArcStart")->isEnabled(); }
};

TEST_F(ArchivePageTest, SitsBetweenTheSubtitlePageAndTheAboutPageInTheSameWindow) {
  const auto* tabs = ui.Find<QTabWidget>("pcMain");
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("2. 制作字幕"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("3. 归档"));
  EXPECT_EQ(tabs->tabText(3), QStringLiteral("关于"));
  EXPECT_EQ(ui.window->size(), QSize(361, 424));
  // Every control lies inside the page and has a name a screen reader says.
  QWidget* page = tabs->widget(2);
  for (QWidget* control : page->findChildren<QWidget*>()) {
    if (control->parentWidget() != page || control->inherits("QLabel")) continue;
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_TRUE(page->rect().contains(control->geometry())) << control->geometry().bottom();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty());
    // A caption fits its control (a push button's size hint has a minimum width of its
    // own: its text with the frame's margins is what must fit).
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12, button->width());
    }
  }
  // The formats are the format table's, SRT ticked as the command line's default, and
  // the date before a dropout goes on over it, as stamp's --undated carry.
  EXPECT_TRUE(ui.Find<QCheckBox>("cbArcFmtSrt")->isChecked());
  EXPECT_EQ(ui.Find<QComboBox>("cbArcUndated")->currentText(), QStringLiteral("沿用前一字幕"));
  EXPECT_EQ(ui.Find<QComboBox>("cbSubUndated")->currentText(), QStringLiteral("显示"));
  for (const char* name : {"cbArcFmtScenarist", "cbArcFmtMicrodvd", "cbArcFmtWebvtt", "cbArcFmtAss",
                           "cbArcFmtSpumux", "cbArcMkv"})
    EXPECT_FALSE(ui.Find<QCheckBox>(name)->isChecked()) << name;
  EXPECT_TRUE(ui.Find<QCheckBox>("cbArcMkvDefault")->isChecked());
  EXPECT_EQ(ui.Find<QLineEdit>("edArcMkvLanguage")->text(), QStringLiteral("und"));
}

// The window opens at its own size and can be made larger: page 3's input list and table
// grow with it, and at a modest size every column of the table is readable whole.
TEST_F(ArchivePageTest, TheListsAndTheTableGrowWithTheWindow) {
  QWidget* page = ui.Find<QTabWidget>("pcMain")->widget(2);
  auto* list = ui.Find<QListWidget>("lvArcFiles");
  const QRect list_before = list->geometry(), table_before = Rows()->geometry();
  EXPECT_EQ(ui.window->minimumSize(), QSize(361, 424));
  EXPECT_EQ(table_before, QRect(4, 285, 345, 55));  // as the page is laid out
  ui.window->resize(900, 640);
  QApplication::processEvents();
  auto* bar = ui.Find<QStatusBar>("StatusBar");
  EXPECT_EQ(bar->geometry(), QRect(0, 640 - 23, 900, 23));
  EXPECT_EQ(ui.Find<QTabWidget>("pcMain")->geometry(), QRect(0, 0, 900, 640 - 23));
  EXPECT_GT(list->width(), list_before.width() + 500);
  EXPECT_GT(list->height(), list_before.height() + 50);
  EXPECT_GT(Rows()->height(), table_before.height() + 100);
  int columns = 0;
  for (int c = 0; c < Rows()->columnCount(); ++c) columns += Rows()->columnWidth(c);
  EXPECT_LE(columns, Rows()->viewport()->width());
  // Every control still inside the page, none over another.
  std::vector<QWidget*> controls;
  for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_TRUE(page->rect().contains(control->geometry()));
    for (QWidget* other : controls) {
      EXPECT_FALSE(other->geometry().intersects(control->geometry()))
          << other->objectName().toStdString();
    }
    controls.push_back(control);
  }
  // Back at its own size, the page is as it was.
  ui.window->resize(361, 424);
  QApplication::processEvents();
  EXPECT_EQ(list->geometry(), list_before);
  EXPECT_EQ(Rows()->geometry(), table_before);
}

TEST_F(ArchivePageTest, TheInputListTakesFilesFoldersAndDropsAndLetsThemGo) {
  auto* page = ui.window->findChild<app::ArchivePage*>(QStringLiteral("tsArchive"));
  ASSERT_NE(page, nullptr);
  MakeTapes(dir.Path() / "tapes");
  const QString a = Q((dir.Path() / "tapes" / "a.dv").string());
  const QString folder = Q((dir.Path() / "tapes").string());
  ui.dialogs->file_answers = {a, std::nullopt};
  ui.dialogs->folder_answers = {folder};
  ui.Click("buArcAddFiles");
  ui.Click("buArcAddFiles");  // cancelled
  ui.Click("buArcAddFolder");
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(Q((dir.Path() / "tapes" / "b.dv").string())),
                   QUrl::fromLocalFile(a)});  // already in the list
  QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(page, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 40), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(page, &drop);
  auto* list = ui.Find<QListWidget>("lvArcFiles");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), a);
  EXPECT_EQ(list->item(1)->text(), folder);
  list->item(0)->setSelected(true);
  ui.Click("buArcRemove");
  ui.Find<QLineEdit>("edArcOutDir")->setText(QStringLiteral(" /out "));
  Tick("cbArcFmtAss", true);
  Tick("cbArcMkv", true);
  ui.Find<QLineEdit>("edArcMkvLanguage")->setText(QStringLiteral("chi"));
  ui.Find<QPlainTextEdit>("meSubStamp")->setPlainText(QStringLiteral("{Y}年{N}月{D}日"));

  const app::ArchiveChoices choices = page->ReadChoices();
  EXPECT_THAT(choices.inputs,
              ElementsAre(folder.toStdString(), (dir.Path() / "tapes" / "b.dv").string()));
  EXPECT_EQ(choices.out_dir, "/out");
  EXPECT_THAT(choices.formats, ElementsAre("srt", "ass"));
  EXPECT_TRUE(choices.mkv);
  EXPECT_TRUE(choices.mkv_subtitles_default);
  EXPECT_EQ(choices.mkv_language, "chi");
  EXPECT_THAT(choices.stamp.template_lines, ElementsAre("{Y}年{N}月{D}日"));
  // Page 2 shows dropouts; the archive carries the date before over them.
  EXPECT_EQ(choices.stamp.records.undated_frames, UndatedFrames::kCarry);

  // Nothing to do is told, and no batch starts.
  list->clear();
  ui.Click("buArcStart");
  ASSERT_EQ(ui.dialogs->errors.size(), 1u);
  EXPECT_FALSE(Running());
}

// The date track's language is checked as the command line checks it, before any file
// of the batch is read.
TEST_F(ArchivePageTest, ALanguageThatIsNoIso6392CodeIsRefusedBeforeTheBatchStarts) {
  MakeTapes(dir.Path() / "page");
  ui.dialogs->folder_answers = {Q((dir.Path() / "page").string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcMkv", true);
  ui.Find<QLineEdit>("edArcMkvLanguage")->setText(QStringLiteral("zz9"));
  ui.Click("buArcStart");
  ASSERT_EQ(ui.dialogs->errors.size(), 1u);
  EXPECT_EQ(ui.dialogs->errors[0].toStdString(),
            "the date track's language 'zz9' is not an ISO 639-2 language code: give its three "
            "lowercase letters, in either form where it has two (ger or deu, chi or zho), or und "
            "when it is not known");
  EXPECT_FALSE(Running());
  EXPECT_FALSE(fs::exists(dir.Path() / "page" / "a.dvdt"));
}

TEST_F(ArchivePageTest, AFolderOfTapesGivesTheFilesOfTheCommandLineTheRowsAndTheSummary) {
  MakeTapes(dir.Path() / "page");
  MakeTapes(dir.Path() / "cli");
  ui.Find<QPlainTextEdit>("meSubStamp")
      ->setPlainText(QStringLiteral("{Y}-{NN}-{DD} {HH}:{MM}:{SS}"));
  ui.dialogs->folder_answers = {Q((dir.Path() / "page").string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcFmtSrt", true);
  Tick("cbArcFmtAss", true);
  Tick("cbArcMkv", true);
  ui.Find<QLineEdit>("edArcMkvLanguage")->setText(QStringLiteral("chi"));
  ui.Find<QPushButton>("buArcStart")->click();
  ASSERT_TRUE(Running()) << (ui.dialogs->errors.empty() ? "" : ui.dialogs->errors[0].toStdString());
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));

  std::string output;
  ASSERT_EQ(
      RunCommand(ShellQuote(CliPath()) + " stamp -q " + ShellQuote((dir.Path() / "cli").string()) +
                     " --format srt --format ass --mkv"
                     " --mkv-subtitles-default --mkv-language chi"
                     " --template '{Y}-{NN}-{DD} {HH}:{MM}:{SS}' 2>&1",
                 &output),
      0)
      << output;
  const auto page_files = Files(dir.Path() / "page");
  const auto cli_files = Files(dir.Path() / "cli");
  std::set<std::string> names;
  for (const auto& [name, bytes] : page_files) names.insert(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("a.dv", "a.dvdt", "a.srt", "a.ass", "a.mkv",
                                                     "a.tembrix", "b.dv", "b.dvdt", "b.srt",
                                                     "b.ass", "b.mkv", "b.tembrix", "c.avi"));
  for (const auto& [name, bytes] : cli_files) {
    ASSERT_TRUE(page_files.count(name)) << name;
    EXPECT_TRUE(page_files.at(name) == bytes) << name << " differs from the command line's";
  }
  EXPECT_EQ(page_files.size(), cli_files.size());

  ASSERT_EQ(Rows()->topLevelItemCount(), 3);
  const std::vector<std::vector<QString>> expected = {
      {"a.dv", "100%", "75", "1", "2003-12-25 14:30:05", "2003-12-25 14:30:07", "完成"},
      {"b.dv", "100%", "150", "2", "2003-12-25 14:30:05", "2003-12-25 14:30:07", "完成"},
      {"c.avi", "100%", "-", "-", "-", "-", "跳过：不是 DV 视频"},
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 7; ++column)
      EXPECT_EQ(Cell(row, column), expected[row][column]) << row << "," << column;
  }
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 2，跳过 1，失败 0"));
  // The date columns are narrower than a date: pointed at, a cell shows its whole text.
  const QTreeWidgetItem* finished = Rows()->topLevelItem(1);
  for (const int column : {4, 5}) {
    EXPECT_LT(Rows()->columnWidth(column),
              Rows()->fontMetrics().horizontalAdvance(finished->text(column)))
        << column;
  }
  for (int column = 1; column < 6; ++column)
    EXPECT_EQ(finished->toolTip(column), expected[1][column]) << column;

  // A finished row opens the folder of its outputs; a skipped one does nothing.
  std::vector<QString> opened;
  ui.window->findChild<app::ArchivePage*>(QStringLiteral("tsArchive"))
      ->SetFolderOpener([&](const QString& folder) { opened.push_back(folder); });
  emit Rows()->itemDoubleClicked(Rows()->topLevelItem(1), 0);
  emit Rows()->itemDoubleClicked(Rows()->topLevelItem(2), 0);
  EXPECT_THAT(opened, ElementsAre(Q((dir.Path() / "page").string())));

  // Again: the files are up to date, and a missing output folder is an error.
  ui.Click("buArcStart");
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  EXPECT_EQ(Cell(0, 6), QStringLiteral("跳过：已是最新"));
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 0，跳过 3，失败 0"));
  ui.Find<QLineEdit>("edArcOutDir")->setText(Q((dir.Path() / "missing").string()));
  ui.Click("buArcStart");
  EXPECT_FALSE(Running());
  ASSERT_EQ(ui.dialogs->errors.size(), 1u);
  EXPECT_THAT(ui.dialogs->errors[0].toStdString(), HasSubstr("missing"));
}

// The sharing choices of page 3 are stamp's options: each set of them gives the files of
// the command line with those options (MP4s and Matroska files as FFmpeg reads them,
// their recording dates included; the rest byte for byte, the records of what was made
// with which settings among them). The page shows the date track by default, the MP4's
// as the Matroska copy's: --mkv-subtitles-default.
TEST_F(ArchivePageTest, TheSharingChoicesGiveTheFilesOfStampWithTheSameOptions) {
  struct Case {
    const char* name;
    std::function<void(ArchivePageTest&)> choose;
    const char* options;
    std::vector<std::string> some_outputs;  // relative to the folder
  };
  const auto zone = [](ArchivePageTest& t, const char* name) {
    auto* zones = t.ui.Find<QComboBox>("cbArcTimeZone");
    const int index = zones->findData(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    zones->setCurrentIndex(index);
  };
  const auto speed = [](ArchivePageTest& t, const char* preset) {
    auto* speeds = t.ui.Find<QComboBox>("cbArcEncoderPreset");
    speeds->setCurrentIndex(speeds->findData(QString::fromLatin1(preset)));
  };
  const std::vector<Case> cases = {
      {"mp4 with its WebVTT file",
       [&](ArchivePageTest& t) {
         t.Tick("cbArcMp4", true);
         speed(t, "ultrafast");
         zone(t, "Asia/Shanghai");
       },
       "--mp4 --encoder-preset ultrafast --time-zone Asia/Shanghai",
       {"a.mp4", "a.vtt", "b.mp4", "b.vtt"}},
      {"clips with their Matroska files",
       [&](ArchivePageTest& t) {
         t.Tick("cbArcSplit", true);
         zone(t, "Europe/Berlin");
       },
       "--split --time-zone Europe/Berlin",
       {"a/2003-12-25_14-30-05.mkv", "a/2003-12-25_14-30-05.srt", "b/2003-12-25_14-30-05.dvdt"}},
      {"mp4 clips with the date burned in",
       [&](ArchivePageTest& t) {
         t.Tick("cbArcMp4", true);
         t.Tick("cbArcBurnIn", true);
         t.Tick("cbArcSplit", true);
         speed(t, "superfast");
         zone(t, "UTC");
       },
       "--mp4 --burn-in --split --encoder-preset superfast --time-zone UTC",
       {"a/2003-12-25_14-30-05.mp4", "b/2003-12-25_14-30-05.srt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folders;
    MakeTapes(folders.Path() / "page");
    MakeTapes(folders.Path() / "cli");
    ui.Find<QListWidget>("lvArcFiles")->clear();
    for (const char* box : {"cbArcBurnIn", "cbArcMp4", "cbArcSplit", "cbArcMkv"}) Tick(box, false);
    c.choose(*this);
    ui.dialogs->folder_answers = {Q((folders.Path() / "page").string())};
    ui.Click("buArcAddFolder");
    ui.Click("buArcStart");
    ASSERT_TRUE(Running()) << (ui.dialogs->errors.empty() ? ""
                                                          : ui.dialogs->errors[0].toStdString());
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
    EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 2，跳过 1，失败 0"));
    std::string output;
    ASSERT_EQ(RunCommand(ShellQuote(CliPath()) + " stamp -q " +
                             ShellQuote((folders.Path() / "cli").string()) +
                             " --mkv-subtitles-default " + c.options + " 2>&1",
                         &output),
              0)
        << output;
    const auto page_files = Files(folders.Path() / "page");
    const auto cli_files = Files(folders.Path() / "cli");
    for (const std::string& name : c.some_outputs) EXPECT_TRUE(page_files.contains(name)) << name;
    for (const auto& [name, bytes] : cli_files) {
      ASSERT_TRUE(page_files.contains(name)) << name;
      // A clip's record names its tape by path: the command line's but for its folder.
      std::string page_bytes = page_files.at(name);
      const std::string page_folder = (folders.Path() / "page").string();
      for (size_t at = page_bytes.find(page_folder); at != std::string::npos;
           at = page_bytes.find(page_folder, at + 1))
        page_bytes.replace(at, page_folder.size(), (folders.Path() / "cli").string());
      EXPECT_TRUE(page_bytes == bytes) << name << " differs from the command line's";
    }
    EXPECT_EQ(page_files.size(), cli_files.size());
  }
}

// A control that does not apply is disabled: the burn-in and the speed without the MP4,
// the date track's language and display without a track (no Matroska copy, and an MP4
// whose date is burned in). The zone is the system's by default, and the controls are
// reached with Tab in the order they are read.
TEST_F(ArchivePageTest, ControlsThatDoNotApplyAreDisabledAndTabGoesInReadingOrder) {
  const auto enabled = [&](const char* name) { return ui.Find<QWidget>(name)->isEnabled(); };
  struct Case {
    bool mkv, mp4, burn_in;
    bool burn_in_enabled, track_enabled;
  };
  const Case cases[] = {
      {false, false, false, false, false}, {true, false, false, false, true},
      {false, true, false, true, true},    {false, true, true, true, false},
      {true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mkv << c.mp4 << c.burn_in);
    Tick("cbArcMkv", c.mkv);
    Tick("cbArcMp4", c.mp4);
    Tick("cbArcBurnIn", c.burn_in);
    EXPECT_EQ(enabled("cbArcBurnIn"), c.burn_in_enabled);
    EXPECT_EQ(enabled("cbArcEncoderPreset"), c.burn_in_enabled);
    EXPECT_EQ(enabled("cbArcMkvDefault"), c.track_enabled);
    EXPECT_EQ(enabled("edArcMkvLanguage"), c.track_enabled);
  }
  // A burn-in left ticked is no choice once the MP4 is not.
  auto* page = ui.window->findChild<app::ArchivePage*>(QStringLiteral("tsArchive"));
  Tick("cbArcMp4", false);
  EXPECT_FALSE(page->ReadChoices().burn_in);
  EXPECT_FALSE(page->ReadChoices().mp4);

  // The defaults: no MP4, x264's own speed, no clips, no redo, the system's zone.
  Tick("cbArcBurnIn", false);
  const app::ArchiveChoices choices = page->ReadChoices();
  EXPECT_EQ(choices.encoder_preset, "medium");
  EXPECT_FALSE(choices.split);
  EXPECT_FALSE(choices.force);
  auto* zones = ui.Find<QComboBox>("cbArcTimeZone");
  const std::optional<std::string> system = archive::SystemTimeZoneName();
  if (system) {
    EXPECT_EQ(choices.time_zone, "");  // as stamp without --time-zone
    EXPECT_THAT(zones->currentText().toStdString(), HasSubstr("系统：" + *system));
  } else {
    EXPECT_EQ(choices.time_zone, "unknown");
    EXPECT_EQ(zones->currentText(), QStringLiteral("未知：不写时区"));
  }
  // Every zone of the list with its offset, Shanghai's at +08:00 (no summer time).
  const int shanghai = zones->findData(QStringLiteral("Asia/Shanghai"));
  ASSERT_GE(shanghai, 0);
  EXPECT_EQ(zones->itemText(shanghai), QStringLiteral("Asia/Shanghai (+08:00)"));
  EXPECT_GT(zones->count(), 300);

  std::vector<std::string> order;
  const std::set<std::string> wanted = {"cbArcFmtSpumux",     "cbArcMkv",   "cbArcMkvDefault",
                                        "edArcMkvLanguage",   "cbArcMp4",   "cbArcBurnIn",
                                        "cbArcEncoderPreset", "cbArcSplit", "cbArcTimeZone",
                                        "cbArcUndated",       "cbArcForce", "buArcStart"};
  QWidget* start = ui.Find<QWidget>("cbArcFmtSpumux");
  for (QWidget* w = start; order.size() < wanted.size(); w = w->nextInFocusChain()) {
    if (wanted.contains(w->objectName().toStdString()))
      order.push_back(w->objectName().toStdString());
    if (w->nextInFocusChain() == start) break;
  }
  EXPECT_THAT(order,
              ElementsAre("cbArcFmtSpumux", "cbArcMkv", "cbArcMkvDefault", "edArcMkvLanguage",
                          "cbArcMp4", "cbArcBurnIn", "cbArcEncoderPreset", "cbArcSplit",
                          "cbArcTimeZone", "cbArcUndated", "cbArcForce", "buArcStart"));
}

// "全部重做" is stamp's --force: files whose outputs are up to date are made again.
TEST_F(ArchivePageTest, RedoAllMakesUpToDateFilesAgain) {
  fs::create_directories(dir.Path() / "page");
  fs::copy_file(DvFixture("pal.dv"), dir.Path() / "page" / "a.dv");
  ui.dialogs->folder_answers = {Q((dir.Path() / "page").string())};
  ui.Click("buArcAddFolder");
  const auto run = [&] {
    ui.Click("buArcStart");
    ASSERT_TRUE(Running());
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  };
  run();
  EXPECT_EQ(Cell(0, 6), QStringLiteral("完成"));
  run();
  EXPECT_EQ(Cell(0, 6), QStringLiteral("跳过：已是最新"));
  Tick("cbArcForce", true);
  run();
  EXPECT_EQ(Cell(0, 6), QStringLiteral("完成"));
  Tick("cbArcForce", false);
  run();
  EXPECT_EQ(Cell(0, 6), QStringLiteral("跳过：已是最新"));
}

// "包括子文件夹" is stamp's --subfolders: the DV files of a folder's subfolders are
// archived too, their outputs in the same subfolders of the output folder (two a.dv
// files of different folders keep theirs apart), hidden folders left alone.
TEST_F(ArchivePageTest, SubfoldersAreArchivedWithTheirStructureUnderTheOutputFolder) {
  const fs::path top = dir.Path() / "tapes";
  const std::string pal = ReadFileBytes(DvFixture("pal.dv"));
  for (const fs::path& file : {top / "a.dv", top / "1998" / "b.dv", top / "1998" / "春节" / "a.dv",
                               top / ".hidden" / "c.dv"}) {
    fs::create_directories(file.parent_path());
    testing::WriteFileBytes(file, pal);
    fs::last_write_time(file, fs::last_write_time(DvFixture("pal.dv")));
  }
  for (const char* out : {"page", "cli"}) fs::create_directories(dir.Path() / out);
  ui.dialogs->folder_answers = {Q(top.string())};
  ui.Click("buArcAddFolder");
  ui.Find<QLineEdit>("edArcOutDir")->setText(Q((dir.Path() / "page").string()));
  Tick("cbArcSubfolders", true);
  ui.Click("buArcStart");
  ASSERT_TRUE(Running()) << (ui.dialogs->errors.empty() ? "" : ui.dialogs->errors[0].toStdString());
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 3，跳过 0，失败 0"));
  std::string output;
  ASSERT_EQ(
      RunCommand(ShellQuote(CliPath()) + " stamp -q --subfolders " + ShellQuote(top.string()) +
                     " -d " + ShellQuote((dir.Path() / "cli").string()) + " 2>&1",
                 &output),
      0)
      << output;
  const auto page_files = Files(dir.Path() / "page");
  const auto cli_files = Files(dir.Path() / "cli");
  std::set<std::string> names;
  for (const auto& [name, bytes] : page_files) names.insert(name);
  EXPECT_THAT(names,
              ::testing::UnorderedElementsAre("a.dvdt", "a.srt", "a.tembrix", "1998/b.dvdt",
                                              "1998/b.srt", "1998/b.tembrix", "1998/春节/a.dvdt",
                                              "1998/春节/a.srt", "1998/春节/a.tembrix"));
  EXPECT_TRUE(page_files == cli_files);

  // Without it, the folder's own files alone.
  for (const auto& entry : fs::directory_iterator(dir.Path() / "page")) fs::remove_all(entry);
  Tick("cbArcSubfolders", false);
  ui.Click("buArcStart");
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 1，跳过 0，失败 0"));
  EXPECT_FALSE(fs::exists(dir.Path() / "page" / "1998"));
}

// a.dv and b.dv start at the same second, so their pictures have the same names: the
// page gives each script's pictures a folder of its own that the script names, as the
// command line's stamp does.
TEST_F(ArchivePageTest, EachScriptsPicturesGoIntoAFolderOfItsOwn) {
  MakeTapes(dir.Path() / "page");
  MakeTapes(dir.Path() / "cli");
  ui.Find<QPlainTextEdit>("meSubStamp")->setPlainText(QStringLiteral("{HH}:{MM}:{SS}"));
  ui.dialogs->folder_answers = {Q((dir.Path() / "page").string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcFmtMicrodvd", false);
  Tick("cbArcFmtScenarist", true);
  ui.Find<QPushButton>("buArcStart")->click();
  ASSERT_TRUE(Running()) << (ui.dialogs->errors.empty() ? "" : ui.dialogs->errors[0].toStdString());
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  std::string output;
  ASSERT_EQ(
      RunCommand(ShellQuote(CliPath()) + " stamp -q " + ShellQuote((dir.Path() / "cli").string()) +
                     " --format scenarist --undated show --template '{HH}:{MM}:{SS}' 2>&1",
                 &output),
      0)
      << output;

  const auto page_files = Files(dir.Path() / "page");
  const auto cli_files = Files(dir.Path() / "cli");
  for (const char* tape : {"a", "b"}) {
    SCOPED_TRACE(tape);
    const std::string folder =
        (dir.Path() / "page" / (std::string(tape) + ".sst.pictures")).string();
    const std::string script = page_files.at(std::string(tape) + ".sst");
    EXPECT_THAT(script, HasSubstr("\r\nDirectory " + folder + "\r\n"));
    EXPECT_TRUE(page_files.contains(std::string(tape) + ".sst.pictures/031225143005.1.bmp"));
    // The command line's script but for the folder it names.
    std::string cli_script = cli_files.at(std::string(tape) + ".sst");
    const std::string cli_folder =
        (dir.Path() / "cli" / (std::string(tape) + ".sst.pictures")).string();
    ASSERT_THAT(cli_script, HasSubstr(cli_folder));
    cli_script.replace(cli_script.find(cli_folder), cli_folder.size(), folder);
    EXPECT_EQ(script, cli_script);
  }
  for (const auto& [name, bytes] : cli_files) {
    if (!name.ends_with(".bmp")) continue;
    ASSERT_TRUE(page_files.contains(name)) << name;
    EXPECT_TRUE(page_files.at(name) == bytes) << name;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "page" / "031225143005.1.bmp"));
}

// The video standard chosen on page 2 is the batch's, as --tv-type is the command line's:
// a PAL tape archived as NTSC gives the command line's files of --tv-type ntsc, its
// subtitles at NTSC frame times (25 frames a second of the tape, 1001/30000 s each).
TEST_F(ArchivePageTest, TheVideoStandardOfPageTwoIsTheBatchs) {
  for (const char* folder : {"page", "cli"}) {
    fs::create_directories(dir.Path() / folder);
    fs::copy_file(DvFixture("pal.dv"), dir.Path() / folder / "a.dv");
    fs::last_write_time(dir.Path() / folder / "a.dv", fs::last_write_time(DvFixture("pal.dv")));
  }
  auto* tv_type = ui.Find<QComboBox>("cb2TVType");
  tv_type->setCurrentIndex(tv_type->findText(QStringLiteral("NTSC")));
  ui.Find<QPlainTextEdit>("meSubStamp")->setPlainText(QStringLiteral("{HH}:{MM}:{SS}"));
  ui.dialogs->folder_answers = {Q((dir.Path() / "page").string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcFmtSrt", true);
  // Page 3's own choice for frames without a date, as --undated is the command line's.
  ui.Find<QComboBox>("cbArcUndated")->setCurrentIndex(0);
  ui.Click("buArcStart");
  ASSERT_TRUE(Running()) << (ui.dialogs->errors.empty() ? "" : ui.dialogs->errors[0].toStdString());
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  ASSERT_EQ(Cell(0, 6), QStringLiteral("完成"));
  // The page says which standard it takes.
  EXPECT_EQ(ui.Find<QLabel>("shArcPreset")->toolTip(),
            QStringLiteral("字幕设置（第 2 页）：NTSC；{HH}:{MM}:{SS}"));

  std::string output;
  ASSERT_EQ(
      RunCommand(ShellQuote(CliPath()) + " stamp -q " + ShellQuote((dir.Path() / "cli").string()) +
                     " --format srt --tv-type ntsc --undated show --template "
                     "'{HH}:{MM}:{SS}' 2>&1",
                 &output),
      0)
      << output;
  const auto page_files = Files(dir.Path() / "page");
  const auto cli_files = Files(dir.Path() / "cli");
  ASSERT_EQ(page_files.size(), cli_files.size());
  for (const auto& [name, bytes] : cli_files) {
    ASSERT_TRUE(page_files.count(name)) << name;
    EXPECT_TRUE(page_files.at(name) == bytes) << name << " differs from the command line's";
  }

  // As FFmpeg reads the subtitles: start and duration of each, in NTSC frames.
  std::string cues;
  ASSERT_EQ(RunCommand("ffprobe -v error -show_entries packet=pts_time,duration_time -of csv=p=0 " +
                           ShellQuote((dir.Path() / "page" / "a.srt").string()),
                       &cues),
            0);
  std::vector<std::pair<double, double>> frames;
  std::istringstream lines(cues);
  for (std::string line; std::getline(lines, line);) {
    double start = 0, duration = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &start, &duration), 2) << line;
    frames.emplace_back(start * 30000 / 1001, duration * 30000 / 1001);
  }
  ASSERT_EQ(frames.size(), 3u) << cues;
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].first, 25.0 * static_cast<double>(i), 0.05) << cues;
    EXPECT_NEAR(frames[i].second, 25.0, 0.05) << cues;
  }
}

// A file whose output cannot be made fails with the core's reason, in the window's
// language, and is counted as failed; the others go on.
TEST_F(ArchivePageTest, AFileThatFailsShowsWhyInChineseAndIsCounted) {
  const app::Translations chinese(app::Language::kChinese);
  const fs::path tapes = dir.Path() / "tapes";
  fs::create_directories(tapes / "b.srt");  // where b.dv's subtitles go
  fs::copy_file(DvFixture("pal.dv"), tapes / "a.dv");
  fs::copy_file(DvFixture("pal.dv"), tapes / "b.dv");
  ui.dialogs->folder_answers = {Q(tapes.string())};
  ui.Click("buArcAddFolder");
  ui.Click("buArcStart");
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  ASSERT_EQ(Rows()->topLevelItemCount(), 2);
  EXPECT_EQ(Cell(0, 6), QStringLiteral("完成"));
  EXPECT_EQ(Cell(1, 6), Q("失败：无法创建文件 " + (tapes / "b.srt").string() + "（是一个目录）"));
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 1，跳过 0，失败 1"));
  EXPECT_FALSE(fs::exists(tapes / "b.tembrix"));
}

TEST_F(ArchivePageTest, APlaylistInTheFolderFailsInChineseWithoutContactingItsServer) {
  const app::Translations chinese(app::Language::kChinese);
  const testing::LoopbackListener listener;
  const fs::path tapes = dir.Path() / "tapes";
  fs::create_directories(tapes);
  fs::copy_file(DvFixture("pal.dv"), tapes / "a.dv");
  const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.4,\n" +
                               listener.Url("seg.ts") + "\n#EXT-X-ENDLIST\n";
  for (const char* name : {"clip.mp4", "notes.txt", "tape.dv"})
    testing::WriteFileBytes(tapes / name, playlist);
  ui.dialogs->folder_answers = {Q(tapes.string())};
  ui.Click("buArcAddFolder");
  ui.Click("buArcStart");
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  ASSERT_EQ(Rows()->topLevelItemCount(), 3);
  EXPECT_EQ(Cell(0, 6), QStringLiteral("完成"));
  for (int row : {1, 2}) {
    const std::string name = row == 1 ? "clip.mp4" : "tape.dv";
    EXPECT_EQ(Cell(row, 6), Q("失败：无法打开文件 " + (tapes / name).string() +
                              "：不是媒体文件（它是 Apple HTTP Live Streaming，不是 AVI、DV、"
                              "QuickTime/MP4 或 Matroska）"));
  }
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(),
            QStringLiteral("完成 1，跳过 0，失败 2；另有 1 个其他文件未处理"));
  EXPECT_EQ(listener.Connections(), 0);
}

// A tape without dates and one whose dates FFmpeg's DV muxer wrote are done with a
// warning each, told in Chinese when the row is pointed at; the undated tape's Matroska
// copy carries no date, the dated one's its first recording's.
TEST_F(ArchivePageTest, ATapeWithoutDatesOrWithFfmpegsDatesIsDoneWithAWarningInChinese) {
  const app::Translations chinese(app::Language::kChinese);
  const fs::path tapes = dir.Path() / "tapes";
  fs::create_directories(tapes);
  fs::copy_file(DvFixture("pal.dv"), tapes / "a.dv");
  const std::string ffmpeg = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
  testing::Shell(ffmpeg + "-i " + ShellQuote(DvFixture("pal.dv")) + " -c copy -f dv " +
                 ShellQuote((tapes / "b.dv").string()));
  // DV frames as FFmpeg's encoder makes them, without date packs, in a MOV with a
  // creation time of its own.
  testing::Shell(ffmpeg +
                 "-f lavfi -i testsrc=size=720x576:rate=25 -t 1 -c:v dvvideo -pix_fmt yuv420p "
                 "-metadata creation_time=2011-05-06T07:08:09Z " +
                 ShellQuote((tapes / "c.mov").string()));
  ui.dialogs->folder_answers = {Q(tapes.string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcFmtSrt", true);
  Tick("cbArcMkv", true);
  ui.Click("buArcStart");
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  ASSERT_EQ(Rows()->topLevelItemCount(), 3);
  struct Expected {
    const char* state;
    const char* warning;  // a line of the row's tooltip; "" for none
  };
  const Expected expected[] = {
      {"完成", ""},
      {"完成（1 条警告）",
       "其帧中的日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 `-f rawvideo` "
       "可保留摄像机的日期"},
      {"完成（1 条警告）", "没有一帧含有录制日期"},
  };
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell(row, 6), QString::fromUtf8(expected[row].state));
    const QStringList tip = Rows()->topLevelItem(row)->toolTip(0).split(QLatin1Char('\n'));
    EXPECT_EQ(tip.size(), *expected[row].warning ? 3 : 2) << tip.join('|').toStdString();
    if (*expected[row].warning) EXPECT_EQ(tip.last(), QString::fromUtf8(expected[row].warning));
  }
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 3，跳过 0，失败 0"));
  const auto dates = [](const fs::path& mkv) {
    return testing::Shell("exiftool -q -q -s3 -a -DateTimeOriginal " + ShellQuote(mkv.string()));
  };
  EXPECT_THAT(dates(tapes / "a.mkv"), HasSubstr("2003:12:25T14:30:05"));
  EXPECT_EQ(dates(tapes / "c.mkv"), "");
}

// A folder of tapes from someone else with links at the names of b.dv's subtitle file
// and date-time list: b.dv fails naming the link, the files they point at stay as they
// were, a.dv is archived.
TEST_F(ArchivePageTest, ALinkAtAnOutputsNameFailsItsFileAndLeavesTheFileItNames) {
  const app::Translations chinese(app::Language::kChinese);
  const fs::path tapes = dir.Path() / "tapes";
  const fs::path victim = dir.Path() / "victim";
  fs::create_directories(tapes);
  fs::create_directories(victim);
  testing::WriteFileBytes(victim / "notes.txt", "my notes\n");
  testing::WriteFileBytes(victim / "list.dvdt", "my list\n");
  fs::copy_file(DvFixture("pal.dv"), tapes / "a.dv");
  fs::copy_file(DvFixture("pal.dv"), tapes / "b.dv");
  fs::create_symlink("../victim/notes.txt", tapes / "b.srt");
  fs::create_symlink("../victim/list.dvdt", tapes / "b.dvdt");
  ui.dialogs->folder_answers = {Q(tapes.string())};
  ui.Click("buArcAddFolder");
  Tick("cbArcFmtSrt", true);
  Tick("cbArcMkv", true);
  for (const char* which : {"b.dvdt", "b.srt"}) {
    SCOPED_TRACE(which);
    ui.Click("buArcStart");
    ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
    ASSERT_EQ(Rows()->topLevelItemCount(), 2);
    EXPECT_THAT(Cell(0, 6).toStdString(), ::testing::AnyOf("完成", "跳过：已是最新"));
    EXPECT_EQ(Cell(1, 6), Q("失败：无法创建文件 " + (tapes / which).string() +
                            "（是一个符号链接：批量处理不跟随它自己命名的输出处的链接）"));
    EXPECT_EQ(ReadFileBytes(victim / "notes.txt"), "my notes\n");
    EXPECT_EQ(ReadFileBytes(victim / "list.dvdt"), "my list\n");
    EXPECT_TRUE(fs::is_symlink(tapes / which));
    EXPECT_TRUE(fs::exists(tapes / "a.mkv"));
    fs::remove(tapes / "b.dvdt");  // the next run meets the link at b.srt
  }
}

// Four copies of a ten-second tape, each to a list, subtitles and a Matroska file,
// stopped while the second is read by `stop` (the stop button, or closing the window).
// Each file under a final name is then the complete one (as the command line makes it),
// but the list of the file stopped while it was read, which is a whole list of the frames
// read: records and its end frame.
void StopInMidBatch(ArchivePageTest& test, const std::function<void()>& stop) {
  const WindowUnderTest& ui = test.ui;
  const TempDir& dir = test.dir;
  const fs::path page = dir.Path() / "page", full = dir.Path() / "full";
  fs::create_directories(page);
  fs::create_directories(full);
  for (const char* name : {"t1.avi", "t2.avi", "t3.avi", "t4.avi"}) {
    for (const fs::path& folder : {page, full}) {
      fs::copy_file(DvFixture("pal250.avi"), folder / name);
      fs::last_write_time(folder / name, fs::last_write_time(DvFixture("pal250.avi")));
    }
  }
  std::string output;
  ASSERT_EQ(RunCommand(ShellQuote(CliPath()) + " stamp -q " + ShellQuote(full.string()) +
                           " --format srt --mkv --mkv-subtitles-default 2>&1",
                       &output),
            0)
      << output;
  const auto complete = Files(full);

  ui.dialogs->folder_answers = {Q(page.string())};
  ui.Click("buArcAddFolder");
  test.Tick("cbArcFmtSrt", true);
  test.Tick("cbArcMkv", true);
  ui.Click("buArcStart");
  ASSERT_TRUE(test.Running());
  // Stopped while the second file is read.
  ASSERT_TRUE(WaitUntil([&] {
    return test.Rows()->topLevelItemCount() == 4 && test.Cell(1, 6) == QStringLiteral("进行中");
  }));
  // The status bar tells the files ended and the batch's percentage.
  EXPECT_EQ(ui.Find<QLabel>("StatusPanel0")->text(), QStringLiteral("1/4"));
  EXPECT_TRUE(ui.Find<QLabel>("StatusPanel3")->text().endsWith(QLatin1Char('%')));
  stop();
  ASSERT_TRUE(WaitUntil([&] { return !test.Running(); }));
  EXPECT_THAT(ui.Find<QLabel>("shArcSummary")->text().toStdString(), HasSubstr("停止"));
  EXPECT_EQ(test.Cell(3, 6), QStringLiteral("未开始"));
  for (const auto& [name, bytes] : Files(page)) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(complete.count(name)) << "not an output's name";
    if (bytes == complete.at(name)) continue;
    ASSERT_EQ(fs::path(name).extension(), ".dvdt");
    const std::string stem = fs::path(name).stem().string();
    EXPECT_FALSE(fs::exists(page / (stem + ".srt")));
    EXPECT_FALSE(fs::exists(page / (stem + ".tembrix")));
    const std::vector<std::string> lines = DateTimeList::Load((page / name).string()).Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().size(), 8u) << "no end-frame line";
    EXPECT_EQ(complete.at(name).compare(0, bytes.size() - 8, bytes, 0, bytes.size() - 8), 0);
  }
}

TEST_F(ArchivePageTest, StopInMidBatchLeavesNoPartialFileUnderAFinalName) {
  StopInMidBatch(*this, [&] { ui.Click("buArcStop"); });
}

TEST_F(ArchivePageTest, ClosingTheWindowInMidBatchStopsAsTheStopButtonDoes) {
  StopInMidBatch(*this, [&] { ui.window->close(); });
}

// A batch started after a scan shows its own counts: the scan's line above the panels
// goes, as the next scan takes it away.
TEST_F(ArchivePageTest, ABatchTakesAnEarlierRunsLineOffTheStatusBar) {
  ui.Find<QTabWidget>("pcMain")->setCurrentIndex(0);
  ui.Find<QLineEdit>("edDVAVI")->setText(Q(DvFixture("pal.dv")));
  ui.Find<QLineEdit>("edDVDT")->setText(Q(dir.File("scan.dvdt")));
  auto* scan = ui.Find<QPushButton>("buDVDTStart");
  scan->click();
  ASSERT_TRUE(WaitUntil([&] { return scan->isEnabled(); }));
  auto* message = ui.Find<QLabel>("StatusMessage");
  ASSERT_TRUE(message->isVisible());
  ASSERT_EQ(message->text(), QStringLiteral("完成：3 条记录，75 帧，1 段录像"));

  const fs::path tapes = dir.Path() / "tapes";
  fs::create_directories(tapes);
  fs::copy_file(DvFixture("pal.dv"), tapes / "a.dv");
  ui.Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  ui.dialogs->folder_answers = {Q(tapes.string())};
  ui.Click("buArcAddFolder");
  ui.Click("buArcStart");
  EXPECT_FALSE(message->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return !Running(); }));
  EXPECT_FALSE(message->isVisible());
  EXPECT_EQ(ui.Find<QLabel>("shArcSummary")->text(), QStringLiteral("完成 1，跳过 0，失败 0"));
}

}  // namespace
}  // namespace tembrix
