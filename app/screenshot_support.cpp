// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenshot_support.h"

#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace tembrix::app {

// Gives queued paint events a fixed time in a local event loop, then grabs windows off the screen.
void Settle(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void ShowAndSettle(QWidget& window) {
  window.show();
  window.activateWindow();
  Settle(800);
}

void Shooter::Shoot(QWidget& window, const char* name, int settle_milliseconds) {
  Settle(settle_milliseconds);
  const QPixmap picture = window.screen()->grabWindow(window.winId());
  QString file = dir_ + QLatin1Char('/') + QLatin1String(name);
  // "window-about.png" with the suffix "-en" becomes "window-about-en.png".
  if (!suffix_.isEmpty()) file.replace(QStringLiteral(".png"), suffix_ + QStringLiteral(".png"));
  if (!picture.save(file)) {
    std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    // A failed save is only counted, so later pictures are still taken and ExitStatus() reports
    // it.
    ++failures_;
  } else {
    std::printf("%s\n", qPrintable(file));
  }
}

}  // namespace tembrix::app
