// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tembrix::app {
namespace {

QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tembrix"),
                   QStringLiteral("tembrix"));
}

// A settings key of its own for each purpose: a title may hold "/", which QSettings reads
// as a group.
QString FolderKey(const QString& purpose) {
  return QStringLiteral("dialogFolders/") + QString::fromLatin1(purpose.toUtf8().toHex());
}

// The folder last used for `purpose` while it exists, else the videos folder, else home.
QString StartFolder(const QString& purpose) {
  const QString last = Settings().value(FolderKey(purpose)).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (!videos.isEmpty() && QFileInfo(videos).isDir()) return videos;
  return QDir::homePath();
}

}  // namespace

QString DialogStart(const QString& purpose, const QString& initial) {
  if (initial.isEmpty()) return StartFolder(purpose);
  const QFileInfo given(initial);
  if (given.isAbsolute()) {
    if (given.isDir() || given.absoluteDir().exists()) return initial;
    return QDir(StartFolder(purpose)).filePath(given.fileName());
  }
  return QDir(StartFolder(purpose)).filePath(initial);
}

void RememberDialogFolder(const QString& purpose, const QString& chosen, bool is_folder) {
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  Settings().setValue(FolderKey(purpose),
                      is_folder ? info.absoluteFilePath() : info.absolutePath());
}

}  // namespace tembrix::app
