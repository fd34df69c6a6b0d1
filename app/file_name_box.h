// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file-name or folder box: a line edit with a browse button at its right end. The
// browse button opens the dialog through the window's dialog seam; a file dropped from a
// file manager fills the box and does nothing else.

#include <QLineEdit>
#include <functional>
#include <optional>

class QAction;

namespace tembrix::app {

class FileNameBox : public QLineEdit {
  Q_OBJECT

 public:
  // Asked when the browse button is clicked: the dialog's answer, or nothing if cancelled.
  using Browser = std::function<std::optional<QString>(const QString& current)>;

  FileNameBox(const QString& object_name, const QIcon& browse_icon, QWidget* parent);

  void SetBrowser(Browser browser) { browser_ = std::move(browser); }
  // Runs the browse button's dialog, as a click on it does.
  void Browse();
  QAction* BrowseAction() const { return browse_action_; }

 signals:
  // A name was accepted in the dialog; the box already holds it.
  void AfterDialog(const QString& file_name);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Browser browser_;
  QAction* browse_action_;
};

}  // namespace tembrix::app
