// SPDX-License-Identifier: GPL-3.0-or-later
// The palette color lists: swatch, frame and number pixels of rendered items, and the
// closed face drawn by the same routine.
#include "app/palette_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include "tests/app/window_test_support.h"

namespace tembrix {
namespace {

using app::PaletteItemDelegate;
using app::SwatchFrameColor;
using testing::WindowUnderTest;

// The cases pin the threshold from both sides: a single component of 193, red or blue, already
// gives a black frame whether selected or not, while 192 in all three still counts as dark. Only
// dark colors make the frame depend on the selection.
TEST(SwatchFrameColor, BlackForLightColorsWhiteOnSelectedDarkOnesOtherwiseNone) {
  struct Case {
    QColor color;
    bool selected;
    // For an unselected dark color the expected frame is the swatch color itself, so "no frame"
    // means one that cannot be told apart from the swatch.
    QColor frame;
  };
  const Case cases[] = {
      {QColor(255, 255, 255), false, Qt::black},
      {QColor(255, 255, 255), true, Qt::black},
      {QColor(0, 0, 0), false, QColor(0, 0, 0)},
      {QColor(0, 0, 0), true, Qt::white},
      {QColor(193, 0, 0), false, Qt::black},
      {QColor(0, 0, 193), true, Qt::black},
      {QColor(192, 192, 192), false, QColor(192, 192, 192)},
      {QColor(192, 192, 192), true, Qt::white},
      {QColor(0, 125, 125), true, Qt::white},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwatchFrameColor(c.color, c.selected), c.frame)
        << c.color.name().toStdString() << (c.selected ? " selected" : "");
  }
}

// One item of a list rendered by the delegate, 65 by 16 pixels.
QImage RenderItem(QComboBox* list, int index, bool selected) {
  QImage image(65, 16, QImage::Format_RGB32);
  // Magenta marks pixels the delegate leaves unpainted, which then fail the comparisons with the
  // palette's fill colors.
  image.fill(Qt::magenta);
  QStyleOptionViewItem option;
  // This must come before the lines below: initFrom sets the rectangle, font and state from the
  // view, and would overwrite the item's own values if it ran later.
  option.initFrom(list->view());
  option.rect = QRect(0, 0, 65, 16);
  option.font = list->font();
  // The flag is added with |= so that the enabled and active states taken from the view survive.
  if (selected) option.state |= QStyle::State_Selected;
  QPainter painter(&image);
  list->itemDelegate()->paint(&painter, option, list->model()->index(index, 0));
  return image;
}

// What the number must look like: the text alone, 5 pixels right of the swatch, centred.
QImage RenderNumber(const QString& number, const QFont& font, const QColor& fill,
                    const QColor& text) {
  QImage image(65, 16, QImage::Format_RGB32);
  image.fill(fill);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(text);
  const QFontMetrics metrics(font);
  // drawText takes the baseline, not the top, so the ascent is added to the centred top edge. With
  // a height of 12 and an ascent of 10, the baseline is at 2 + 10 = 12. The swatch ends at column
  // 14, so column 15 plus 5 gives x = 20.
  painter.drawText(20, (16 - metrics.height()) / 2 + metrics.ascent(), number);
  return image;
}

TEST(PaletteList, ItemsShowSwatchFrameAndNumber) {
  WindowUnderTest w;
  auto* list = w.Find<QComboBox>("cb2BkgColor");
  const QPalette& palette = list->view()->palette();
  struct Case {
    // Zero-based row in the list; the painted number is one higher, so row 9 shows 10.
    int index;
    bool selected;
    QColor swatch;
    QColor frame;
  };
  const QColor highlight = palette.color(QPalette::Highlight);
  const QColor base = palette.color(QPalette::Base);
  const Case cases[] = {
      {2, false, QColor(0, 0, 0), QColor(0, 0, 0)},  // entry 3: no visible frame
      {2, true, QColor(0, 0, 0), Qt::white},
      {3, false, QColor(255, 255, 255), Qt::black},  // entry 4
      {3, true, QColor(255, 255, 255), Qt::black},
      {9, false, QColor(225, 225, 225), Qt::black},  // entry 10
      {9, true, QColor(225, 225, 225), Qt::black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.index + 1) + (c.selected ? " selected" : ""));
    const QImage item = RenderItem(list, c.index, c.selected);
    const QColor fill = c.selected ? highlight : base;
    // The fill around the swatch.
    for (QPoint p : {QPoint(0, 0), QPoint(0, 15), QPoint(15, 0), QPoint(15, 15), QPoint(17, 8)}) {
      // The corner points lie just outside the swatch's columns and rows 1 to 14; (17, 8) lies in
      // the gap before the number.
      EXPECT_EQ(item.pixelColor(p), fill) << p.x() << "," << p.y();
    }
    // The 14 x 14 swatch from (1, 1): its frame along the inside edge, the color within.
    for (int i = 1; i <= 14; ++i) {
      EXPECT_EQ(item.pixelColor(i, 1), c.frame) << i;
      EXPECT_EQ(item.pixelColor(i, 14), c.frame) << i;
      EXPECT_EQ(item.pixelColor(1, i), c.frame) << i;
      EXPECT_EQ(item.pixelColor(14, i), c.frame) << i;
    }
    // ASSERT ends the whole test at the first wrong pixel instead of reporting up to 144 of them.
    for (int y = 2; y <= 13; ++y) {
      for (int x = 2; x <= 13; ++x) ASSERT_EQ(item.pixelColor(x, y), c.swatch) << x << "," << y;
    }
    // The number, not the stored text ("10", where the list holds "10"; "3", not "3 ").
    const QImage number =
        RenderNumber(QString::number(c.index + 1), list->font(), fill,
                     palette.color(c.selected ? QPalette::HighlightedText : QPalette::Text));
    // Columns 16 to 64 hold everything right of the swatch, so stray pixels there fail as surely
    // as a wrong digit. Both images use the same font, fill and format, which an exact comparison
    // needs.
    EXPECT_EQ(item.copy(16, 0, 49, 16), number.copy(16, 0, 49, 16));
  }
}

