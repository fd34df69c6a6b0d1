// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: the application object, dialogs answered from a script,
// controls found by object name, and waiting for the event loop.

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tembrix::testing {

// The one QApplication of the test program (offscreen unless a platform is set).
void EnsureApplication();

// Dialogs answered by the test: each file, folder or font dialog takes the next answer
// of its queue (nothing = cancelled; an empty queue fails the test). Every request and
// every message box is recorded.
class ScriptedDialogs : public app::Dialogs {
 public:
  std::deque<std::optional<QString>> file_answers;
  std::deque<std::optional<QString>> folder_answers;
  std::deque<std::optional<QFont>> font_answers;
  std::deque<bool> ask_answers;  // Yes or No

  std::vector<app::FileDialogRequest> open_requests;
  std::vector<app::FileDialogRequest> save_requests;
  std::vector<QFont> font_requests;
  std::vector<QString> informations;
  std::vector<QString> errors;
  std::vector<QString> questions;
  std::vector<QString> folder_texts;  // what each folder dialog says

  std::optional<QString> OpenFile(QWidget*, const app::FileDialogRequest& request) override;
  std::optional<QString> SaveFile(QWidget*, const app::FileDialogRequest& request) override;
  std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override;
  std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override;
  void ShowInformation(QWidget*, const QString& text) override { informations.push_back(text); }
  void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }
  bool Ask(QWidget*, const QString& text) override;
};

// A shown window with scripted dialogs.
struct WindowUnderTest {
  explicit WindowUnderTest(ExtractionRun::SourceOpener open_source = {});
  ~WindowUnderTest();
  std::shared_ptr<ScriptedDialogs> dialogs;
  std::unique_ptr<app::MainWindow> window;

  // The control of that object name; fails the test when there is none.
  template <typename T>
  T* Find(const char* name) const {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return control;
  }
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
};

// Runs the event loop until the condition holds; false after a minute without it.
bool WaitUntil(const std::function<bool()>& condition);

QString Q(const std::string& text);

}  // namespace tembrix::testing
