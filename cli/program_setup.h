// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the system needs before a command runs: program_setup_posix.cpp (nothing: the
// arguments are used as they come) and program_setup_windows.cpp (the arguments as UTF-8
// from the UTF-16 command line, the console's output code page UTF-8, and Qt Gui's
// application object made on the main thread, see there).

namespace tembrix::cli {

// Returns the arguments to use in place of `argv` (`argc` stays). Call once, first.
char** SetUpProgram(int argc, char** argv);

}  // namespace tembrix::cli