TEST(PaletteList, ListsAre65PixelsWideWith16ItemsOf16Pixels) {
  WindowUnderTest w;
  for (const char* name : {"cb2BkgColor", "cb2FontColor", "cb2IBColor", "cb2OBColor"}) {
    auto* list = w.Find<QComboBox>(name);
    EXPECT_EQ(list->width(), 65) << name;
    EXPECT_EQ(list->count(), 16) << name;
    EXPECT_FALSE(list->isEditable()) << name;
    // The cast gives null for a delegate of another type, so this checks which delegate is
    // installed.
    EXPECT_NE(dynamic_cast<PaletteItemDelegate*>(list->itemDelegate()), nullptr) << name;
    EXPECT_EQ(list->view()->sizeHintForRow(0), 16) << name;
  }
}

// Where in the picture a framed 14 x 14 swatch of that color stands, if anywhere.
bool HasSwatch(const QImage& image, const QColor& color, const QColor& frame) {
  // The bounds keep the 14 x 14 window inside the picture: a height of 20 tries tops 0 to 6, and a
  // picture under 14 pixels in either direction yields false.
  for (int top = 0; top + 14 <= image.height(); ++top) {
    for (int left = 0; left + 14 <= image.width(); ++left) {
      bool match = true;
      for (int y = 0; y < 14 && match; ++y) {
        // Testing match in both loop conditions abandons a position at its first wrong pixel.
        for (int x = 0; x < 14 && match; ++x) {
          const bool edge = x == 0 || y == 0 || x == 13 || y == 13;
          match = image.pixelColor(left + x, top + y) == (edge ? frame : color);
        }
      }
      if (match) return true;
    }
  }
  return false;
}

// The swatch may stand anywhere on the face, since its position depends on how the combo box is
// drawn; only its size, color and black frame are fixed.
TEST(PaletteList, TheClosedFaceShowsTheSelectedEntrysSwatch) {
  WindowUnderTest w;
  auto* list = w.Find<QComboBox>("cb2FontColor");
  for (int index : {3, 9, 0}) {
    list->setCurrentIndex(index);
    // RGB32 makes each pixel opaque, so it can equal the opaque colors in HasSwatch, where
    // QColor's comparison includes alpha.
    const QImage face = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PaletteColor rgb = kPaletteColors[static_cast<size_t>(index)];
    const QColor color(rgb.red, rgb.green, rgb.blue);
    EXPECT_TRUE(HasSwatch(face, color, Qt::black)) << "entry " << index + 1;
  }
}

}  // namespace
}  // namespace tembrix
