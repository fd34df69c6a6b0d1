// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts that go with the program: shipped_fonts_posix.cpp (none: the system's
// fontconfig finds the Debian package's WenQuanYi Zen Hei) and shipped_fonts_windows.cpp
// (the same font file, shipped in share/tembrix/fonts beside the program's folder, so
// that pictures come out the same pixel for pixel on both systems).

namespace tembrix {

// Adds the shipped fonts to Qt's font database. Once, after the application object.
void LoadShippedFonts();

}  // namespace tembrix
