// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts libass draws with: libass_fonts_posix.cpp (fontconfig's: nothing to set; it
// also makes the Windows Chinese faces WenQuanYi Zen Hei) and libass_fonts_windows.cpp
// (libass has no font provider there: the fonts shipped in share/tembrix/fonts beside the
// program's folder, WenQuanYi Zen Hei standing in for every face).

#include <string>

namespace tembrix::media {

struct LibassFonts {
  std::string folder;  // fonts to load, "" for none (libass reads it with narrow calls)
  std::string family;  // the face drawn for one that is not found, "" for libass's own
};

LibassFonts ShippedLibassFonts();

}  // namespace tembrix::media
