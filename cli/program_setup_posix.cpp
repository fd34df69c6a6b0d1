// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/program_setup.h"

namespace tembrix::cli {

char** SetUpProgram(int, char** argv) { return argv; }

}  // namespace tembrix::cli
