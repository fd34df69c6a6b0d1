// SPDX-License-Identifier: GPL-3.0-or-later
// bench_archive_page: a batch through the window's page "3. 归档", from its "开始" to its
// summary, with the choices of
//   tembrix-cli stamp -q -d OUT_DIR --format microdvd --format srt --mkv
//                     --mkv-subtitles-default --undated show FILE...
//   bench_archive_page OUT_DIR FILE...
// Prints "window_archive_s SECONDS".
#include "app/archive_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <cstdio>

#include "app/main_window.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_archive_page OUT_DIR FILE...\n");
    return 2;
  }
  QApplication application(argc, argv);
  tembrix::app::MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* page = window.findChild<tembrix::app::ArchivePage*>(QStringLiteral("tsArchive"));
  QStringList inputs;
  for (int i = 2; i < argc; ++i) inputs << QString::fromLocal8Bit(argv[i]);
  page->AddInputs(inputs);
  window.findChild<QLineEdit*>(QStringLiteral("edArcOutDir"))
      ->setText(QString::fromLocal8Bit(argv[1]));
  for (const char* name : {"cbArcFmtMicrodvd", "cbArcFmtSrt", "cbArcMkv", "cbArcMkvDefault"})
    window.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
  auto* start = window.findChild<QAbstractButton*>(QStringLiteral("buArcStart"));
  QElapsedTimer run;
  run.start();
  start->click();
  if (start->isEnabled()) return 1;  // the batch did not start
  while (!start->isEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  std::printf("window_archive_s %.4f\n", run.nsecsElapsed() / 1e9);
  return 0;
}
