// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/subtitle_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/base/errors.h"
#include "core/base/file_sink.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/subtitle_events.h"
#include "core/subtitles/subtitle_walk.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

// Makes the list's records ready for a run of `format` (see RunSubtitles): the list
// itself when the record settings leave it as it is, else `prepared`, a changed copy.
const DateTimeList& PrepareList(const DateTimeList& list, const std::string& list_file,
                                const StampSettings& stamp, const SubtitleFormat& format,
                                std::optional<DateTimeList>& prepared, SubtitleRunResult& result,
                                Progress* progress) {
  result.list_unfinished = list.Shape() == ListShape::kUnfinished;
  result.measured_frame_rate = MeasuredFrameRate(list);
  if (list.FileName().empty() && !list_file.empty()) {
    // A list read from bytes: its errors name the file the run was given.
    prepared = list;
    prepared->SetFileName(list_file);
  }
  const DateTimeList& named = prepared ? *prepared : list;
  if (format.TimedByFrames()) CheckRecordFrames(named);
  if (NeedsPreparing(stamp.records)) {
    if (!prepared) prepared = list;
    PrepareRecords(*prepared, stamp.records, stamp.start_year);
  }
  const DateTimeList& lines = prepared ? *prepared : list;
  if (progress) progress->SetTotal(static_cast<int64_t>(lines.RecordCount()));
  return lines;
}

}  // namespace
void SubtitleFormat::WritePicture(const std::string& final_name,
                                  const std::function<void(const std::string& write_name)>& write) {
  const std::string write_name = companions_ ? companions_->Add(final_name) : final_name;
  if (write_name == final_name) {
    write(final_name);
    return;
  }
  try {
    write(write_name);
  } catch (const FileError& error) {
    // The user knows the picture by its own name, not by its scratch name.
    Message message = error.message();
    const std::string shown = ShownFileName(write_name);
    for (MessageArg& arg : message.args) {
      if (arg.kind == MessageArg::Kind::kText && arg.text == shown) {
        arg.text = ShownFileName(final_name);
      }
    }
    throw FileError(std::move(message));
  }
}

SubtitleRunResult RunSubtitles(const std::string& list_file, const std::string& subtitle_file,
                               const StampSettings& stamp, SubtitleFormat& format,
                               Progress* progress, StoppedRun stopped) {
  // The list is loaded before the subtitle file is created, so a list that cannot be
  // read leaves an existing subtitle file as it was.
  return RunSubtitles(DateTimeList::Load(list_file), list_file, subtitle_file, stamp, format,
                      progress, stopped);
}

SubtitleRunResult RunSubtitles(const DateTimeList& list, const std::string& list_file,
                               const std::string& subtitle_file, const StampSettings& stamp,
                               SubtitleFormat& format, Progress* progress, StoppedRun stopped) {
  SubtitleRunResult result;
  std::optional<DateTimeList> prepared;
  const DateTimeList& lines =
      PrepareList(list, list_file, stamp, format, prepared, result, progress);
  // The subtitle file and its pictures are written under scratch names and take their
  // names together when the run is complete (or stopped): a failed run leaves the older
  // files, matching each other; a killed one leaves no subtitle file rather than the
  // older one naming some pictures of this run (CompanionFiles::CommitWith).
  FileSink file(subtitle_file, FileSink::Buffering::kBlock);
  CompanionFiles pictures;
  format.SetCompanionFiles(&pictures);
  const auto commit = [&] { pictures.CommitWith(file); };
  bool header_written = false;
  try {
    file.Write(format.Header());
    header_written = true;
    result.subtitles = WalkSubtitles(
        lines, stamp.unit_of_change, stamp.records.undated_frames == UndatedFrames::kHide, progress,
        [&](const WalkedSubtitle& s) {
          file.Write(format.Entry(s.counter, s.start_frame, s.end_frame, s.stamp));
        });
  } catch (const Cancelled&) {
    format.SetCompanionFiles(nullptr);
    // A stopped run keeps the entries written so far, as a whole file.
    if (stopped == StoppedRun::kKeep && header_written) {
      file.Write(format.Footer());
      commit();
    }
    throw;
  } catch (...) {
    format.SetCompanionFiles(nullptr);
    throw;
  }
  format.SetCompanionFiles(nullptr);
  file.Write(format.Footer());
  commit();
  return result;
}

SubtitleRunResult RunSubtitleEvents(const std::string& list_file, const StampSettings& stamp,
                                    SubtitleEventFormat& format, SubtitleEventSink& sink,
                                    Progress* progress) {
  return RunSubtitleEvents(DateTimeList::Load(list_file), list_file, stamp, format, sink, progress);
}

SubtitleRunResult RunSubtitleEvents(const DateTimeList& list, const std::string& list_file,
                                    const StampSettings& stamp, SubtitleEventFormat& format,
                                    SubtitleEventSink& sink, Progress* progress) {
  SubtitleRunResult result;
  std::optional<DateTimeList> prepared;
  const DateTimeList& lines =
      PrepareList(list, list_file, stamp, format, prepared, result, progress);
  result.subtitles = WalkSubtitles(
      lines, stamp.unit_of_change, stamp.records.undated_frames == UndatedFrames::kHide, progress,
      [&](const WalkedSubtitle& s) {
        sink.Take(format.Event(s.counter, s.start_frame, s.end_frame, s.stamp));
      });
  return result;
}

}  // namespace tembrix
