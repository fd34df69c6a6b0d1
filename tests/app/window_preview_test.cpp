// SPDX-License-Identifier: GPL-3.0-or-later
// The preview window: opened by "预览" beside the start button, it follows the settings
// at once and writes nothing; without a video beside the list it asks for one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <map>

#include "app/language.h"
#include "app/preview_window.h"
#include "core/scenarist/palette_colors.h"
#include "formats/subtitle_formats.h"
#include "tests/app/window_test_support.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::DvFixture;
using testing::Q;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;

// Every file of a folder with its size and time of last change.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> FolderState(const fs::path& dir) {
  // Keyed by name, so two states of a folder are equal whatever order the directory is walked in,
  // and differ when a file is added, removed, resized or given a new time.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> state;
  for (const auto& entry : fs::directory_iterator(dir)) {
    state[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  }
  return state;
}

// The list of a DV file made by tembrix-cli extract.
void Extract(const std::string& video, const std::string& list) {
  std::string out;
  ASSERT_EQ(RunCli("extract " + ShellQuote(video) + " -o " + ShellQuote(list) + " --quiet", &out),
            0)
      << out;
}

// The position of a type in SubtitleFormats() serves as its index in cbSubType, so the tests rely
// on the list showing the formats in that same order. An unknown id gives -1, which clears a combo
// box's selection.
int TypeIndex(std::string_view id) {
  const auto formats = SubtitleFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

// Clicks the button and finds the preview by object name among the main window's children; null
// means there is none. A timeout while waiting for a visible window with a picture is recorded as
// a failure, but the pointer is still returned. Where the preview will ask for a video, the answer
// has to be queued in file_answers before this call.
app::PreviewWindow* OpenPreview(const WindowUnderTest& w) {
  w.Click("buSubPreview");
  auto* preview = w.window->findChild<app::PreviewWindow*>(QStringLiteral("fmPreview"));
  if (preview == nullptr) return nullptr;
  EXPECT_TRUE(WaitUntil([&] { return preview->isVisible() && !preview->StoredShot().isNull(); }));
  return preview;
}

TEST(WindowPreview, TheButtonSitsBesideTheStartButton) {
  WindowUnderTest w;
  auto* start = w.Find<QPushButton>("buSubStart");
  auto* preview = w.Find<QPushButton>("buSubPreview");
  EXPECT_EQ(preview->text(), QStringLiteral("预览"));
  EXPECT_FALSE(preview->accessibleName().isEmpty());
  EXPECT_EQ(preview->parentWidget(), start->parentWidget());
  EXPECT_EQ(preview->geometry().top(), start->geometry().top());
  EXPECT_EQ(preview->size(), start->size());
  EXPECT_GT(preview->geometry().left(), start->geometry().right());
}

TEST(WindowPreview, FontColourChangesTheTextPixelsAtOnceAndWritesNoFile) {
  for (const char* type : {"scenarist", "ass"}) {
    SCOPED_TRACE(type);
    TempDir dir;
    const std::string video = dir.File("tape.dv");
    const std::string list = dir.File("tape.dvdt");
    fs::copy_file(DvFixture("pal.dv"), video);
    Extract(video, list);
    // Taken after the video and the list are in place, so only what happens from here on can make
    // a difference.
    const auto before = FolderState(dir.Path());

    WindowUnderTest w;
    w.Find<QComboBox>("cbSubType")->setCurrentIndex(TypeIndex(type));
    w.Find<QLineEdit>("edSubDT")->setText(Q(list));
    app::PreviewWindow* preview = OpenPreview(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(w.dialogs->open_requests.empty());  // the video beside the list is taken
    EXPECT_NE(preview->RecordText().indexOf(QStringLiteral("2003-12-25 14:30:05")), -1)
        << preview->RecordText().toStdString();
    const QImage white = preview->StoredShot();
    EXPECT_EQ(white.size(), QSize(720, 576));

    // Palette entry 7 is yellow: the text turns yellow, nothing else changes.
    w.Find<QComboBox>("cb2FontColor")->setCurrentIndex(6);
    // The new picture may come only after some turns of the event loop. Stopping here on a timeout
    // keeps the counts below from being taken on two equal pictures.
    ASSERT_TRUE(WaitUntil([&] { return preview->StoredShot() != white; }));
    const QImage yellow = preview->StoredShot();
    int changed = 0, turned_yellow = 0;
    for (int y = 0; y < white.height(); ++y) {
      for (int x = 0; x < white.width(); ++x) {
        const QRgb a = white.pixel(x, y), b = yellow.pixel(x, y);
        if (a == b) continue;
        ++changed;
        // White text over the video becomes yellow: the blue falls, red and green stay.
        if (qBlue(b) < qBlue(a) && std::abs(qRed(b) - qRed(a)) <= 2 &&
            std::abs(qGreen(b) - qGreen(a)) <= 2) {
          // (200, 200, 200) becoming (201, 199, 90) counts: blue falls, and red and green move by
          // 1, within the 2 allowed. Becoming (190, 190, 90) it would count as changed only, since
          // red moves by 10.
          ++turned_yellow;
        }
      }
    }
    EXPECT_GT(changed, 200);
    EXPECT_GT(turned_yellow, changed * 9 / 10);
    if (std::string(type) == "scenarist") {
      // The font at contrast 15 is the palette colour itself.
      int exact = 0;
      for (int y = 0; y < yellow.height(); ++y) {
        for (int x = 0; x < yellow.width(); ++x) {
          if (white.pixel(x, y) != yellow.pixel(x, y) && yellow.pixel(x, y) == qRgb(255, 255, 0)) {
            ++exact;
          }
        }
      }
      // Stricter than the nine tenths above: for this type each pixel that differs has to be pure
      // (255, 255, 0), with no blended edge.
      EXPECT_EQ(exact, changed);
    }
    EXPECT_EQ(FolderState(dir.Path()), before);
  }
}

TEST(WindowPreview, AsksForTheVideoWhenNoneLiesBesideTheList) {
  TempDir dir;
  const std::string list = dir.File("holiday.dvdt");
  Extract(DvFixture("pal.dv"), list);

  WindowUnderTest w;
  w.Find<QComboBox>("cbSubType")->setCurrentIndex(TypeIndex("srt"));
  w.Find<QLineEdit>("edSubDT")->setText(Q(list));
  // Queued before the click, because the scripted dialog takes its answer as soon as it is called;
  // an empty queue would fail the test and count as cancelled.
  w.dialogs->file_answers.push_back(Q(DvFixture("pal.dv")));
  app::PreviewWindow* preview = OpenPreview(w);
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(w.dialogs->open_requests.size(), 1u);
  EXPECT_TRUE(w.dialogs->errors.empty());
  EXPECT_NE(preview->RecordText().indexOf(QStringLiteral("1/3")), -1);

  // The arrows walk the records; the date of the one shown is said.
  preview->findChild<QToolButton*>(QStringLiteral("buPreviewNext"))->click();
  EXPECT_NE(preview->RecordText().indexOf(QStringLiteral("2/3")), -1);
  EXPECT_NE(preview->RecordText().indexOf(QStringLiteral("2003-12-25 14:30:06")), -1)
      << preview->RecordText().toStdString();

  // A video that is not DV is refused with its name.
  w.dialogs->file_answers.push_back(Q(DvFixture("nodv.avi")));
  preview->findChild<QPushButton*>(QStringLiteral("buPreviewVideo"))->click();
  // No error had been recorded when the preview opened, so a count of 1 shows that the refusal was
  // reported once; the ASSERT also guards the index below.
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_NE(w.dialogs->errors[0].indexOf(QStringLiteral("nodv.avi")), -1);
}

// A record without a date is said so in the window's language.
TEST(WindowPreview, AnUndatedRecordIsSaidInTheWindowsLanguage) {
  TempDir dir;
  fs::copy_file(DvFixture("pal.dv"), dir.File("tape.dv"));
  const std::string list = dir.File("tape.dvdt");
  // Each record is an eight-digit number, then year, month, day, hour, minute and second in two
  // digits: 03 12 25 14 30 05 is 2003-12-25 14:30:05. Zeros throughout make the second record the
  // undated one; the last line has a number alone. The numbers 1, 26 and 51 lie 25 apart, one
  // second of PAL video.
  testing::WriteFileBytes(list,
                          "00000001 03 12 25 14 30 05\r\n00000026 00 00 00 00 00 00\r\n"
                          "00000051 03 12 25 14 30 07\r\n00000075");
  testing::EnsureApplication();
  for (const auto& [language, said] : {std::pair{app::Language::kChinese, "无日期"},
                                       std::pair{app::Language::kEnglish, "no date"}}) {
    SCOPED_TRACE(said);
    // Constructed before the window, so the window is built in this language, and destroyed after
    // it, since locals go in reverse order.
    const app::Translations translations(language);
    WindowUnderTest w;
    w.Find<QLineEdit>("edSubDT")->setText(Q(list));
    app::PreviewWindow* preview = OpenPreview(w);
    ASSERT_NE(preview, nullptr);
    preview->findChild<QToolButton*>(QStringLiteral("buPreviewNext"))->click();
    EXPECT_NE(preview->RecordText().indexOf(QString::fromUtf8(said)), -1)
        << preview->RecordText().toStdString();
    // Both sides are booleans: "no date" has to be there in English and absent in Chinese, so an
    // untranslated text fails too.
    EXPECT_EQ(preview->RecordText().indexOf(QStringLiteral("no date")) != -1,
              language == app::Language::kEnglish);
  }
}

// In the Chinese window the preview's refusal is Chinese too, reason and all.
TEST(WindowPreview, InChineseAVideoThatIsNotDvIsRefusedInChinese) {
  TempDir dir;
  const std::string list = dir.File("holiday.dvdt");
  Extract(DvFixture("pal.dv"), list);
  // WindowUnderTest would make the application too, but only after the translations are
  // constructed.
  testing::EnsureApplication();
  const app::Translations translations(app::Language::kChinese);

  WindowUnderTest w;
  w.Find<QLineEdit>("edSubDT")->setText(Q(list));
  w.dialogs->file_answers.push_back(Q(DvFixture("pal.dv")));
  app::PreviewWindow* preview = OpenPreview(w);
  ASSERT_NE(preview, nullptr);
  w.dialogs->file_answers.push_back(Q(DvFixture("nodv.avi")));
  preview->findChild<QPushButton*>(QStringLiteral("buPreviewVideo"))->click();
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  const QString error = w.dialogs->errors[0];
  // The start and the end are checked apart, which leaves open the name of the format found that
  // stands between them.
  EXPECT_TRUE(error.startsWith(QStringLiteral("无法打开文件 ") + Q(DvFixture("nodv.avi")) +
                               QStringLiteral("：它包含的是 ")))
      << error.toStdString();
  EXPECT_TRUE(error.endsWith(QStringLiteral(" 视频，不是 DV"))) << error.toStdString();
}

}  // namespace
}  // namespace tembrix
