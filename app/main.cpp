// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix: the window.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/display.h"
#include "app/language.h"
#include "app/main_window.h"

namespace {

constexpr const char* kUsage =
    "Usage: tembrix [FILE]\n"
    "Opens the Tembrix window, which extracts the recording date and time of DV video\n"
    "and makes subtitles of it.\n"
    "\n"
    "A date-time list (FILE.dvdt) opens on page 2, the subtitles, with its subtitle file\n"
    "name proposed; any other FILE is taken as a DV file and opens on page 1, the\n"
    "extraction, with its list name proposed.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the program's version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are accepted as well.\n";

constexpr const char* kLicenseNotice =
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no display, so they come before the application object.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tembrix %s\nCopyright (C) %s\n%s", TEMBRIX_VERSION, TEMBRIX_COPYRIGHT,
                  kLicenseNotice);
      return 0;
    }
  }
  // Without a display Qt would abort; say so and point to the command line instead.
  bool platform_given = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) platform_given = true;
  }
  if (const std::optional<std::string> missing = tembrix::app::MissingDisplay(platform_given)) {
    std::fprintf(stderr,
                 "tembrix: no display to open the window on (%s); tembrix-cli does the same "
                 "work on the command line\n",
                 missing->c_str());
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tembrix"));
  QApplication::setApplicationVersion(QStringLiteral(TEMBRIX_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tembrix"));

  // What is left once Qt has taken its own options: at most one file.
  QStringList files;
  bool options_end = false;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!options_end && argument == QStringLiteral("--")) {
      options_end = true;
    } else if (!options_end && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      std::fprintf(stderr, "tembrix: unknown option '%s'\n%s", qPrintable(argument), kUsage);
      return 1;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() > 1) {
    std::fprintf(stderr, "tembrix: one file at most, not %lld\n%s",
                 static_cast<long long>(files.size()), kUsage);
    return 1;
  }

  // The window in the user's language, with Qt's own dialogs and buttons in it too.
  const tembrix::app::Translations translations(tembrix::app::ChosenLanguage());
  tembrix::app::MainWindow window;
  if (!files.isEmpty()) window.OpenFile(files.front());
  window.show();
  // Once the window is up: the Chinese date names, offered at the first start in Chinese.
  QTimer::singleShot(0, &window,
                     [&window] { window.OfferChineseDateNames(tembrix::app::ChosenLanguage()); });
  return QApplication::exec();
}
