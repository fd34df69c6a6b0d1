// SPDX-License-Identifier: GPL-3.0-or-later
// Where the file and folder dialogs open: the folder last used for the same purpose, else
// the videos folder, else home.
#include "app/dialog_folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/dialogs.h"
#include "tests/app/window_test_support.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::Q;
using testing::TempDir;

TEST(DialogFolders, StartInTheFolderLastUsedForTheSamePurposeElseVideosElseHome) {
  TempDir home;
  qputenv("HOME", home.Path().c_str());
  qputenv("XDG_CONFIG_HOME", (home.Path() / ".config").c_str());
  testing::EnsureApplication();
  const QString open_video = QStringLiteral("打开 DV AVI 文件");
  const QString add_folder = QStringLiteral("添加含有 DV 视频的文件夹");
  // No videos folder yet: home.
  EXPECT_EQ(app::DialogStart(open_video, QString()), Q(home.Path().string()));
  fs::create_directories(home.Path() / "Videos");
  EXPECT_EQ(app::DialogStart(open_video, QString()), Q((home.Path() / "Videos").string()));
  // A name the box holds: where it is, or a bare name in the starting folder.
  fs::create_directories(home.Path() / "tapes");
  const QString in_tapes = Q((home.Path() / "tapes" / "a.avi").string());
  EXPECT_EQ(app::DialogStart(open_video, in_tapes), in_tapes);
  EXPECT_EQ(app::DialogStart(open_video, QStringLiteral("a.dvdt")),
            Q((home.Path() / "Videos" / "a.dvdt").string()));
  EXPECT_EQ(app::DialogStart(open_video, QStringLiteral("/gone/away/a.dvdt")),
            Q((home.Path() / "Videos" / "a.dvdt").string()));

  // Chosen once, the next dialog for the same purpose starts there; another purpose not.
  app::RememberDialogFolder(open_video, in_tapes, false);
  app::RememberDialogFolder(add_folder, Q((home.Path() / "tapes").string()), true);
  EXPECT_EQ(app::DialogStart(open_video, QString()), Q((home.Path() / "tapes").string()));
  EXPECT_EQ(app::DialogStart(add_folder, QString()), Q((home.Path() / "tapes").string()));
  EXPECT_EQ(app::DialogStart(QStringLiteral("保存 DV DateTime 文件"), QString()),
            Q((home.Path() / "Videos").string()));
  // A remembered folder that is gone: the videos folder again.
  fs::remove_all(home.Path() / "tapes");
  EXPECT_EQ(app::DialogStart(open_video, QString()), Q((home.Path() / "Videos").string()));
}

// The folder a dialog of Qt's shows when it opens, and its answer: cancelled.
QString FolderShownBy(const std::function<void()>& open) {
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    shown = dialog->directory().absolutePath();
    dialog->reject();
  });
  open();
  return shown;
}

TEST(DialogFolders, QtsDialogsOpenThereAndRememberTheChoice) {
  TempDir home;
  qputenv("HOME", home.Path().c_str());
  qputenv("XDG_CONFIG_HOME", (home.Path() / ".config").c_str());
  testing::EnsureApplication();
  fs::create_directories(home.Path() / "Videos");
  app::QtDialogs dialogs;
  const QString videos = Q((home.Path() / "Videos").string());
  EXPECT_EQ(FolderShownBy([&] {
              EXPECT_FALSE(dialogs.ChooseFolder(nullptr, QStringLiteral("添加含有 DV 视频的文件夹"),
                                                QString()));
            }),
            videos);
  EXPECT_EQ(FolderShownBy([&] {
              EXPECT_FALSE(
                  dialogs.OpenFile(nullptr, {QStringLiteral("添加 DV 视频文件"),
                                             QStringLiteral("*.avi|*.avi"), QString(), QString()}));
            }),
            videos);
  // A file chosen in a dialog: the next one for the same purpose opens in its folder.
  fs::create_directories(home.Path() / "tapes");
  app::RememberDialogFolder(QStringLiteral("添加 DV 视频文件"),
                            Q((home.Path() / "tapes" / "a.avi").string()), false);
  EXPECT_EQ(FolderShownBy([&] {
              EXPECT_FALSE(
                  dialogs.OpenFile(nullptr, {QStringLiteral("添加 DV 视频文件"),
                                             QStringLiteral("*.avi|*.avi"), QString(), QString()}));
            }),
            Q((home.Path() / "tapes").string()));
}

}  // namespace
}  // namespace tembrix
