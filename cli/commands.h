#pragma once
// The commands of tembrix-cli. Each takes its own arguments with argv[0] being the
// command's name, prints its own output and errors, and returns the exit status.

int RunExtractCommand(int argc, char** argv);
