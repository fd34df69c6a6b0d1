// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells when a run ends: the scan's counts in the status bar, its
// warnings in a message box and the move to page 2; the subtitles written; the progress
// bar's percentage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/language.h"
#include "tests/app/window_test_support.h"
#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::DvFixture;
using testing::Q;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;

// Scans `file` into DIR/tape.dvdt from page 1 and waits for the end.
void Scan(const WindowUnderTest& w, const TempDir& dir, const std::string& file) {
  w.Find<QLineEdit>("edDVAVI")->setText(Q(file));
  w.Find<QLineEdit>("edDVDT")->setText(Q(dir.File("tape.dvdt")));
  auto* start = w.Find<QPushButton>("buDVDTStart");
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
}

// A tape whose frames hold no recording date is told so, from the scan itself: a list
// written to a FIFO or a device is never read back.
TEST(WindowFeedback, AScanOfATapeWithoutDatesSaysSo) {
  TempDir dir;
  const std::string tape = dir.File("nodate.avi");  // DV frames without the date packs
  std::string output;
  ASSERT_EQ(testing::RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "testsrc=size=720x576:rate=25 -t 0.4 -c:v dvvideo -pix_fmt "
                                "yuv420p -f avi " +
                                    testing::ShellQuote(tape),
                                &output),
            0)
      << output;
  const QString warning = QStringLiteral("没有一帧含有录制日期。");
  for (const std::string& list : {dir.File("tape.dvdt"), std::string("/dev/null")}) {
    SCOPED_TRACE(list);
    WindowUnderTest w;
    w.Find<QLineEdit>("edDVAVI")->setText(Q(tape));
    w.Find<QLineEdit>("edDVDT")->setText(Q(list));
    auto* start = w.Find<QPushButton>("buDVDTStart");
    start->click();
    ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
    EXPECT_TRUE(w.dialogs->errors.empty());
    ASSERT_EQ(w.dialogs->informations.size(), 1u);
    EXPECT_TRUE(w.dialogs->informations[0].contains(warning))
        << w.dialogs->informations[0].toStdString();
  }
  // A dated tape written to /dev/null gives no such warning.
  WindowUnderTest w;
  w.Find<QLineEdit>("edDVAVI")->setText(Q(DvFixture("pal250.avi")));
  w.Find<QLineEdit>("edDVDT")->setText(QStringLiteral("/dev/null"));
  auto* start = w.Find<QPushButton>("buDVDTStart");
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  EXPECT_TRUE(w.dialogs->informations.empty());
}

// A tape re-wrapped by FFmpeg's DV muxer (`-c copy -f dv`) holds the muxer's dates from
// 1970-01-01 00:00:00 on: the scan says who wrote them, in the window's language.
TEST(WindowFeedback, AScanOfAnFfmpegReWrapSaysWhoWroteItsDates) {
  TempDir dir;
  const std::string rewrap = dir.File("rewrap.dv");
  testing::Shell("ffmpeg -nostdin -hide_banner -loglevel error -y -i " +
                 testing::ShellQuote(DvFixture("pal.dv")) + " -c copy -f dv " +
                 testing::ShellQuote(rewrap));
  struct Case {
    std::optional<app::Language> language;  // none: the window's own Chinese
    const char* warning;
  };
  const Case cases[] = {
      {std::nullopt,
       "这些日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 -f rawvideo "
       "可保留摄像机的日期。"},
      {app::Language::kEnglish,
       "These dates were written by FFmpeg's DV muxer, not by the camcorder; copy with -f "
       "rawvideo to keep the camcorder's."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    std::optional<app::Translations> translations;
    if (c.language) translations.emplace(*c.language);
    WindowUnderTest w;
    Scan(w, dir, rewrap);
    EXPECT_TRUE(w.dialogs->errors.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("tape.dvdt")),
              "00000001 70 01 01 00 00 00\r\n00000026 70 01 01 00 00 01\r\n"
              "00000051 70 01 01 00 00 02\r\n00000075");
    ASSERT_EQ(w.dialogs->informations.size(), 1u);
    EXPECT_EQ(w.dialogs->informations[0], Q(c.warning));
  }
}

