// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font parameters string: the subtitle font as one text value of a preset file,
// "name,size,style,pitch,color,charset" (for example "Verdana,24,,0,clWhite,204").

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/scenarist/subtitle_font.h"

namespace tembrix {

// The most characters of a face name a font holds.
inline constexpr size_t kMaxFaceNameChars = 31;

// The string of the font: face name, size in points, style letters ("B", "I", "U", "S"
// in this order, nothing for regular), pitch, color (ColorToString) and character set.
std::string EncodeFontParams(const SubtitleFont& font);

// Applies the string to the font field by field: fields are separated by "," or ";" and
// trimmed of blanks; a string with fewer fields changes only the ones it has. An empty
// name and a size, pitch or character set that is not an integer in range leave that
// attribute as it was; an empty style makes the font regular. A color that is neither a
// color name nor an integer raises "'%s' is not a valid integer value" with the field's
// text; the fields before it are then applied and the character set is unchanged.
void DecodeFontParams(std::string_view text, SubtitleFont& font);

// A color's name ("clWhite", "clWindowText", "clNone", ...) or, for a color without
// one, "$" and eight upper-case hexadecimal digits.
std::string ColorToString(uint32_t color);
// A color name (letter case ignored) or an integer, decimal or with a leading "$" or
// "0x". Anything else raises "'%s' is not a valid integer value".
uint32_t StringToColor(std::string_view text);

// The face name cut to the characters a font holds (UTF-8 characters, not bytes).
std::string TruncateFaceName(std::string_view name);

// Whether a face name can name the subtitle font: it holds no comma, which would shift
// the fields of the ASS style line and of the font parameters string, and no control
// character (C0, DEL, C1), whose line ends would start lines of their own.
bool IsValidFaceName(std::string_view name);

// A face name that IsValidFaceName refuses: "the font name '%s' holds a comma or a
// control character, which no subtitle font can take" (the name as ShownWord shows it),
// with " of "FontParams" in %s" after the name when a preset file gave it.
class FaceNameRefused : public Error {
 public:
  FaceNameRefused(std::string_view name, std::string_view file_name);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace tembrix
