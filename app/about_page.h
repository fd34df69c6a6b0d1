// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page "关于": what the program is, its version and its licence, and the language of
// the window, which the user may pick; it is remembered for the next start.

#include <QWidget>
#include <memory>

namespace tembrix::app {

class Dialogs;

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  explicit AboutPage(std::shared_ptr<Dialogs> dialogs, QWidget* parent = nullptr);

 private:
  void LanguagePicked(int index);

  std::shared_ptr<Dialogs> dialogs_;
};

}  // namespace tembrix::app
