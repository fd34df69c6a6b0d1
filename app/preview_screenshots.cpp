// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-preview-screenshots DIR LIST: opens the preview window of LIST (its video
// beside it) from the real main window and saves it into DIR, once with a Scenarist
// setting and once with an ASS one (run by scripts/preview-screenshots.sh under Xvfb).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "app/preview_window.h"
#include "formats/subtitle_formats.h"

namespace {

void Settle(int milliseconds = 500) {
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
  const QString dir = QString::fromLocal8Bit(argv[1]);
  tembrix::app::MainWindow window;
  window.show();
  Settle(800);
  Find<QTabWidget>(window, "pcMain")->setCurrentIndex(1);
  Find<QLineEdit>(window, "edSubDT")->setText(QString::fromLocal8Bit(argv[2]));
  Find<QComboBox>(window, "cbSubType")->setCurrentIndex(TypeIndex("scenarist"));
  Find<QAbstractButton>(window, "buSubPreview")->click();
  auto* preview = Find<tembrix::app::PreviewWindow>(window, "fmPreview");
  preview->move(0, 0);
  Find<QAbstractButton>(*preview, "buPreviewNext")->click();

  int failures = 0;
  auto shoot = [&](const char* name) {
    Settle();
    const QPixmap picture = preview->screen()->grabWindow(preview->winId());
    const QString file = dir + QLatin1Char('/') + QLatin1String(name);
    if (!picture.save(file)) {
      std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
      ++failures;
    } else {
      std::printf("%s\n", qPrintable(file));
    }
  };
  shoot("preview-scenarist.png");
  // ASS in yellow, with a red ring: the window follows at once.
  Find<QComboBox>(window, "cbSubType")->setCurrentIndex(TypeIndex("ass"));
  Find<QComboBox>(window, "cb2FontColor")->setCurrentIndex(6);
  Find<QComboBox>(window, "cb2OBColor")->setCurrentIndex(1);
  shoot("preview-ass.png");
  return failures == 0 ? 0 : 1;
}
