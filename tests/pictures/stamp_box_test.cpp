// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/stamp_box.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "core/base/errors.h"
#include "pictures/gui_fonts.h"

namespace tembrix {
namespace {

// The lines given here overwrite any template_lines in the stamp passed in, so a caller's stamp
// only contributes its names and symbols.
StampBox BoxOf(std::vector<std::string> lines, int32_t border_sum = 0, StampSettings stamp = {}) {
  stamp.template_lines = std::move(lines);
  return MeasureStampBox(SubtitleFont{}, border_sum, stamp);
}

// The expected sizes come from the same Qt font metrics at run time, not from fixed pixel counts,
// so they hold whichever font the machine substitutes. The face and size must match a default
// SubtitleFont.
int Advance(const std::string& text) {
  return QFontMetrics(SubtitleQFont("黑体", 24, {}))
      .horizontalAdvance(QString::fromStdString(text));
}

int TextHeight() { return QFontMetrics(SubtitleQFont("黑体", 24, {})).height(); }

TEST(MeasureStampBox, DefaultTemplateMeasuresItsWidestLineAndOneBandPerLine) {
  const StampBox box = BoxOf({"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD}"}, 2);
  // The date is the widest line: its text, a border of 2 on both sides and a fixed 4, so 8 more
  // than the text. Each of the two bands adds the same 8 to its height.
  EXPECT_EQ(box.width, Advance("0000.00.00") + 2 * 2 + 4);
  EXPECT_EQ(box.height, (TextHeight() + 2 * 2 + 4) * 2);
  EXPECT_EQ(box, BoxOf({"00:00:00", "0000.00.00"}, 2));
}

TEST(MeasureStampBox, ReplacesEachPlaceholderByTheWidestTextItCanStandFor) {
  StampSettings stamp;
  stamp.month_names = {"May", "September", "June"};
  stamp.weekday_names = {"一", "星期三", "星期四"};  // equally wide: the first is taken
  stamp.am_symbol = "上午";
  stamp.pm_symbol = "PM";
  const struct {
    std::vector<std::string> line;
    std::vector<std::string> measured_as;
  } cases[] = {
      {{"{H}{h}{hh}{M}{m}{mm}{S}{s}{ss}"}, {"000000000000000000"}},
      {{"{y}/{Y}"}, {"0000/0000"}},
      {{"{N}{NN}{D}{DD}{d}{dd}"}, {"000000000000"}},
      {{"[{n}]"}, {"[September]"}},
      {{"{DW} {dw}"}, {"星期三 星期三"}},
      {{"{AM}-{PM}"}, {"上午-上午"}},
      {{"{X} {Hh} { H}"}, {"{X} {Hh} { H}"}},
  };
  // The right-hand side has no placeholders to replace and uses default settings, so the boxes
  // agree only if the substitution gave that text. One-digit forms count as two digits: nine
  // placeholders make 18 zeros. Unknown names, other letter case and inner spaces stay literal.
  for (const auto& c : cases) {
    EXPECT_EQ(BoxOf(c.line, 0, stamp), BoxOf(c.measured_as)) << c.line[0];
  }
}

TEST(MeasureStampBox, SymbolsThatHoldPlaceholdersAreReplacedAgainLaterInTheOrder) {
  StampSettings stamp;
  stamp.am_symbol = "{Y}";  // wider than "p": taken, then measured as a year
  stamp.pm_symbol = "p";
  EXPECT_EQ(BoxOf({"{AM}"}, 0, stamp), BoxOf({"0000"}));
  stamp.month_names = {"{H}{H}{H}{H}{H}{H}"};  // months come after the hours: stays
  EXPECT_EQ(BoxOf({"{n}"}, 0, stamp).width, Advance("{H}{H}{H}{H}{H}{H}") + 4);
}

TEST(MeasureStampBox, SymbolsThatMultiplyTheTextStopAtTheLimit) {
  // 400 month names per symbol, each 400 characters wide: 160000 characters.
  StampSettings stamp;
  stamp.am_symbol = stamp.pm_symbol = std::string(400 * 3, ' ');
  // Each replacement is as long as what it overwrites, so the size stays 1200 bytes and the symbol
  // ends up as exactly 400 placeholders.
  for (size_t i = 0; i < stamp.am_symbol.size(); i += 3) stamp.am_symbol.replace(i, 3, "{n}");
  stamp.pm_symbol = stamp.am_symbol;
  stamp.month_names = {std::string(400, 'W')};
  try {
    BoxOf({"{AM}"}, 0, stamp);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    // The message quotes only the first 64 bytes of the symbol: 21 whole placeholders and one
    // opening brace.
    EXPECT_STREQ(error.what(),
                 ("The subtitle text grows past 65536 bytes: the AM symbol '" +
                  stamp.am_symbol.substr(0, 64) +
                  "...' holds a placeholder, which is replaced again with every template line")
                     .c_str());
  }
}

TEST(MeasureStampBox, EmptyListsMeasureTheEmptyText) {
  StampSettings stamp;
  stamp.month_names.clear();
  stamp.weekday_names.clear();
  EXPECT_EQ(BoxOf({"a{n}{DW}b"}, 0, stamp), BoxOf({"ab"}));
}

TEST(MeasureStampBox, TemplateWithoutLinesHasNoHeight) {
  const StampBox box = BoxOf({}, 3);
  // The width keeps its borders and fixed 4 without any text, here 10, while the height is a sum
  // over bands and so falls to 0.
  EXPECT_EQ(box.width, 2 * 3 + 4);
  EXPECT_EQ(box.height, 0);
}

TEST(MeasureStampBox, BordersWidenEverySideOfEveryBand) {
  const StampBox plain = BoxOf({"a", "b", "c"}, 0);
  const StampBox bordered = BoxOf({"a", "b", "c"}, 7);
  EXPECT_EQ(bordered.width - plain.width, 14);
  EXPECT_EQ(bordered.height - plain.height, 3 * 14);
  EXPECT_EQ(plain.height, 3 * (TextHeight() + 4));
}

TEST(MeasureStampBox, HonoursTheFontsSizeAndStyle) {
  StampSettings stamp;
  stamp.template_lines = {"{HH}:{MM}:{SS}"};
  SubtitleFont font;
  const StampBox regular = MeasureStampBox(font, 0, stamp);
  font.style.bold = true;
  // Not strictly greater, since a bold face may have the same advances as the regular one.
  EXPECT_GE(MeasureStampBox(font, 0, stamp).width, regular.width);
  font.style = {};
  font.size_points = 48;
  const StampBox large = MeasureStampBox(font, 0, stamp);
  // The size doubles from 24 but the fixed 4 does not: a text of 100 would go from 104 to 204.
  // Hence the bound of one and a half times.
  EXPECT_GT(large.width, regular.width * 3 / 2);
  EXPECT_GT(large.height, regular.height * 3 / 2);
}

}  // namespace
}  // namespace tembrix
