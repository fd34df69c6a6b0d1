// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/subtitle_job.h"

#include <filesystem>
#include <memory>

#include "core/base/file_names.h"
#include "core/base/utf8_path.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {

// Turns one job's settings into a finished subtitle file and a result with its warnings. The
// target name is settled and compared with the list first; then the video standard is resolved,
// the writer built for it, and RunSubtitles does the writing. The overload without a list only
// loads it and hands over to the other. Errors and cancels leave as exceptions, so only a
// completed run yields a result.
SubtitleFileIsTheList::SubtitleFileIsTheList(std::string_view subtitle_file)
    : Error(Message(MessageId::kSubtitleFileIsTheList, {ShownFileName(subtitle_file)})) {}

std::string SubtitleFileOf(const SubtitleJob& job, std::string_view extension) {
  return job.subtitle_file.empty() ? ReplaceExtension(job.list_file, extension) : job.subtitle_file;
}

namespace {

// The job's subtitle file; raises SubtitleFileIsTheList when it is the list itself.
std::string CheckNotTheList(const SubtitleJob& job, const SubtitleFormatDescriptor& format) {
  std::string subtitle_file = SubtitleFileOf(job, format.extension);
  // Creating the subtitle file would cut the list to nothing before it is read.
  std::error_code ignored;
  // Compares the files themselves, not the spelling of their paths. A subtitle file that does not
  // exist yet gives false, so a first run passes.
  if (std::filesystem::equivalent(Utf8Path(job.list_file), Utf8Path(subtitle_file), ignored)) {
    throw SubtitleFileIsTheList(subtitle_file);
  }
  return subtitle_file;
}

}  // namespace

SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, const SubtitleFormatDescriptor& format,
                                 Progress* progress) {
  // Checked here so that a refused job costs no loading; the name is dropped because the other
  // overload, also called directly, checks again.
  CheckNotTheList(job, format);
  return RunSubtitleJob(job, DateTimeList::Load(job.list_file), format, progress);
}

SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, const DateTimeList& list,
                                 const SubtitleFormatDescriptor& format, Progress* progress) {
  SubtitleJobResult result;
  result.subtitle_file = CheckNotTheList(job, format);
  // A copy, since ResolveTvType changes both the type and the Scenarist geometry while the
  // caller's job stays automatic.
  SubtitleJob resolved = job;
  if (!job.tv_type.forced) {
    // The automatic standard is known before the writer is made, from the list's steps.
    result.standard_warning =
        ResolveTvType(resolved.tv_type, resolved.scenarist, MeasuredFrameRate(list), job.list_file);
  }
  const std::unique_ptr<SubtitleFormat> writer = format.make_writer(resolved, result.subtitle_file);
  const SubtitleRunResult run = RunSubtitles(list, job.list_file, result.subtitle_file, job.stamp,
                                             *writer, progress, job.stopped);
  result.subtitles = run.subtitles;
  if (run.list_unfinished) result.warnings.push_back(UnfinishedListWarning(job.list_file));
  if (std::optional<Message> warning = TemplateWarning(job.stamp.template_lines)) {
    result.warnings.push_back(std::move(*warning));
  }
  // Forced PAL with a measured 29.97 warns here, as 27.5 and above counts as NTSC; an automatic
  // job keeps the warning set before the run.
  if (job.tv_type.forced) {
    result.standard_warning =
        VideoStandardWarning(run.measured_frame_rate, job.tv_type.type, job.list_file);
  }
  return result;
}

}  // namespace tembrix
