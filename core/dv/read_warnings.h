// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader worked around in a damaged file, as the user is told it.

#include <string>
#include <vector>

#include "core/dv/frame_source.h"

namespace tembrix {

// One message each: the list is then not what a sound file would give, so the front ends
// tell it even when they are asked to be quiet.
std::vector<std::string> ReadProblemWarnings(const ReadProblems& problems);

}  // namespace tembrix
