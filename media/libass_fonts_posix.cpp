// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/libass_fonts.h"

namespace tembrix::media {

LibassFonts ShippedLibassFonts() { return {}; }

}  // namespace tembrix::media
