// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/font_params.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "core/base/errors.h"

namespace tembrix {

// Checks the one-line text form of a subtitle font in both directions, and the color names used
// inside it. Decoding changes a font that already has values, so those tests start from StartFont
// and compare the whole font afterwards, which also shows the fields that must stay untouched.
// Encoding is compared as text and then read back. PrintTo is declared in the namespace of
// SubtitleFont, outside the unnamed one, so that GoogleTest finds it by argument lookup and prints
// readable fonts when a comparison fails.
void PrintTo(const SubtitleFont& font, std::ostream* os) {
  *os << "{" << font.face_name << ", " << font.size_points << ", B" << font.style.bold << "I"
      << font.style.italic << "U" << font.style.underline << "S" << font.style.strike_out
      << ", pitch " << font.pitch << ", color 0x" << std::hex << font.color << std::dec
      << ", charset " << font.charset << "}";
}

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr uint32_t kWhite = 0x00FFFFFF;

SubtitleFont Font(std::string name, int size, FontStyle style, int pitch, uint32_t color,
                  int charset) {
  return SubtitleFont{std::move(name), size, style, pitch, color, charset};
}

constexpr FontStyle kRegular{};
constexpr FontStyle kBold{.bold = true};
constexpr FontStyle kBoldItalic{.bold = true, .italic = true};
constexpr FontStyle kBoldUnderline{.bold = true, .underline = true};
constexpr FontStyle kUnderline{.underline = true};
constexpr FontStyle kAllStyles{true, true, true, true};

// The font every decoding case starts from: underlined, so that a string which leaves
// the style alone can be told from one that makes the font regular.
SubtitleFont StartFont() { return Font("黑体", 24, kUnderline, 1, kClWindowText, 204); }

// The expected value is the complete font after the call, including what it kept from StartFont.
struct DecodeCase {
  const char* text;
  SubtitleFont expected;
};

TEST(DecodeFontParams, AppliesOnlyTheFieldsTheStringHas) {
  // Commas and semicolons both separate fields, and spaces around a field are dropped. An empty or
  // unusable name, size, pitch or charset keeps the old value: "big" leaves 24, pitch 7 leaves 1
  // and charset 300 leaves 204. An empty style makes the font regular if more fields follow, but
  // changes nothing as the last field, as in "Verdana,24,". Unknown style letters are skipped, so
  // "UBXZ" is bold and underlined. Face names are cut to 31 characters, not bytes, after trimming,
  // so a space at the cut stays.
  const DecodeCase cases[] = {
      {"", StartFont()},
      {"Arial", Font("Arial", 24, kUnderline, 1, kClWindowText, 204)},
      {"Arial;12;bi", Font("Arial", 12, kBoldItalic, 1, kClWindowText, 204)},
      {"Verdana,24,", Font("Verdana", 24, kUnderline, 1, kClWindowText, 204)},
      {"Verdana,24,,0,clWhite,204", Font("Verdana", 24, kRegular, 0, kWhite, 204)},
      {" Times New Roman , 10 ; sU ,2, clRed ,0 ",
       Font("Times New Roman", 10, {.underline = true, .strike_out = true}, 2, 0x0000FF, 0)},
      {",,B", Font("黑体", 24, kBold, 1, kClWindowText, 204)},
      {"x,big,UBXZ", Font("x", 24, kBoldUnderline, 1, kClWindowText, 204)},
      {"x,$10,,7,clnone,300", Font("x", 16, kRegular, 1, kClNone, 204)},
      {",,,,$00FF8000,0x20", Font("黑体", 24, kRegular, 1, 0x00FF8000, 32)},
      {",,,,0x80000008", Font("黑体", 24, kRegular, 1, kClWindowText, 204)},
      {",,,,CLDEFAULT,-1", Font("黑体", 24, kRegular, 1, kClDefault, 204)},
      {",,,,16711680", Font("黑体", 24, kRegular, 1, 0x00FF0000, 204)},
      {"a,1,SIBU,0,clBlack,0,extra,fields", Font("a", 1, kAllStyles, 0, 0, 0)},
      {"宋体,12,,2,clInfoBk,134", Font("宋体", 12, kRegular, 2, 0x80000018, 134)},
      {"An extremely long face name of forty chars",
       Font("An extremely long face name of ", 24, kUnderline, 1, kClWindowText, 204)},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五",
       Font("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", 24, kUnderline, 1,
            kClWindowText, 204)},
  };
  for (const DecodeCase& c : cases) {
    // Each case gets a new font, so nothing carries over from the one before.
    SubtitleFont font = StartFont();
    DecodeFontParams(c.text, font);
    EXPECT_EQ(font, c.expected) << "\"" << c.text << "\"";
  }
}

TEST(DecodeFontParams, BadColorFailsAfterTheFieldsBeforeIt) {
  // Fields are applied from left to right without rollback. In "Arial,10,B,2,notacolor,0" the
  // name, size, style and pitch are in place when the color fails, while the charset stays 204 and
  // does not become 0. An empty color field counts as bad once it is present, and $100000000 needs
  // 33 bits.
  const DecodeCase cases[] = {
      {"Arial,10,B,2,notacolor,0", Font("Arial", 10, kBold, 2, kClWindowText, 204)},
      {"Arial,10,,0,,0", Font("Arial", 10, kRegular, 0, kClWindowText, 204)},
      {"Arial,10,,0,$,0", Font("Arial", 10, kRegular, 0, kClWindowText, 204)},
      {",,,,$100000000", Font("黑体", 24, kRegular, 1, kClWindowText, 204)},
  };
  // Runs parallel to cases by index, so a case added there needs its color text at the same
  // position here.
  const char* const color_texts[] = {"notacolor", "", "$", "$100000000"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SubtitleFont font = StartFont();
    // The lambda takes font by reference, so the partly changed font can be checked after the
    // exception.
    EXPECT_THAT([&] { DecodeFontParams(cases[i].text, font); },
                ThrowsMessage<ConversionError>(
                    StrEq("'" + std::string(color_texts[i]) + "' is not a valid integer value")));
    EXPECT_EQ(font, cases[i].expected) << cases[i].text;
  }
}

