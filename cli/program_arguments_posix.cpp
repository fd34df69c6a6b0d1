// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/program_arguments.h"

namespace tembrix::cli {

char** ProgramArguments(int, char** argv) { return argv; }

}  // namespace tembrix::cli
