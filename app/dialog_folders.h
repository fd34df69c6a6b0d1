// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a file or folder dialog opens: in the folder last used for the same purpose (a
// dialog's title names its purpose), remembered from one start to the next, else in the
// user's videos folder, else in the home folder; never in the program's own folders.

#include <QString>

namespace tembrix::app {

// The name a dialog for `purpose` starts at, given the name its box holds: that name when
// it lies in a folder that exists, a bare name in the starting folder, or the folder.
QString DialogStart(const QString& purpose, const QString& initial);

// `chosen` (a file, or a folder when `is_folder`) was chosen for `purpose`: its folder
// is where the next dialog for it starts.
void RememberDialogFolder(const QString& purpose, const QString& chosen, bool is_folder);

}  // namespace tembrix::app
