// tembrix: the window.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tembrix"));
  QApplication::setDesktopFileName(QStringLiteral("tembrix"));
  // The captions are written in Chinese; a translation for the user's language, when one
  // is installed beside the program, replaces them. Qt's own dialogs follow the locale.
  QTranslator qt_translator;
  if (qt_translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_translator);
  }
  QTranslator translator;
  if (translator.load(
          QLocale(), QStringLiteral("tembrix"), QStringLiteral("_"),
          QApplication::applicationDirPath() + QStringLiteral("/../share/tembrix/translations"))) {
    QApplication::installTranslator(&translator);
  }
  tembrix::app::MainWindow window;
  window.show();
  return QApplication::exec();
}
