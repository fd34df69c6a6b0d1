// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_name_box.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tembrix::app {
namespace {

// The local file of a drop from a file manager, or "" when the drop carries none.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  // Of several dropped files the first local one counts; the others and any remote URLs are passed
  // over.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

FileNameBox::FileNameBox(const QString& object_name, const QIcon& browse_icon, QWidget* parent)
    : QLineEdit(parent) {
  setObjectName(object_name);
  setAcceptDrops(true);
  browse_action_ = addAction(browse_icon, QLineEdit::TrailingPosition);
  browse_action_->setObjectName(object_name + QStringLiteral("Browse"));
  // What a screen reader says for the button showing the picture.
  browse_action_->setText(tr("浏览"));
  connect(browse_action_, &QAction::triggered, this, &FileNameBox::Browse);
}

void FileNameBox::Browse() {
  if (!browser_) return;
  const std::optional<QString> chosen = browser_(text());
  if (!chosen) return;
  // The text is set before the signal, so whoever handles AfterDialog reads the new name from the
  // box. A cancelled dialog has returned above, with text and listeners left alone.
  setText(*chosen);
  emit AfterDialog(*chosen);
}

void FileNameBox::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    QLineEdit::dragEnterEvent(event);
  }
}

// Repeats the test made on entry, because the line edit's own move handler judges the drag as
// text.
void FileNameBox::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    QLineEdit::dragMoveEvent(event);
  }
}

void FileNameBox::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) {
    // Dropped text without a local file is still handled as in any line edit.
    QLineEdit::dropEvent(event);
    return;
  }
  // Replaces the whole content and sends textChanged but not AfterDialog, so the DV page treats a
  // drop like typing.
  setText(file);
  event->acceptProposedAction();
}

}  // namespace tembrix::app
