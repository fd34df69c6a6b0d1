// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/subtitle_run.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/integer_text.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/segmentation.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {
namespace {

// Frame number of a line (its first word).
int32_t FrameOf(std::string_view line) { return LocalStrToInt(ListWord(line, 1)); }

// Walks the record lines and writes one entry per subtitle. Returns the entries written.
// A cancel asked for through `progress` stops the walk before the next subtitle.
// With `hide_undated` a subtitle never spans the edge between dated and undated records,
// and the subtitles of undated ones are left out.
int WriteEntries(const std::vector<std::string>& lines, UnitOfChange unit, bool hide_undated,
                 SubtitleFormat& format, OutputFile& file, SubtitleProgress* progress) {
  // Lines 0 to count-2 are records; the last line is the end-frame line.
  const int64_t count = static_cast<int64_t>(lines.size());
  int64_t index = 0;
  int32_t counter = 1;
  // The frame of the line at `index` when the subtitle before has already read it.
  std::optional<int32_t> known_frame;
  while (index <= count - 2) {
    if (progress && progress->IsCancelled()) throw Cancelled();
    const std::string& line = lines[static_cast<size_t>(index)];
    const int32_t start_frame = known_frame ? *known_frame : FrameOf(line);
    const RecordTexts stamp = RecordStamp(line);
    int32_t end_frame;
    int next = 0;
    bool found = FindNextChange(lines, static_cast<int>(index), stamp, unit, &next);
    const bool undated = hide_undated && IsUndated(stamp);
    if (hide_undated) {
      const int64_t limit = found ? next : count - 1;
      for (int64_t k = index + 1; k < limit; ++k) {
        if (IsUndated(RecordStamp(lines[static_cast<size_t>(k)])) != undated) {
          next = static_cast<int>(k);
          found = true;
          break;
        }
      }
    }
    if (found) {
      // One frame before the next subtitle; frame arithmetic wraps at 32 bits.
      known_frame = FrameOf(lines[static_cast<size_t>(next)]);
      end_frame = static_cast<int32_t>(static_cast<uint32_t>(*known_frame) - 1u);
      index = next;
    } else {
      end_frame = FrameOf(lines[static_cast<size_t>(count - 1)]);
      index = count - 1;
    }
    if (undated) {
      if (progress) progress->SetProgress(counter - 1, index);
      continue;
    }
    file.Write(format.Entry(counter, start_frame, end_frame, stamp));
    if (progress) progress->SetProgress(counter, index);
    ++counter;
  }
  return counter - 1;
}

}  // namespace

SubtitleRunResult RunSubtitles(const std::string& list_file, const std::string& subtitle_file,
                               const StampSettings& stamp, SubtitleFormat& format,
                               SubtitleProgress* progress) {
  // The list is loaded before the subtitle file is created, so a list that cannot be
  // read leaves an existing subtitle file as it was.
  std::vector<std::string> lines = LoadDateTimeList(list_file);
  SubtitleRunResult result;
  result.measured_frame_rate = MeasuredFrameRate(lines);
  PrepareRecords(lines, stamp.records, stamp.start_year);
  if (progress) progress->SetTotal(std::max<int64_t>(static_cast<int64_t>(lines.size()) - 1, 0));
  OutputFile file(subtitle_file, OutputFile::Buffering::kBlock);
  bool header_written = false;
  try {
    file.Write(format.Header());
    header_written = true;
    result.subtitles =
        WriteEntries(lines, stamp.unit_of_change,
                     stamp.records.undated_frames == UndatedFrames::kHide, format, file, progress);
  } catch (...) {
    // The entries of the earlier subtitles stay: hand them to the disk before the error
    // (or the cancel) goes on. The error that stopped the run is the one reported.
    try {
      if (header_written) file.Write(format.Footer());
      file.Close();
    } catch (const FileError&) {
    }
    throw;
  }
  file.Write(format.Footer());
  file.Close();
  return result;
}

}  // namespace tembrix
