// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace tembrix::app {

// Builds and fills the plain controls that the pages share. BoxLines() and SetBoxLines() carry a
// text box's content out and in as separate lines; one line break at the end adds no further line.
// The makers return bare pointers to controls owned by the parent passed in.
std::vector<std::string> BoxLines(const QPlainTextEdit* box) {
  QString text = box->toPlainText();
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(Utf8(line));
  return lines;
}

// A list of one empty string leaves the box empty, which BoxLines() reads back as no lines.
void SetBoxLines(QPlainTextEdit* box, const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << Utf8(line);
  box->setPlainText(texts.join(QLatin1Char('\n')));
}

QLabel* Label(const QString& text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

void SetAccessibleName(QWidget* control, const QString& caption) {
  // The label showing the caption beside the control names it: on Linux a screen reader
  // says a list by the label it is labelled by, and its name is its value.
  if (QWidget* parent = control->parentWidget()) {
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      // Labels that already have a buddy are passed over, so controls with equal captions each get
      // their own.
      if (label->text() == caption && label->buddy() == nullptr) {
        label->setBuddy(control);
        break;
      }
    }
  }
  QString name = caption.trimmed();
  while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A))) name.chop(1);
  control->setAccessibleName(name.trimmed());
}

QComboBox* DropDown(const QString& name, const QStringList& items, int selected, QWidget* parent,
                    bool editable) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  list->setEditable(editable);
  list->setCurrentIndex(selected);
  return list;
}

QSpinBox* Spin(const QString& name, int minimum, int maximum, int value, bool read_only,
               QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range comes before the value: a new QSpinBox ends at 99 and would cut 250 down to it.
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  spin->setWrapping(false);
  spin->setGroupSeparatorShown(false);
  if (read_only) {
    // Only typing is blocked; the arrows still change the value, which setReadOnly() on the spin
    // box itself would prevent.
    if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
  }
  return spin;
}

}  // namespace tembrix::app
