// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli: the command-line front end over the Tembrix core.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/program_setup.h"
#include "core/base/errors.h"
#include "core/base/temporary_file.h"

namespace {

// Picks the command named by the first argument and returns that command's exit status as the
// program's own. SetUpProgram comes first because the argv it returns is the one used from then
// on, and the scratch notice is installed before any command can run. Command names are compared
// exactly, and a name that matches nothing is an error.
void ReportScratchNotice(const std::string& message) {
  std::fprintf(stderr, "tembrix-cli: %s\n", tembrix::ShownFileName(message).c_str());
}

constexpr const char* kUsage =
    "Usage: tembrix-cli <command> [options]\n"
    "\n"
    "Commands:\n"
    "  extract INPUT [-o LIST] [--quiet]   scan a DV file and write its date-time list\n"
    "  subtitles LIST [options]            make subtitles from a date-time list\n"
    "  preset save|show FILE.ini [...]     save or show a preset file\n"
    "  stamp INPUT... [options]            lists, subtitles and Matroska files for many\n"
    "                                      DV files in one run\n"
    "  recordings LIST [--format F]        the recordings (chapters) of a date-time list\n"
    "  preview LIST [VIDEO] -o SHOT.png    a frame of the video with its subtitle drawn\n"
    "  report TAPE [-o FILE]               what a tape holds: recordings, pictures,\n"
    "                                      timecode and damage, as HTML or JSON\n"
    "\n"
    "  tembrix-cli <command> --help        options of one command\n"
    "  tembrix-cli --version               the program's version\n";

constexpr const char* kLicenseNotice =
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tembrix::cli;
  argv = SetUpProgram(argc, argv);
  tembrix::SetScratchNotice(ReportScratchNotice);
  // No argument and an empty one are treated alike; argv[1] is read only when argc says it is
  // there.
  const std::string_view command = argc >= 2 ? argv[1] : "";
  if (command.empty()) {
    std::fputs(kUsage, stderr);
    return kExitError;
  }
  // Help that was asked for goes to stdout with status 0, so it can be piped. The same text after
  // a mistake goes to stderr with kExitError.
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "--version") {
    std::printf("tembrix-cli %s\nCopyright (C) %s\n%s", TEMBRIX_VERSION, TEMBRIX_COPYRIGHT,
                kLicenseNotice);
    return kExitOk;
  }
  // Drops the program's name: for "tembrix-cli extract tape.avi" argc is 3, and the command gets 2
  // arguments, "extract" as argv[0] and "tape.avi" as argv[1], where ArgumentCursor begins.
  if (command == "extract") return RunExtractCommand(argc - 1, argv + 1);
  if (command == "subtitles") return RunSubtitlesCommand(argc - 1, argv + 1);
  if (command == "preset") return RunPresetCommand(argc - 1, argv + 1);
  if (command == "stamp") return RunStampCommand(argc - 1, argv + 1);
  if (command == "recordings") return RunRecordingsCommand(argc - 1, argv + 1);
  if (command == "preview") return RunPreviewCommand(argc - 1, argv + 1);
  if (command == "report") return RunReportCommand(argc - 1, argv + 1);
  ReportError("unknown command '" + std::string(command) + "'");
  std::fputs(kUsage, stderr);
  return kExitError;
}
