// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screenshot programs share (tembrix-screenshots, tembrix-preview-screenshots):
// the window shown on the current display, its controls found by name, and pictures of a
// window saved into a folder once it has been drawn.

#include <QString>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tembrix::app {

// Runs the event loop for a while, so that what was just changed is drawn.
void Settle(int milliseconds = 300);

// Shows `window` on the current display, in front, and waits for it to be drawn.
void ShowAndSettle(QWidget& window);

// The control of that name under `window`; ends the program when there is none.
template <typename T>
T* FindControl(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  if (widget == nullptr) {
    std::fprintf(stderr, "no control %s\n", name);
    std::exit(1);
  }
  return widget;
}

// Saves pictures into a folder, each name with `suffix` before its ".png", and prints
// the name of each file saved.
class Shooter {
 public:
  explicit Shooter(QString dir, QString suffix = {})
      : dir_(std::move(dir)), suffix_(std::move(suffix)) {}

  // The window as it is on the screen, once the changes before have been drawn.
  void Shoot(QWidget& window, const char* name, int settle_milliseconds = 300);
  // The program's exit status: 1 when a picture could not be saved.
  int ExitStatus() const { return failures_ == 0 ? 0 : 1; }

 private:
  QString dir_;
  QString suffix_;
  int failures_ = 0;
};

}  // namespace tembrix::app
