// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's arguments as UTF-8 and a console that shows UTF-8:
// program_arguments_posix.cpp (as they come) and program_arguments_windows.cpp (from the
// UTF-16 command line; the console's output code page set to UTF-8).

namespace tembrix::cli {

// Returns the arguments to use in place of `argv` (`argc` stays). Call once, first.
char** ProgramArguments(int argc, char** argv);

}  // namespace tembrix::cli
