// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether there is a display to open the window on: display_posix.cpp (X11 and
// Wayland) and display_windows.cpp (the desktop is always there).

#include <optional>
#include <string>

namespace tembrix::app {

// Why there is no display, or nothing when there is one (or when the user named Qt's
// platform, which then tells for itself).
std::optional<std::string> MissingDisplay(bool platform_given);

}  // namespace tembrix::app
