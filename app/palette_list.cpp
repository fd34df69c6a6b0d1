// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/palette_list.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tembrix::app {

// Draws a palette entry as a framed swatch and a number through one routine, PaintPaletteItem,
// which has two callers. The delegate calls it for the rows of the open list, and
// PaletteList::paintEvent calls it for the closed face after drawing an empty combo box. Both
// choose highlight or normal colors beforehand, by selection in the list and by focus on the face.
// The frame color is picked here: a part of exactly 192 does not yet count as light.
QColor SwatchFrameColor(const QColor& color, bool selected) {
  if (color.red() > 192 || color.green() > 192 || color.blue() > 192) return Qt::black;
  if (selected) return Qt::white;
  return color;
}

void PaintPaletteItem(QPainter& painter, const QRect& rect, int index, bool selected,
                      const QFont& font, const QColor& fill, const QColor& text_color) {
  // A combo box without a current entry has index -1; nothing is drawn then.
  if (index < 0 || index >= static_cast<int>(kPaletteColors.size())) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(rect, fill);

  // A square as high as the item at its left end, shrunk by one pixel on every side.
  const int height = rect.height();
  // With the usual height of 16 the swatch is 14 by 14 pixels and the number starts 20 pixels from
  // the item's left edge (1 + 14 + 5).
  const QRect swatch(rect.left() + 1, rect.top() + 1, height - 2, height - 2);
  const PaletteColor& rgb = kPaletteColors[static_cast<size_t>(index)];
  const QColor color(rgb.red, rgb.green, rgb.blue);
  painter.fillRect(swatch, color);
  painter.setPen(QPen(SwatchFrameColor(color, selected), 0));
  painter.setBrush(Qt::NoBrush);
  // A 1-pixel outline along the inside edge: drawRect covers width + 1 pixels.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));

  // The number, not the item's stored text.
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int x = swatch.left() + swatch.width() + 5;  // the swatch's right edge + 5
  const int y = rect.top() + (height - metrics.height()) / 2;
  // QRect::right() is left + width - 1, hence the + 1 to reach the full width.
  const QRect text_rect(x, rect.top(), rect.right() + 1 - x, height);
  // Keeps the number inside its item; restore() lifts the clip again.
  painter.setClipRect(text_rect);
  painter.fillRect(text_rect, fill);
  painter.setPen(text_color);
  painter.drawText(x, y + metrics.ascent(), QString::number(index + 1));
  painter.restore();
}

void PaletteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QPalette& palette = option.palette;
  PaintPaletteItem(
      *painter, option.rect, index.row(), selected, option.font,
      selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base),
      selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
}

QSize PaletteItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(kPaletteListWidth, kPaletteItemHeight);
}

PaletteList::PaletteList(const QString& object_name, int initial_index, QWidget* parent)
    : QComboBox(parent) {
  setObjectName(object_name);
  // The row is the index into kPaletteColors and the number drawn is the row plus one, so the
  // entries must stay in this order.
  for (int number = 1; number <= 16; ++number) {
    addItem(number < 10 ? QString::number(number) + QLatin1Char(' ') : QString::number(number));
  }
  setItemDelegate(new PaletteItemDelegate(this));
  setFixedWidth(kPaletteListWidth);
  // Comes after the entries are added, since an index is accepted only if its row exists.
  setCurrentIndex(initial_index);
}

void PaletteList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The face shows the selected entry, drawn by the items' own routine.
  QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // Centres an item of the list's height in the edit field: in a field 20 pixels high it starts 2
  // pixels down.
  const int top = field.top() + (field.height() - kPaletteItemHeight) / 2;
  field = QRect(field.left(), top, field.width(), kPaletteItemHeight);
  const bool focused = hasFocus();
  PaintPaletteItem(
      painter, field, currentIndex(), focused, font(),
      focused ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base),
      focused ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
}

}  // namespace tembrix::app
