// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's dialogs behind one small interface: the program shows Qt's own, the tests
// answer them from a script.

#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace tembrix::app {

// A file dialog as the window asks for it. The filter is written as the window definition
// has it: description and pattern pairs separated by "|" ("DV AVI(*.avi)|*.avi|...").
struct FileDialogRequest {
  QString title;
  QString filter;
  QString default_suffix;  // without the dot; appended to a name typed without one
  QString initial_name;
  bool confirm_overwrite = false;  // save dialogs only
  bool must_exist = true;          // open dialogs only
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file's full name, or nothing when cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& text,
                                              const QString& initial) = 0;
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
  // The information box (caption "Information", one OK button).
  virtual void ShowInformation(QWidget* parent, const QString& text) = 0;
  // The error box with the error's message.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // A question with the buttons Yes and No: true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
};

// Qt's dialogs.
class QtDialogs : public Dialogs {
 public:
  std::optional<QString> OpenFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogRequest& request) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& text,
                                      const QString& initial) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
  void ShowInformation(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  bool Ask(QWidget* parent, const QString& text) override;
};

// "A (*.a)|*.a|B|*.b" as Qt's name filters: "A (*.a);;B (*.b)".
QString QtNameFilters(const QString& filter);

}  // namespace tembrix::app
