// SPDX-License-Identifier: GPL-3.0-or-later
// The text codec and the quoting of words in messages on any bytes: GB18030 decodes to
// valid UTF-8, valid UTF-8 survives the trip through GB18030, and a quoted word is short
// and holds no control character.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/text_codec.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = LocalToUtf8(bytes);
  FUZZ_CHECK(IsValidUtf8(utf8));
  FUZZ_CHECK(LocalToUtf8(Utf8ToLocal(utf8)) == utf8);

  const std::string local = Utf8ToLocal(bytes);
  if (IsValidUtf8(bytes)) FUZZ_CHECK(LocalToUtf8(local) == bytes);

  const std::string shown = ShownWord(bytes);
  fuzz::CheckMessage(shown, 4 * kShownWordBytes + 3);
  if (IsValidUtf8(bytes)) FUZZ_CHECK(IsValidUtf8(shown));
  return 0;
}
