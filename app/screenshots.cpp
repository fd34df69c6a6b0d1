// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-screenshots DIR [zh|en]: shows the window on the current display in Chinese
// (the default) or English and saves a picture of each page into DIR, the English ones
// with "-en" before ".png" (run by scripts/screenshots.sh under Xvfb).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/archive_page.h"
#include "app/language.h"
#include "app/main_window.h"

namespace {

void Settle(int milliseconds = 300) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  if (widget == nullptr) {
    std::fprintf(stderr, "no control %s\n", name);
    std::exit(1);
  }
  return widget;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: tembrix-screenshots DIR [zh|en]\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const bool english = argc == 3 && QByteArray(argv[2]) == "en";
  const tembrix::app::Translations translations(english ? tembrix::app::Language::kEnglish
                                                        : tembrix::app::Language::kChinese);
  tembrix::app::MainWindow window;
  window.show();
  window.activateWindow();
  Settle(800);

  int failures = 0;
  auto shoot = [&](const char* name) {
    Settle();
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    QString file = dir + QLatin1Char('/') + QLatin1String(name);
    if (english) file.replace(QStringLiteral(".png"), QStringLiteral("-en.png"));
    if (!picture.save(file)) {
      std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
      ++failures;
    } else {
      std::printf("%s\n", qPrintable(file));
    }
  };
  auto* pages = Find<QTabWidget>(window, "pcMain");
  pages->setCurrentIndex(0);
  shoot("window-extraction.png");
  pages->setCurrentIndex(1);
  shoot("window-subtitles-options1.png");
  Find<QAbstractButton>(window, "buOptions2")->click();
  shoot("window-subtitles-options2.png");
  Find<QComboBox>(window, "cbSubType")->setCurrentIndex(1);
  Find<QAbstractButton>(window, "buOptions3")->click();
  auto* scenarist_tabs = Find<QTabWidget>(window, "pc2Options");
  for (int tab = 0; tab < 3; ++tab) {
    scenarist_tabs->setCurrentIndex(tab);
    const QByteArray name = "window-scenarist-" + QByteArray::number(tab + 1) + ".png";
    shoot(name.constData());
  }
  pages->setCurrentWidget(Find<QWidget>(window, "tsArchive"));
  auto* archive = Find<tembrix::app::ArchivePage>(window, "tsArchive");
  archive->AddInputs({QStringLiteral("/home/user/录像/1998 春节"),
                      QStringLiteral("/home/user/录像/2003 婚礼.avi")});
  Find<QAbstractButton>(window, "cbArcFmtSrt")->setChecked(true);
  Find<QAbstractButton>(window, "cbArcMkv")->setChecked(true);
  shoot("window-archive.png");
  pages->setCurrentWidget(Find<QWidget>(window, "tsAbout"));
  shoot("window-about.png");
  return failures == 0 ? 0 : 1;
}
