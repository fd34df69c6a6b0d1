// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/system_files.h"
#include "media/libass_fonts.h"

namespace tembrix::media {

// Gives libass the font folder beside the program and the face used throughout.
LibassFonts ShippedLibassFonts() {
  return {sys::ProgramFolder() + "/../share/tembrix/fonts", "WenQuanYi Zen Hei"};
}

}  // namespace tembrix::media
