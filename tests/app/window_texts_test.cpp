// SPDX-License-Identifier: GPL-3.0-or-later
// The window's texts in the user's language: what a screen reader says for every
// control, captions that fit their controls, and the language chosen.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <vector>

#include "tests/app/window_test_support.h"

namespace tembrix {
namespace {

using testing::WindowUnderTest;

// What a screen reader is told for `widget`: the name of its accessible interface. A
// part of a spin box or an editable list is said as the whole.
QString SpokenName(QWidget* widget) {
  for (QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    if (qobject_cast<QAbstractSpinBox*>(outer) != nullptr ||
        qobject_cast<QComboBox*>(outer) != nullptr) {
      widget = outer;
    }
  }
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr) return {};
  // A list's name on Linux is its value: it is said by the label it is labelled by.
  if (accessible->role() == QAccessible::ComboBox) {
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
      if (!label->text(QAccessible::Name).trimmed().isEmpty()) {
        return label->text(QAccessible::Name).trimmed();
      }
    }
    return widget->accessibleName().trimmed();
  }
  return accessible->text(QAccessible::Name).trimmed();
}

// Every control a user can reach with the keyboard, on every page and option page, and
// the picture buttons of the file boxes, which are reached with the mouse.
std::vector<QWidget*> Controls(const WindowUnderTest& w) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : w.window->findChildren<QWidget*>()) {
    const bool keyboard = (widget->focusPolicy() & Qt::TabFocus) != 0;
    const bool picture_button = qobject_cast<QToolButton*>(widget) != nullptr &&
                                qobject_cast<QLineEdit*>(widget->parentWidget()) != nullptr;
    if (keyboard || picture_button) controls.push_back(widget);
  }
  return controls;
}

void ExpectEveryControlNamed(const WindowUnderTest& w) {
  const std::vector<QWidget*> controls = Controls(w);
  EXPECT_GT(controls.size(), 50u);
  for (QWidget* control : controls) {
    EXPECT_FALSE(SpokenName(control).isEmpty())
        << control->metaObject()->className() << " " << control->objectName().toStdString()
        << " in " << control->parentWidget()->objectName().toStdString();
  }
}

TEST(WindowTexts, EveryControlHasANameAScreenReaderSays) {
  WindowUnderTest w;
  ExpectEveryControlNamed(w);
  // The picture buttons say what they do, not the group they stand in.
  const struct {
    const char* control;
    const char* name;
  } cases[] = {
      {"buOpenSubOptions", "打开预设"},
      {"buSaveSubOptions", "保存预设"},
      {"buHelp", "帮助"},
      {"edDVAVI", "DV AVI 文件"},
      {"cbSubShow", "时间标志显示变化的单位:"},
      {"ud2Left", "字幕位置 左"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpokenName(w.Find<QWidget>(c.control)).toStdString(), c.name);
  }
  for (const char* box : {"edDVAVI", "edDVDT", "edSubDT", "edSubFile", "edPicsFolder"}) {
    auto* button = w.Find<QWidget>(box)->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << box;
    EXPECT_EQ(SpokenName(button), "浏览") << box;
  }
}

}  // namespace
}  // namespace tembrix
