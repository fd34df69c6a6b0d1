// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tembrix-cli. Each takes its own arguments with argv[0] being the
// command's name, prints its own output and errors, and returns the exit status.

namespace tembrix::cli {

int RunExtractCommand(int argc, char** argv);
int RunSubtitlesCommand(int argc, char** argv);
int RunPresetCommand(int argc, char** argv);
int RunStampCommand(int argc, char** argv);
int RunRecordingsCommand(int argc, char** argv);
int RunPreviewCommand(int argc, char** argv);
int RunReportCommand(int argc, char** argv);

}  // namespace tembrix::cli
