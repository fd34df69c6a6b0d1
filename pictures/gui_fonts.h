// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt Gui without a window: the application object fonts need, and the subtitle font as
// a QFont that draws solid glyphs.

#include <QFont>

#include "core/scenarist/subtitle_font.h"

namespace tembrix {

// Makes sure a QGuiApplication exists before fonts are used. When the program has none
// (the command line), one is created on the "offscreen" platform and kept until the
// program ends. A program that made a plain QCoreApplication cannot draw: that raises
// std::logic_error. Also installs the Linux faces that stand in for the Windows Chinese
// faces ("黑体", "宋体", "SimHei", "SimSun").
void EnsureGuiApplication();

// Font sizes are given in points at 96 dots per inch: 24 points are 32 pixels.
int PointsToPixels(int points);

// The font with the face name, size and style given, drawing without antialiasing so
// that every glyph pixel has exactly the pen's color. Characters the face lacks are
// drawn from another installed font.
QFont SubtitleQFont(const std::string& face_name, int size_points, const FontStyle& style);

}  // namespace tembrix
