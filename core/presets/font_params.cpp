// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/font_params.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/base/ascii_text.h"
#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/base/text_support.h"

namespace tembrix {
namespace {

// Converts a subtitle font to one comma-separated text value and back. EncodeFontParams joins the
// six attributes in a fixed order, and DecodeFontParams splits the text and applies each field to
// a font the caller already holds, so a field's position alone decides which attribute it sets.
// Colors go through one table in both directions: ColorToString searches it by value and
// StringToColor by name, and both fall back to a number. Face names are cut to the same length on
// the way out and on the way in.
struct NamedColor {
  const char* name;
  uint32_t value;
};

// Red sits in the lowest byte and blue in the third: Rgb(166, 202, 240) is 0x00F0CAA6.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
// The top bit keeps these values apart from those of Rgb, whose top byte is zero for components up
// to 255: System(5) is 0x80000005.
constexpr uint32_t System(uint32_t n) { return 0x80000000u + n; }

// Both look-ups scan from the top and stop at the first match, so if two entries shared a value,
// ColorToString would give the name of the earlier one.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", Rgb(0, 0, 0)},
    {"clMaroon", Rgb(128, 0, 0)},
    {"clGreen", Rgb(0, 128, 0)},
    {"clOlive", Rgb(128, 128, 0)},
    {"clNavy", Rgb(0, 0, 128)},
    {"clPurple", Rgb(128, 0, 128)},
    {"clTeal", Rgb(0, 128, 128)},
    {"clGray", Rgb(128, 128, 128)},
    {"clSilver", Rgb(192, 192, 192)},
    {"clRed", Rgb(255, 0, 0)},
    {"clLime", Rgb(0, 255, 0)},
    {"clYellow", Rgb(255, 255, 0)},
    {"clBlue", Rgb(0, 0, 255)},
    {"clFuchsia", Rgb(255, 0, 255)},
    {"clAqua", Rgb(0, 255, 255)},
    {"clWhite", Rgb(255, 255, 255)},
    {"clMoneyGreen", Rgb(192, 220, 192)},
    {"clSkyBlue", Rgb(166, 202, 240)},
    {"clCream", Rgb(255, 251, 240)},
    {"clMedGray", Rgb(160, 160, 164)},
    // The system's display colors. They are kept as values; whoever draws with a
    // font resolves them (Tembrix has no such colors of its own).
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clNone", kClNone},
    {"clDefault", kClDefault},
};

std::string StyleLetters(const FontStyle& style) {
  std::string letters;
  if (style.bold) letters += 'B';
  if (style.italic) letters += 'I';
  if (style.underline) letters += 'U';
  if (style.strike_out) letters += 'S';
  return letters;
}

// A letter counts wherever it stands, so "ub" and "BU" give the same style. Other characters are
// ignored.
FontStyle StyleFromLetters(std::string_view field) {
  const std::string upper = AsciiUpper(field);
  FontStyle style;
  style.bold = upper.find('B') != std::string::npos;
  style.italic = upper.find('I') != std::string::npos;
  style.underline = upper.find('U') != std::string::npos;
  style.strike_out = upper.find('S') != std::string::npos;
  return style;
}

// Text that is no integer and a number outside low..high (both ends allowed) give the same
// nullopt, so DecodeFontParams needs only one test to keep the old attribute.
std::optional<int> IntegerIn(std::string_view field, int low, int high) {
  const std::optional<int32_t> value = TryStrToIntOrHex(field);
  if (!value || *value < low || *value > high) return std::nullopt;
  return *value;
}

}  // namespace

std::string ColorToString(uint32_t color) {
  for (const NamedColor& named : kNamedColors) {
    if (named.value == color) return named.name;
  }
  // The text takes ten bytes at most: "$", eight digits and the closing zero. The zero padding
  // keeps the width fixed, as in "$00123456".
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", color);
  return text;
}

uint32_t StringToColor(std::string_view text) {
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoringAsciiCase(text, named.name)) return named.value;
  }
  if (const std::optional<int32_t> value = TryStrToIntOrHex(text)) {
    // The cast keeps the 32 bits as they are, so -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(*value);
  }
  throw ConversionError(text);
}

std::string TruncateFaceName(std::string_view name) {
  size_t chars = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only a byte that begins a character is counted, and the cut falls just before the first
    // character over the limit, so no UTF-8 sequence is split. With 32 two-byte letters the count
    // passes 31 at byte 62, and the first 62 bytes are kept.
    if (!IsUtf8ContinuationByte(name[i]) && ++chars > kMaxFaceNameChars)
      return std::string(name.substr(0, i));
  }
  return std::string(name);
}

bool IsValidFaceName(std::string_view name) {
  return name.find(',') == std::string_view::npos && !HoldsControlCharacter(name);
}

// An empty file_name selects the message without a file. name_ keeps the name as it was given,
// while the message holds the form ShownWord makes of it.
FaceNameRefused::FaceNameRefused(std::string_view name, std::string_view file_name)
    : Error(file_name.empty() ? Message(MessageId::kFaceNameRefused, {ShownWord(name)})
                              : Message(MessageId::kFaceNameRefusedIn,
                                        {ShownWord(name), "FontParams", ShownFileName(file_name)})),
      name_(name) {}

std::string EncodeFontParams(const SubtitleFont& font) {
  // A regular font writes nothing between its two commas, but the commas stay, so that pitch,
  // color and character set keep their positions.
  return TruncateFaceName(font.face_name) + "," + std::to_string(font.size_points) + "," +
         StyleLetters(font.style) + "," + std::to_string(font.pitch) + "," +
         ColorToString(font.color) + "," + std::to_string(font.charset);
}

void DecodeFontParams(std::string_view text, SubtitleFont& font) {
  size_t position = 0;
  // The loop ends once position reaches the end of the text, so a trailing separator opens no
  // further field: "Arial,12," leaves the style alone, while "Arial,12,," holds an empty third
  // field and resets it.
  for (int field_index = 0; position < text.size(); ++field_index) {
    // Without another separator the search gives npos, and min turns that into the end of the
    // text.
    const size_t end = std::min(text.find_first_of(",;", position), text.size());
    const std::string_view field = TrimBlanks(text.substr(position, end - position));
    position = end + 1;
    switch (field_index) {
      case 0:
        if (!field.empty()) font.face_name = TruncateFaceName(field);
        break;
      case 1:
        if (const auto size = TryStrToIntOrHex(field)) font.size_points = *size;
        break;
      case 2:
        font.style = StyleFromLetters(field);
        break;
      case 3:
        if (const auto pitch = IntegerIn(field, 0, 2)) font.pitch = *pitch;
        break;
      case 4:
        // An exception here leaves the fields already applied in the font, so a caller that needs
        // all or nothing must decode into a copy.
        font.color = StringToColor(field);
        break;
      case 5:
        if (const auto charset = IntegerIn(field, 0, 255)) font.charset = *charset;
        break;
      default:
        return;  // fields after the sixth are ignored
    }
  }
}

}  // namespace tembrix
