// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window's pages share: the window's fixed size, the makers of their labels,
// lists and spin boxes, and the text conversions between the core and the controls.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace tembrix::app {

inline constexpr int kClientWidth = 361;
inline constexpr int kClientHeight = 424;
inline constexpr int kStatusBarHeight = 23;
inline constexpr int kPollMilliseconds = 40;  // 25 status updates a second

inline QString Utf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string Utf8(const QString& text) { return text.toStdString(); }

// The lines of a multi-line text box: an empty last line after a final break is none.
std::vector<std::string> BoxLines(const QPlainTextEdit* box);
void SetBoxLines(QPlainTextEdit* box, const std::vector<std::string>& lines);

// A label sized to its text.
QLabel* Label(const QString& text, QWidget* parent, int x, int y);

// The name a screen reader says for `control`, from the caption that stands beside it
// (a closing colon left out). Qt names a control by its own text only: a field, a list
// or a button showing a picture has none unless it is given one.
void SetAccessibleName(QWidget* control, const QString& caption);

QComboBox* DropDown(const QString& name, const QStringList& items, int selected, QWidget* parent,
                    bool editable = false);

// A spin box changing by 1 without wrapping or separators; a read-only one changes only
// by its arrows.
QSpinBox* Spin(const QString& name, int minimum, int maximum, int value, bool read_only,
               QWidget* parent);

}  // namespace tembrix::app
