// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-preview-screenshots DIR LIST: opens the preview window of LIST (its video
// beside it) from the real main window and saves it into DIR, once with a Scenarist
// setting and once with an ASS one (run by scripts/preview-screenshots.sh under Xvfb).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>

#include "app/main_window.h"
#include "app/preview_window.h"
#include "app/screenshot_support.h"
#include "formats/subtitle_formats.h"

namespace {

using tembrix::app::FindControl;

int TypeIndex(std::string_view id) {
  const auto formats = tembrix::SubtitleFormats();
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i]->id == id) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tembrix-preview-screenshots DIR LIST\n");
    return 2;
  }
  tembrix::app::MainWindow window;
  tembrix::app::ShowAndSettle(window);
  tembrix::app::Shooter shooter(QString::fromLocal8Bit(argv[1]));
  FindControl<QTabWidget>(window, "pcMain")->setCurrentIndex(1);
  FindControl<QLineEdit>(window, "edSubDT")->setText(QString::fromLocal8Bit(argv[2]));
  FindControl<QComboBox>(window, "cbSubType")->setCurrentIndex(TypeIndex("scenarist"));
  FindControl<QAbstractButton>(window, "buSubPreview")->click();
  auto* preview = FindControl<tembrix::app::PreviewWindow>(window, "fmPreview");
  preview->move(0, 0);
  FindControl<QAbstractButton>(*preview, "buPreviewNext")->click();

  // The preview draws its frame off the window's thread: it is given longer.
  shooter.Shoot(*preview, "preview-scenarist.png", 500);
  // ASS in yellow, with a red ring: the window follows at once.
  FindControl<QComboBox>(window, "cbSubType")->setCurrentIndex(TypeIndex("ass"));
  FindControl<QComboBox>(window, "cb2FontColor")->setCurrentIndex(6);
  FindControl<QComboBox>(window, "cb2OBColor")->setCurrentIndex(1);
  shooter.Shoot(*preview, "preview-ass.png", 500);
  return shooter.ExitStatus();
}
