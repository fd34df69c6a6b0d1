// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/subtitle_job.h"

#include <filesystem>
#include <memory>

#include "core/base/file_names.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {

SubtitleFileIsTheList::SubtitleFileIsTheList(std::string_view subtitle_file)
    : Error("the subtitle file " + ShownFileName(subtitle_file) + " is the date-time list itself") {
}

std::string SubtitleFileOf(const SubtitleJob& job, std::string_view extension) {
  // A name given in the job is taken as it stands: `extension` is not added to it, even when it
  // has none.
  return job.subtitle_file.empty() ? ReplaceExtension(job.list_file, extension) : job.subtitle_file;
}

SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, const SubtitleFormatDescriptor& format,
                                 Progress* progress) {
  SubtitleJobResult result;
  result.subtitle_file = SubtitleFileOf(job, format.extension);
  // Creating the subtitle file would cut the list to nothing before it is read.
  std::error_code ignored;
  // This compares the files on disk, not the spelling of their names, so a link or a relative path
  // to the list is caught too. With the error code passed, a subtitle file that does not exist yet
  // gives false instead of an exception.
  if (std::filesystem::equivalent(job.list_file, result.subtitle_file, ignored)) {
    throw SubtitleFileIsTheList(result.subtitle_file);
  }
  // The job is const, so the automatic standard is resolved in a copy, and the writer must be made
  // from that copy.
  SubtitleJob resolved = job;
  if (!job.scenarist.tv_type_forced) {
    // The automatic standard is known before the writer is made, from the list's steps.
    result.standard_warning = ResolveTvType(
        resolved.scenarist, MeasuredFrameRate(LoadDateTimeList(job.list_file)), job.list_file);
  }
  const std::unique_ptr<SubtitleFormat> writer = format.make_writer(resolved, result.subtitle_file);
  // A cancel or an error leaves through here as an exception, so the warnings below are gathered
  // only for a completed run.
  const SubtitleRunResult run =
      RunSubtitles(job.list_file, result.subtitle_file, job.stamp, *writer, progress, job.stopped);
  result.subtitles = run.subtitles;
  if (run.list_unfinished) result.warnings.push_back(UnfinishedListWarning(job.list_file));
  if (std::string warning = TemplateWarning(job.stamp.template_lines); !warning.empty()) {
    result.warnings.push_back(std::move(warning));
  }
  // The automatic standard has set its warning above; only a forced one is compared with the
  // measured rate.
  if (job.scenarist.tv_type_forced) {
    result.standard_warning =
        VideoStandardWarning(run.measured_frame_rate, job.scenarist.tv_type, job.list_file);
  }
  return result;
}

}  // namespace tembrix
