// tembrix-cli subtitles LIST [options]: a date-time list becomes MicroDVD subtitles or
// a Sonic Scenarist script with its pictures.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/subtitle_options.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/subtitles/microdvd_format.h"
#include "core/subtitles/subtitle_run.h"
#include "pictures/scenarist_format.h"

namespace tembrix::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tembrix-cli subtitles LIST [options]\n"
    "\n"
    "Makes subtitles from a date-time list (.dvdt).\n"
    "\n"
    "  -o FILE                 the subtitle file (default: LIST with .sub, or .sst)\n"
    "  --format FORMAT         microdvd (default) or scenarist\n";

}  // namespace

int RunSubtitlesCommand(int argc, char** argv) {
  bool help = false;
  SubtitleOptions options;
  try {
    options = ParseSubtitleOptions(argc, argv, [&](ArgumentCursor& cursor) {
      if (cursor.Argument() != "--help" && cursor.Argument() != "-h") return false;
      help = true;
      return true;
    });
    if (help) {
      std::printf("%s\n%s", kUsage, kSubtitleOptionsHelp);
      return kExitOk;
    }
    if (options.positional.size() != 1) {
      throw UsageError(options.positional.empty() ? "subtitles needs a date-time list"
                                                  : "subtitles takes one date-time list");
    }
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli subtitles --help'.\n", stderr);
    return kExitError;
  } catch (const Error& error) {
    return ReportError(error.what());
  }

  const std::string& list_file = options.positional.front();
  const std::string output = options.output.empty()
                                 ? ReplaceExtension(list_file, SubtitleExtension(options.format))
                                 : options.output;
  std::error_code ignored;
  if (std::filesystem::equivalent(list_file, output, ignored)) {
    return ReportError("the subtitle file " + output +
                       " is the date-time list itself; name another one with -o");
  }
  try {
    std::unique_ptr<SubtitleFormat> format;
    if (options.format == kSubtitleScenarist) {
      format = std::make_unique<ScenaristFormat>(options.stamp, options.scenarist, output);
    } else {
      format = std::make_unique<MicroDvdFormat>(options.stamp);
    }
    const SubtitleRunResult result = RunSubtitles(list_file, output, options.stamp, *format);
    std::printf("%d subtitle%s written to %s\n", result.subtitles,
                 result.subtitles == 1 ? "" : "s", output.c_str());
    return kExitOk;
  } catch (const Error& error) {
    return ReportError(error.what());
  } catch (const std::exception& error) {
    return ReportError(error.what());
  }
}

}  // namespace tembrix::cli