struct EncodeCase {
  SubtitleFont font;
  const char* text;
};

TEST(EncodeFontParams, WritesSixFields) {
  // The style letters come in the order B, I, U, S, and a regular font leaves that field empty. A
  // color without a name is written as $ and eight hex digits, even a system color such as
  // 0x80000019. The face name is cut to 31 characters here as well.
  const EncodeCase cases[] = {
      {SubtitleFont{}, "黑体,24,,0,clWindowText,204"},
      {Font("Verdana", 24, kRegular, 0, kWhite, 204), "Verdana,24,,0,clWhite,204"},
      {Font("Arial", 9, kBoldUnderline, 2, 0x00123456, 0), "Arial,9,BU,2,$00123456,0"},
      {Font("Arial", 9, kAllStyles, 1, kClNone, 255), "Arial,9,BIUS,1,clNone,255"},
      {Font("Arial", 9, kRegular, 1, kClDefault, 1), "Arial,9,,1,clDefault,1"},
      {Font("Arial", 9, kRegular, 1, 0x80000019, 1), "Arial,9,,1,$80000019,1"},
      {Font("An extremely long face name of forty chars", 9, kRegular, 1, 0, 1),
       "An extremely long face name of ,9,,1,clBlack,1"},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(EncodeFontParams(c.font), c.text);
}

TEST(EncodeFontParams, ReadsBackToTheSameFont) {
  // The last font has a negative size and a color with all bits set, both of which must survive
  // the trip as they are.
  const SubtitleFont fonts[] = {
      SubtitleFont{},
      Font("Verdana", 24, kRegular, 0, kWhite, 204),
      Font("宋体", 72, kAllStyles, 2, 0x00ABCDEF, 134),
      Font("Courier New", -13, kBoldItalic, 1, 0xFFFFFFFF, 0),
  };
  for (const SubtitleFont& font : fonts) {
    // Starts with a face, size, style, color and charset that none of the fonts has, so a field
    // lost on the way would show up as a difference.
    SubtitleFont decoded = Font("other", 5, kUnderline, 1, 0, 1);
    DecodeFontParams(EncodeFontParams(font), decoded);
    EXPECT_EQ(decoded, font) << EncodeFontParams(font);
  }
}

TEST(ColorToString, EveryNamedColorReadsAndWritesByName) {
  // Red is in the lowest byte and blue in the third: clRed is 0x0000FF and clBlue is 0xFF0000.
  // Values with the top bit set name system colors, and their numbering has gaps, for example at
  // 0x80000019.
  const std::pair<const char*, uint32_t> named[] = {
      {"clBlack", 0x000000},
      {"clMaroon", 0x000080},
      {"clGreen", 0x008000},
      {"clOlive", 0x008080},
      {"clNavy", 0x800000},
      {"clPurple", 0x800080},
      {"clTeal", 0x808000},
      {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},
      {"clRed", 0x0000FF},
      {"clLime", 0x00FF00},
      {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},
      {"clFuchsia", 0xFF00FF},
      {"clAqua", 0xFFFF00},
      {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0},
      {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},
      {"clMedGray", 0xA4A0A0},
      {"clScrollBar", 0x80000000},
      {"clBackground", 0x80000001},
      {"clActiveCaption", 0x80000002},
      {"clInactiveCaption", 0x80000003},
      {"clMenu", 0x80000004},
      {"clWindow", 0x80000005},
      {"clWindowFrame", 0x80000006},
      {"clMenuText", 0x80000007},
      {"clWindowText", 0x80000008},
      {"clCaptionText", 0x80000009},
      {"clActiveBorder", 0x8000000A},
      {"clInactiveBorder", 0x8000000B},
      {"clAppWorkSpace", 0x8000000C},
      {"clHighlight", 0x8000000D},
      {"clHighlightText", 0x8000000E},
      {"clBtnFace", 0x8000000F},
      {"clBtnShadow", 0x80000010},
      {"clGrayText", 0x80000011},
      {"clBtnText", 0x80000012},
      {"clInactiveCaptionText", 0x80000013},
      {"clBtnHighlight", 0x80000014},
      {"cl3DDkShadow", 0x80000015},
      {"cl3DLight", 0x80000016},
      {"clInfoText", 0x80000017},
      {"clInfoBk", 0x80000018},
      {"clGradientActiveCaption", 0x8000001B},
      {"clGradientInactiveCaption", 0x8000001C},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
  };
  for (const auto& [name, value] : named) {
    // Each value must have one name, because writing has to give back exactly the spelling listed
    // here.
    EXPECT_EQ(ColorToString(value), name);
    EXPECT_EQ(StringToColor(name), value) << name;
  }
  EXPECT_EQ(ColorToString(0x00000001), "$00000001");
  EXPECT_EQ(StringToColor("$00000001"), 1u);
  // A negative number is accepted and keeps its 32-bit pattern, so -1 sets all bits.
  EXPECT_EQ(StringToColor("-1"), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tembrix
