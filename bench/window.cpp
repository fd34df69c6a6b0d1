// SPDX-License-Identifier: GPL-3.0-or-later
// bench_window: the window's start-up time to its first paint, and extraction runs
// started from the window's "开始" on a DV file, timed to their queued end.
//   bench_window startup
//   bench_window extract FILE.avi LIST.dvdt
// Prints one "name value" line per measure.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_window.h"

namespace {

// Seconds since this process was started by exec, from /proc (10 ms resolution).
double SecondsSinceExec() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long start_ticks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) start_ticks = std::stoull(field);
  }
  std::ifstream uptime_file("/proc/uptime");
  double uptime = 0;
  uptime_file >> uptime;
  return uptime - static_cast<double>(start_ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer since_main;
  since_main.start();
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_window startup | extract FILE LIST\n");
    return 2;
  }
  QApplication application(argc, argv);
  tembrix::app::MainWindow window;
  if (std::strcmp(argv[1], "startup") == 0) {
    FirstPaint first_paint;
    window.installEventFilter(&first_paint);
    window.show();
    while (!first_paint.painted) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The paint event is delivered; let it finish before reading the clocks.
    QApplication::processEvents();
    std::printf("main_to_first_paint_s %.4f\n", since_main.nsecsElapsed() / 1e9);
    std::printf("exec_to_first_paint_s %.2f\n", SecondsSinceExec());
    return 0;
  }
  if (std::strcmp(argv[1], "extract") == 0 && argc == 4) {
    window.show();
    QApplication::processEvents();
    window.findChild<QLineEdit*>(QStringLiteral("edDVAVI"))
        ->setText(QString::fromLocal8Bit(argv[2]));
    window.findChild<QLineEdit*>(QStringLiteral("edDVDT"))
        ->setText(QString::fromLocal8Bit(argv[3]));
    auto* start = window.findChild<QAbstractButton*>(QStringLiteral("buDVDTStart"));
    QElapsedTimer run;
    run.start();
    start->click();
    if (start->isEnabled()) return 1;  // the run did not start
    while (!start->isEnabled()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf("window_extract_s %.4f\n", run.nsecsElapsed() / 1e9);
    return 0;
  }
  std::fprintf(stderr, "usage: bench_window startup | extract FILE LIST\n");
  return 2;
}
