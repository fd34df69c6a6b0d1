// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette color lists of the Scenarist page: 16 entries, each drawn as a framed
// color swatch followed by its number, in the open list and in the closed face alike.

#include <QColor>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <array>

#include "core/scenarist/palette_colors.h"

namespace tembrix::app {

inline constexpr int kPaletteItemHeight = 16;
inline constexpr int kPaletteListWidth = 65;

// The swatch frame: black when any part is above 192 (a light color), otherwise white
// on a selected item and the swatch's own color (no visible frame) on any other.
QColor SwatchFrameColor(const QColor& color, bool selected);

// Draws entry `index` into `rect`: the fill, a swatch as high as the item shrunk by one
// pixel on every side with its frame, and the number 5 pixels right of the swatch,
// vertically centred. `fill` is the highlight color of a selected item and the list's
// background otherwise.
void PaintPaletteItem(QPainter& painter, const QRect& rect, int index, bool selected,
                      const QFont& font, const QColor& fill, const QColor& text_color);

// The one drawing routine for the open list's items.
class PaletteItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A drop-down list of the 16 entries, "1 " to "9 " and "10" to "16", whose closed face
// is drawn by the same routine as its items.
class PaletteList : public QComboBox {
 public:
  PaletteList(const QString& object_name, int initial_index, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tembrix::app
