// tembrix-cli: the command-line front end over the Tembrix core.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

constexpr const char* kUsage =
    "Usage: tembrix-cli <command> [options]\n"
    "\n"
    "Commands:\n"
    "  extract INPUT [-o LIST] [--quiet]   scan a DV file and write its date-time list\n"
    "  subtitles LIST [options]            make subtitles from a date-time list\n"
    "  preset save|show FILE.ini [...]     save or show a preset file\n"
    "\n"
    "  tembrix-cli <command> --help        options of one command\n"
    "  tembrix-cli --version               the program's version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, stdout);
    return argc < 2 ? 1 : 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("tembrix-cli %s\n", TEMBRIX_VERSION);
    return 0;
  }
  if (std::strcmp(argv[1], "extract") == 0) return RunExtractCommand(argc - 1, argv + 1);
  std::fprintf(stderr, "tembrix-cli: unknown command '%s'\n%s", argv[1], kUsage);
  return 1;
}
