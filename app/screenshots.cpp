// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-screenshots DIR [zh|en]: shows the window on the current display in Chinese
// (the default) or English and saves a picture of each page into DIR, the English ones
// with "-en" before ".png" (run by scripts/screenshots.sh under Xvfb).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>

#include "app/archive_page.h"
#include "app/language.h"
#include "app/main_window.h"
#include "app/screenshot_support.h"

using tembrix::app::FindControl;

// Takes one main window through its pages by the object names of their controls, changes a few
// settings on the way, and has one Shooter save the window after each step. The order of the steps
// matters, because a picture shows whatever the steps before it left in the window. A wrong number
// of arguments ends the program with 2, a control that is not found with 1, and a picture that
// could not be saved turns the final status to 1.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: tembrix-screenshots DIR [zh|en]\n");
    return 2;
  }
  const bool english = argc == 3 && QByteArray(argv[2]) == "en";
  // The subtitle page looks up its captions while it is being built, so the language has to be
  // chosen before the window exists.
  const tembrix::app::Translations translations(english ? tembrix::app::Language::kEnglish
                                                        : tembrix::app::Language::kChinese);
  tembrix::app::MainWindow window;
  tembrix::app::ShowAndSettle(window);
  tembrix::app::Shooter shooter(QString::fromLocal8Bit(argv[1]),
                                english ? QStringLiteral("-en") : QString());

  auto* pages = FindControl<QTabWidget>(window, "pcMain");
  pages->setCurrentIndex(0);
  shooter.Shoot(window, "window-extraction.png");
  pages->setCurrentIndex(1);
  shooter.Shoot(window, "window-subtitles-options1.png");
  FindControl<QAbstractButton>(window, "buOptions2")->click();
  shooter.Shoot(window, "window-subtitles-options2.png");
  FindControl<QComboBox>(window, "cbSubType")->setCurrentIndex(1);
  // The button of the Scenarist page is shown only for a type that has such a page, so the type is
  // chosen before this click.
  FindControl<QAbstractButton>(window, "buOptions3")->click();
  auto* scenarist_tabs = FindControl<QTabWidget>(window, "pc2Options");
  for (int tab = 0; tab < 3; ++tab) {
    scenarist_tabs->setCurrentIndex(tab);
    const QByteArray name = "window-scenarist-" + QByteArray::number(tab + 1) + ".png";
    shooter.Shoot(window, name.constData());
  }
  pages->setCurrentWidget(FindControl<QWidget>(window, "tsArchive"));
  auto* archive = FindControl<tembrix::app::ArchivePage>(window, "tsArchive");
  archive->AddInputs({QStringLiteral("/home/user/录像/1998 春节"),
                      QStringLiteral("/home/user/录像/2003 婚礼.avi")});
  FindControl<QAbstractButton>(window, "cbArcFmtSrt")->setChecked(true);
  FindControl<QAbstractButton>(window, "cbArcMkv")->setChecked(true);
  FindControl<QAbstractButton>(window, "cbArcMp4")->setChecked(true);
  FindControl<QAbstractButton>(window, "cbArcSubfolders")->setChecked(true);
  auto* zones = FindControl<QComboBox>(window, "cbArcTimeZone");
  // findData gives -1 when the zone is not in the list; max turns that into row 0, so the box
  // still shows a choice.
  zones->setCurrentIndex(std::max(0, zones->findData(QStringLiteral("Asia/Shanghai"))));
  shooter.Shoot(window, "window-archive.png");
  pages->setCurrentWidget(FindControl<QWidget>(window, "tsAbout"));
  shooter.Shoot(window, "window-about.png");
  return shooter.ExitStatus();
}
