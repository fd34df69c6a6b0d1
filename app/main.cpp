// tembrix: the window.
#include <QApplication>
#include <QIcon>

#include "app/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tembrix"));
  QApplication::setDesktopFileName(QStringLiteral("tembrix"));
  tembrix::app::MainWindow window;
  window.show();
  return QApplication::exec();
}
