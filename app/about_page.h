// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page "关于": what the program is, its version and its licence.

#include <QWidget>

namespace tembrix::app {

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  explicit AboutPage(QWidget* parent = nullptr);
};

}  // namespace tembrix::app