TEST(WindowFeedback, AScanTellsItsCountsAndMovesToPage2WithTheList) {
  struct Case {
    const char* fixture;
    testing::Damage damage;  // none: the fixture as it is
    const char* status;
    const char* warning;  // a part of the message box, or "" for none
  };
  const Case cases[] = {
      {"pal250.avi", nullptr, "完成：10 条记录，250 帧，1 段录像", ""},
      // The index entry of frame 6 points past the end: it keeps its place, without a date.
      {"pal_short.avi", testing::AviIndexEntryPastTheEnd(5),
       "完成：2 条记录，10 帧，1 段录像，1 帧无法读取", "1 帧无法读取，列表中它们没有日期。"},
      // Broken track timing: the frames are numbered as they come.
      {"pal_short.mov", testing::MovField("mdhd", 12, 0), "完成：2 条记录，10 帧，1 段录像",
       "视频容器中的帧时间不可信，帧按读取的顺序编号。"},
      // 8 bytes added in frame 3 move the chunks of frames 4 to 10 from their index places.
      {"pal_short_type1.avi", testing::AviFrameBytes(2, 5000, 8), "完成：2 条记录，10 帧，1 段录像",
       "7 帧不在索引或前一帧所指之处（文件丢失或多出了字节，或索引损坏），已按帧头找到。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    WindowUnderTest w;
    std::string input = DvFixture(c.fixture);
    if (c.damage) {
      input = dir.File(std::string("damaged") + std::strrchr(c.fixture, '.'));
      testing::WriteDamaged(input, ReadFileBytes(DvFixture(c.fixture)), c.damage);
    }
    Scan(w, dir, input);
    EXPECT_TRUE(w.dialogs->errors.empty());
    auto* message = w.Find<QLabel>("StatusMessage");
    EXPECT_EQ(message->text(), Q(c.status));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(w.Find<QTabWidget>("pcMain")->currentWidget()->objectName(), "tsSub");
    EXPECT_EQ(w.Find<QLineEdit>("edSubDT")->text(), Q(dir.File("tape.dvdt")));
    EXPECT_EQ(w.Find<QLineEdit>("edSubFile")->text(), Q(dir.File("tape.sub")));
    if (*c.warning == '\0') {
      EXPECT_TRUE(w.dialogs->informations.empty());
    } else {
      ASSERT_EQ(w.dialogs->informations.size(), 1u);
      EXPECT_TRUE(w.dialogs->informations[0].contains(Q(c.warning)))
          << w.dialogs->informations[0].toStdString();
    }
  }
}

TEST(WindowFeedback, AFailedScanStaysOnPage1WithoutCounts) {
  TempDir dir;
  WindowUnderTest w;
  Scan(w, dir, DvFixture("notmedia.avi"));
  EXPECT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_FALSE(w.Find<QLabel>("StatusMessage")->isVisible());
  EXPECT_EQ(w.Find<QTabWidget>("pcMain")->currentWidget()->objectName(), "tsDVDT");
}

TEST(WindowFeedback, SubtitlesWrittenAreCountedInTheStatusBar) {
  TempDir dir;
  WindowUnderTest w;
  Scan(w, dir, DvFixture("pal250.avi"));
  auto* start = w.Find<QPushButton>("buSubStart");
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_TRUE(w.dialogs->errors.empty());
  // Ten records a second apart are ten MicroDVD lines.
  const std::string written = ReadFileBytes(dir.File("tape.sub"));
  size_t lines = 0;
  for (char c : written) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 10u);
  EXPECT_EQ(w.Find<QLabel>("StatusMessage")->text(), "已写入 10 条字幕：tape.sub");
  // The next scan takes the line away while it runs.
  w.Find<QTabWidget>("pcMain")->setCurrentIndex(0);
  Scan(w, dir, DvFixture("pal.dv"));
  EXPECT_EQ(w.Find<QLabel>("StatusMessage")->text(), "完成：3 条记录，75 帧，1 段录像");
}

TEST(WindowFeedback, TheProgressBarShowsItsPercentage) {
  WindowUnderTest w;
  auto* progress = w.Find<QProgressBar>("pbDVDT");
  EXPECT_TRUE(progress->isTextVisible());
  progress->setRange(0, 250);
  progress->setValue(76);
  EXPECT_EQ(progress->text(), "30%");
}

// A DV name typed or dropped on page 1 gives the list box its default name while the
// box is empty or still holds the default of the name before.
TEST(WindowFeedback, TheListBoxTakesTheDefaultOfATypedOrDroppedName) {
  struct Case {
    const char* list_before;  // the list box set after "/v/a" was typed (null: untouched)
    const char* typed;        // then typed on
    const char* list_after;
  };
  const Case cases[] = {
      {nullptr, ".avi", "/v/a.dvdt"},                  // the default follows each key
      {"", "x.dv", "/v/ax.dvdt"},                      // an emptied box is filled again
      {"/keep/mine.dvdt", ".avi", "/keep/mine.dvdt"},  // the user's own name stays
      {"/v/a.dvdt", "/../b.mkv", "/v/a/../b.dvdt"},    // the default typed by hand is one
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WindowUnderTest w;
    auto* avi = w.Find<QLineEdit>("edDVAVI");
    auto* list = w.Find<QLineEdit>("edDVDT");
    avi->insert(QStringLiteral("/v/a"));
    EXPECT_EQ(list->text(), "/v/a.dvdt");
    if (c.list_before != nullptr) list->setText(QString::fromUtf8(c.list_before));
    avi->insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(list->text(), QString::fromUtf8(c.list_after));
  }
  // Emptying the DV box empties a default list name with it.
  WindowUnderTest w;
  w.Find<QLineEdit>("edDVAVI")->insert(QStringLiteral("/v/a.avi"));
  w.Find<QLineEdit>("edDVAVI")->clear();
  EXPECT_EQ(w.Find<QLineEdit>("edDVDT")->text(), "");
  // A file dropped from the file manager on the emptied box, and then another.
  for (const char* dropped : {"/films/tape 3.mov", "/films/tape 4.dv"}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(dropped))});
    auto* avi = w.Find<QLineEdit>("edDVAVI");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(avi, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(avi, &drop);
    EXPECT_TRUE(drop.isAccepted());
  }
  EXPECT_EQ(w.Find<QLineEdit>("edDVDT")->text(), "/films/tape 4.dvdt");
}

// An empty box on page 1 is named in the error; nothing is created.
TEST(WindowFeedback, AnEmptyBoxOnPage1IsNamed) {
  TempDir dir;
  WindowUnderTest w;
  auto* avi = w.Find<QLineEdit>("edDVAVI");
  auto* list = w.Find<QLineEdit>("edDVDT");
  w.Click("buDVDTStart");
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0], "没有要读取的 DV 文件：请在“DV AVI 文件”中填写它的名字。");
  avi->setText(Q(DvFixture("pal.dv")));
  list->clear();
  w.Click("buDVDTStart");
  ASSERT_EQ(w.dialogs->errors.size(), 2u);
  EXPECT_EQ(w.dialogs->errors[1], "没有要写入的列表文件：请在“DV DT 文件”中填写它的名字。");
  EXPECT_TRUE(w.Find<QPushButton>("buDVDTStart")->isEnabled());
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace
}  // namespace tembrix
