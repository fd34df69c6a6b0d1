// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display.h"

namespace tembrix::app {

// A Windows program always has the desktop of its session.
std::optional<std::string> MissingDisplay(bool) { return std::nullopt; }

}  // namespace tembrix::app
