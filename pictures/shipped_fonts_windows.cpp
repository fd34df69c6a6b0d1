// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>

#include "pictures/shipped_fonts.h"

namespace tembrix {

// Finds the fonts folder from the executable's location, not the working directory, and registers
// its .ttc and .ttf files; a missing folder lists none.
void LoadShippedFonts() {
  const QDir fonts(QCoreApplication::applicationDirPath() +
                   QStringLiteral("/../share/tembrix/fonts"));
  for (const QString& file : fonts.entryList({QStringLiteral("*.ttc"), QStringLiteral("*.ttf")})) {
    QFontDatabase::addApplicationFont(fonts.filePath(file));
  }
}

}  // namespace tembrix
