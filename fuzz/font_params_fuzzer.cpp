// SPDX-License-Identifier: GPL-3.0-or-later
// The font parameters string on any text: decoding either applies it or stops with the
// color's message; a decoded font encodes to a string that decodes to the same font;
// color texts and face names keep their rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/ascii_text.h"
#include "core/base/errors.h"
#include "core/base/text_codec.h"
#include "core/presets/font_params.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  SubtitleFont font;
  try {
    DecodeFontParams(text, font);
    const std::string encoded = EncodeFontParams(font);
    SubtitleFont again;
    DecodeFontParams(encoded, again);
    // The one loss the format has: a name cut to 31 characters just after a blank keeps
    // the blank, and reading trims it.
    SubtitleFont expected = font;
    expected.face_name = TrimBlanks(font.face_name);
    FUZZ_CHECK(again == expected);
    if (expected.face_name == font.face_name) FUZZ_CHECK(EncodeFontParams(again) == encoded);
  } catch (const ConversionError& error) {
    fuzz::CheckMessage(error.what(), 400);
  }

  try {
    const uint32_t color = StringToColor(text);
    FUZZ_CHECK(StringToColor(ColorToString(color)) == color);
  } catch (const ConversionError& error) {
    fuzz::CheckMessage(error.what(), 400);
  }

  const std::string face = TruncateFaceName(text);
  FUZZ_CHECK(text.starts_with(face));
  if (IsValidUtf8(text)) FUZZ_CHECK(IsValidUtf8(face));
  return 0;
}
