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
#include "core/subtitles/segmentation.h"
#include "core/subtitles/subtitle_events.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

// Frame number of a line (its first word).
int32_t FrameOf(const DateTimeList& lines, int64_t index) {
  return lines.Number(static_cast<size_t>(index), 1);
}

// Walks the record lines and hands each subtitle to `take(counter, start_frame,
// end_frame, stamp)`. Returns the subtitles taken. A cancel asked for through `progress`
// stops the walk before the next subtitle. With `hide_undated` a subtitle never spans
// the edge between dated and undated records, and the subtitles of undated ones are left
// out.
template <typename Take>
int WalkSubtitles(const DateTimeList& lines, UnitOfChange unit, bool hide_undated,
                  Progress* progress, Take&& take) {
  // Lines 0 to count-2 are records; the last line is the end-frame line.
  const int64_t count = static_cast<int64_t>(lines.LineCount());
  int64_t index = 0;
  int32_t counter = 1;
  // The frame of the line at `index` when the subtitle before has already read it.
  std::optional<int32_t> known_frame;
  while (index <= count - 2) {
    if (progress && progress->IsCancelled()) throw Cancelled();
    // A word that is not a number names its own line; one of the subtitle's own texts
    // (its template, its picture names) the record the subtitle starts at.
    const auto first = static_cast<size_t>(index);
    try {
      const int32_t start_frame = known_frame ? *known_frame : FrameOf(lines, index);
      const RecordTexts stamp = lines.Texts(static_cast<size_t>(index));
      int32_t end_frame;
      int next = 0;
      bool found = FindNextChange(lines, static_cast<int>(index), stamp, unit, &next);
      const bool undated = hide_undated && lines.Line(static_cast<size_t>(index)).IsUndated();
      if (hide_undated) {
        const int64_t limit = found ? next : count - 1;
        for (int64_t k = index + 1; k < limit; ++k) {
          if (lines.Line(static_cast<size_t>(k)).IsUndated() != undated) {
            next = static_cast<int>(k);
            found = true;
            break;
          }
        }
      }
      if (found) {
        // One frame before the next subtitle; frame arithmetic wraps at 32 bits.
        known_frame = FrameOf(lines, next);
        end_frame = static_cast<int32_t>(static_cast<uint32_t>(*known_frame) - 1u);
        index = next;
      } else {
        end_frame = FrameOf(lines, count - 1);
        index = count - 1;
      }
      if (undated) {
        if (progress) progress->SetDone(index);
        continue;
      }
      take(counter, start_frame, end_frame, stamp);
    } catch (const ListWordError& error) {
      throw ListLineError(lines.FileName(), error);
    } catch (const ConversionError& error) {
      throw ListLineError(lines, first, error.what());
    }
    if (progress) {
      progress->SetCount(counter);
      progress->SetDone(index);
    }
    ++counter;
  }
  return counter - 1;
}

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
    std::string message = error.what();
    const std::string shown = ShownFileName(write_name);
    if (const size_t at = message.find(shown); at != std::string::npos) {
      message.replace(at, shown.size(), ShownFileName(final_name));
    }
    throw FileError(message);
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
  // files, matching each other.
  FileSink file(subtitle_file, FileSink::Buffering::kBlock);
  CompanionFiles pictures;
  format.SetCompanionFiles(&pictures);
  const auto commit = [&] {
    file.Complete();
    pictures.Commit();
    file.Commit();
  };
  bool header_written = false;
  try {
    file.Write(format.Header());
    header_written = true;
    result.subtitles = WalkSubtitles(
        lines, stamp.unit_of_change, stamp.records.undated_frames == UndatedFrames::kHide, progress,
        [&](int32_t counter, int32_t start_frame, int32_t end_frame, const RecordTexts& record) {
          file.Write(format.Entry(counter, start_frame, end_frame, record));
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
      [&](int32_t counter, int32_t start_frame, int32_t end_frame, const RecordTexts& record) {
        sink.Take(format.Event(counter, start_frame, end_frame, record));
      });
  return result;
}

}  // namespace tembrix
