// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/window_test_support.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>

namespace tembrix::testing {

// Sets up and drives a real main window without a user. One application object is made at first
// need and kept; each WindowUnderTest then gets its own scripted dialogs, which record a request
// before taking an answer from the matching queue. Open and save dialogs share one queue, so
// answers have to be queued in the order the dialogs appear. WaitUntil runs the event loop between
// checks, so work that finishes later can complete.
void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and uses argv for its whole life, so these have to be
  // static.
  static int argc = 1;
  static char arg0[] = "window_test";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);  // lives as long as the test program
}

namespace {

// An empty queue records a failure and gives the same nullopt as a cancelled dialog, so the
// calling code still runs on.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& answers, const char* kind) {
  if (answers.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog";
    return std::nullopt;
  }
  std::optional<T> answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

std::optional<QString> ScriptedDialogs::OpenFile(QWidget*, const app::FileDialogRequest& request) {
  open_requests.push_back(request);
  return Next(file_answers, "open");
}

std::optional<QString> ScriptedDialogs::SaveFile(QWidget*, const app::FileDialogRequest& request) {
  save_requests.push_back(request);
  return Next(file_answers, "save");
}

std::optional<QString> ScriptedDialogs::ChooseFolder(QWidget*, const QString& text,
                                                     const QString&) {
  folder_texts.push_back(text);
  return Next(folder_answers, "folder");
}

std::optional<QFont> ScriptedDialogs::ChooseFont(QWidget*, const QFont& initial) {
  font_requests.push_back(initial);
  return Next(font_answers, "font");
}

bool ScriptedDialogs::Ask(QWidget*, const QString& text) {
  questions.push_back(text);
  if (ask_answers.empty()) {
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return false;
  }
  const bool answer = ask_answers.front();
  ask_answers.pop_front();
  return answer;
}

WindowUnderTest::WindowUnderTest(ExtractionRun::SourceOpener open_source) {
  EnsureApplication();
  dialogs = std::make_shared<ScriptedDialogs>();
  window = std::make_unique<app::MainWindow>(dialogs, std::move(open_source));
  window->show();
  QApplication::processEvents();
}

WindowUnderTest::~WindowUnderTest() {
  window.reset();
  QApplication::processEvents();
}

bool WaitUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(60'000);
  // Checked before the deadline, so a condition that holds already returns true without running
  // any events.
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace tembrix::testing
