// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/shipped_fonts.h"

namespace tembrix {

void LoadShippedFonts() {}

}  // namespace tembrix
