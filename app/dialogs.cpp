// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

#include "app/dialog_folders.h"

namespace tembrix::app {
namespace {

// Runs the program's modal dialogs through Qt and hands a cancelled file, folder or font choice
// back as an empty optional. Opening and saving share one path: the "|" filter is turned into Qt's
// form, DialogStart picks the place to start, and only an accepted name is remembered and
// returned. A request's title, or the folder dialog's text, is also the key of its remembered
// folder, so dialogs with the same wording share a folder and a reworded one starts afresh.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title);
  dialog.setAcceptMode(mode);
  // A save always takes AnyFile, since its target need not exist yet; must_exist counts only when
  // opening.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen && request.must_exist
                         ? QFileDialog::ExistingFile
                         : QFileDialog::AnyFile);
  dialog.setNameFilters(QtNameFilters(request.filter).split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(request.default_suffix);
  if (!request.confirm_overwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QString start = DialogStart(request.title, request.initial_name);
  // With no initial name the start is a folder and nothing is preselected; otherwise selectFile
  // also fills in the name.
  if (QFileInfo(start).isDir()) {
    dialog.setDirectory(start);
  } else {
    dialog.selectFile(start);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  RememberDialogFolder(request.title, dialog.selectedFiles().constFirst(), false);
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // "DV|*.dv;*.dif" gives "DV (*.dv *.dif)". A description with its own "(" is kept as it stands
  // and its pattern part is ignored, so both must list the same patterns. An odd last part without
  // a partner is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the parentheses of the description.
    filters << (description.contains(QLatin1Char('('))
                    ? description
                    : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent, const QString& text,
                                               const QString& initial) {
  // Qt's folder dialog has a "new folder" button of its own.
  const QString folder =
      QFileDialog::getExistingDirectory(parent, text, DialogStart(text, initial));
  if (folder.isEmpty()) return std::nullopt;
  // With true the chosen folder itself is remembered; with false its parent would be.
  RememberDialogFolder(text, folder, true);
  return folder;
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
  // getFont returns the initial font on cancel, so only this flag tells a cancel from choosing the
  // same font again.
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return std::nullopt;
  return font;
}

void QtDialogs::ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox::information(
      parent, QCoreApplication::translate("tembrix::app::Dialogs", "Information"), text);
}

bool QtDialogs::Ask(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent,
                               QCoreApplication::translate("tembrix::app::Dialogs", "Tembrix"),
                               text) == QMessageBox::Yes;
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QCoreApplication::translate("tembrix::app::Dialogs", "Tembrix"),
                        text);
}

}  // namespace tembrix::app
