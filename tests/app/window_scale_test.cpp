// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the preview on a 1280x1024 screen at the scale factors of a desktop set
// to 150 % and 200 %: every control lies on the screen. The scale factor is fixed when
// the application starts, so each factor is a run of this program of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "app/preview_window.h"
#include "tests/app/window_test_support.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::DvFixture;
using testing::Q;
using testing::ShellQuote;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;

constexpr const char* kChildVariable = "TEMBRIX_SCALE_CHECK";

// Every visible control of `window` (itself included) lies on the free area of its screen.
void ExpectOnScreen(QWidget* window) {
  const QRect free = window->screen()->availableGeometry();
  SCOPED_TRACE(window->objectName().toStdString());
  EXPECT_TRUE(free.contains(window->frameGeometry()))
      << window->frameGeometry().right() << "," << window->frameGeometry().bottom() << " on "
      << free.width() << "x" << free.height();
  int checked = 0;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isVisible() || control->window() != window) continue;
    const QRect on_screen(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(free.contains(on_screen)) << control->objectName().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

// Run by EveryControlIsOnScreenAt150And200Percent in a program of its own.
TEST(WindowScale, ControlsOnScreenAtThisScaleFactor) {
  if (qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "run at each scale factor";
  testing::EnsureApplication();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // 1024 pixels are 682.7 at 150 %: the screen's size in device-independent pixels is
  // rounded.
  ASSERT_NEAR(screen->geometry().width() * screen->devicePixelRatio(), 1280, 1);
  ASSERT_NEAR(screen->geometry().height() * screen->devicePixelRatio(), 1024, 1);
  ASSERT_EQ(screen->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

  TempDir dir;
  fs::copy_file(DvFixture("pal.dv"), dir.File("tape.dv"));
  testing::WriteFileBytes(dir.File("tape.dvdt"),
                          "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000075");
  WindowUnderTest w;
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    w.Find<QTabWidget>("pcMain")->setCurrentIndex(page);
    QApplication::processEvents();
    ExpectOnScreen(w.window.get());
  }
  w.Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  w.Find<QLineEdit>("edSubDT")->setText(Q(dir.File("tape.dvdt")));
  w.Click("buSubPreview");
  auto* preview = w.window->findChild<app::PreviewWindow*>(QStringLiteral("fmPreview"));
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return preview->isVisible() && !preview->StoredShot().isNull(); }));
  QApplication::processEvents();
  ExpectOnScreen(preview);
  // The frame is shown whole, at the size the window gives it.
  const auto* frame = preview->findChild<QLabel*>(QStringLiteral("lbPreviewFrame"));
  ASSERT_FALSE(frame->pixmap().isNull());
  const QSizeF shown = frame->pixmap().deviceIndependentSize();
  EXPECT_LE(shown.width(), frame->width() + 0.5);
  EXPECT_LE(shown.height(), frame->height() + 0.5);
  EXPECT_GT(shown.width(), 200);
  for (const char* control : {"slPreviewRecord", "buPreviewNext", "buPreviewVideo"})
    EXPECT_TRUE(preview->findChild<QWidget*>(QString::fromLatin1(control))->isVisible());
}

TEST(WindowScale, EveryControlIsOnScreenAt150And200Percent) {
  TempDir dir;
  // The offscreen platform's screen, 1280x1024 pixels at 96 dots per inch.
  testing::WriteFileBytes(dir.File("screen.json"),
                          R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280,
                              "height": 1024, "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (const char* factor : {"1.5", "2"}) {
    SCOPED_TRACE(factor);
    std::string output;
    const int status = testing::RunCommand(
        std::string(kChildVariable) + "=1 QT_SCALE_FACTOR=" + factor +
            " QT_QPA_PLATFORM=offscreen:configfile=" + ShellQuote(dir.File("screen.json")) + " " +
            ShellQuote(self) + " --gtest_filter=WindowScale.ControlsOnScreenAtThisScaleFactor 2>&1",
        &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace tembrix
