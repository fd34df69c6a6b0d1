// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archive_plan.h"

#include <filesystem>

#include "archive/file_steps.h"
#include "archive/language_codes.h"
#include "archive/stamp_inputs.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/standard_input.h"
#include "core/base/utf8_path.h"
#include "core/subtitles/stamp_template.h"
#include "formats/subtitle_formats.h"

namespace tembrix::archive {

// Checks an archive plan and works out where the outputs of each input go, without writing
// anything. CheckPlan throws at the first fault it meets, while PlanWarnings collects messages
// that stop nothing. The naming functions combine the input's base name with the folder chosen by
// OutputFolderOf, which asks the disk which inputs are folders.
StampSettings ArchivePlan::ArchiveStampSettings() {
  StampSettings stamp;
  stamp.records.undated_frames = UndatedFrames::kCarry;
  return stamp;
}

void CheckPlan(const ArchivePlan& plan) {
  if (plan.inputs.empty()) throw Error(Message(MessageId::kNoInputs));
  // With an error code is_directory does not throw: a path that cannot be examined counts as no
  // folder and is refused below.
  std::error_code ignored;
  if (!plan.out_dir.empty() && !std::filesystem::is_directory(Utf8Path(plan.out_dir), ignored)) {
    throw Error(Message(MessageId::kOutputFolderMissing, {ShownFileName(plan.out_dir)}));
  }
  for (const std::string& id : plan.formats) {
    if (!FindSubtitleFormat(id)) throw Error(Message(MessageId::kUnknownSubtitleFormat, {id}));
  }
  if (std::optional<Message> fault = LanguageCodeFault(plan.mkv.language)) {
    throw Error(Message(MessageId::kDateTrackLanguage, {std::move(*fault)}));
  }
  // A video copy needs its input twice (the list, then the copy), which a pipe cannot
  // give: refused before the tape is read to its end for nothing.
  if (plan.WritesVideo()) {
    for (const std::string& input : plan.inputs) {
      if (IsStandardInput(input)) {
        // Several of these options may be set at once; the message names the first in this order,
        // so a plan with both split and mp4.write reports "--split".
        throw Error(Message(MessageId::kStandardInputReadOnce, {plan.split       ? "--split"
                                                                : plan.mkv.write ? "--mkv"
                                                                                 : "--mp4"}));
      }
    }
  }
  if (plan.shard.count > 0 && plan.WritesVideo() && plan.time_zone.text.empty()) {
    throw Error(Message(MessageId::kShardNeedsTimeZone));
  }
}

std::vector<Message> PlanWarnings(const ArchivePlan& plan) {
  std::vector<Message> warnings;
  if (std::optional<Message> warning = TemplateWarning(plan.stamp.template_lines)) {
    warnings.push_back(std::move(*warning));
  }
  return warnings;
}

std::string OutputFolderOf(const ArchivePlan& plan, const std::string& input) {
  if (plan.out_dir.empty() || !plan.subfolders || IsStandardInput(input)) return plan.out_dir;
  // Normalised as text only, so "./tapes/a.dv" and "tapes/a.dv" compare alike; symbolic links are
  // not resolved.
  const std::filesystem::path file = Utf8Path(input).lexically_normal();
  for (const std::string& given : plan.inputs) {
    std::error_code ignored;
    if (IsStandardInput(given) || !std::filesystem::is_directory(Utf8Path(given), ignored))
      continue;
    // With the input folder "/tapes", out_dir "/out" and the file "/tapes/1999/a.dv", relative is
    // "1999" and the result "/out/1999".
    const std::filesystem::path relative =
        file.parent_path().lexically_relative(Utf8Path(given).lexically_normal());
    // Empty means no relative path can be formed (one absolute, one not), "." that the file lies
    // directly in this folder, ".." that it lies outside. The search goes on, as a later input may
    // still be a parent: with "/tapes/1999" and then "/tapes" given, the second one yields "1999".
    if (relative.empty() || relative == "." || *relative.begin() == "..") continue;
    return (Utf8Path(plan.out_dir) / relative).string();
  }
  return plan.out_dir;
}

std::string OutputNameOf(const ArchivePlan& plan, const std::string& input,
                         std::string_view extension) {
  return OutputName(OutputBaseName(input), extension, OutputFolderOf(plan, input));
}

std::string MatroskaNameOf(const ArchivePlan& plan, const std::string& input) {
  return MatroskaOutputName(OutputBaseName(input), OutputFolderOf(plan, input));
}

std::string RecordNameOf(const ArchivePlan& plan, const std::string& input) {
  return OutputNameOf(plan, input, kStampRecordExtension);
}

std::vector<std::string> OutputExtensions() {
  std::vector<std::string> extensions = {".dvdt", std::string(kStampRecordExtension)};
  for (const SubtitleFormatDescriptor* format : SubtitleFormats())
    extensions.emplace_back(format->extension);
  return extensions;
}

std::vector<WantedOutput> WantedOutputs(const ArchivePlan& plan, const std::string& input) {
  std::vector<WantedOutput> wanted;
  // Taken from the steps rather than from plan.formats, so the order of the outputs is that of the
  // steps.
  for (FileStep& step : FileSteps(plan, input)) {
    for (WantedOutput& output : step.outputs) wanted.push_back(std::move(output));
  }
  return wanted;
}

}  // namespace tembrix::archive
