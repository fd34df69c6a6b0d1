// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a list is cut into subtitles: each from a record to the next change in the unit of
// change. The subtitle run writes what this walk hands out, and the preview shows it,
// so both cut every list alike.

#include <cstdint>
#include <optional>

#include "core/base/errors.h"
#include "core/base/progress.h"
#include "core/list/date_time_list.h"
#include "core/list/date_time_stamp.h"
#include "core/list/list_check.h"
#include "core/subtitles/segmentation.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// One subtitle as the walk cuts it: list frames start_frame to end_frame (inclusive),
// the text of its first record, line `record` of the list walked.
struct WalkedSubtitle {
  int32_t counter = 0;  // 1, 2, ... in the order written
  int32_t start_frame = 0;
  int32_t end_frame = 0;
  RecordTexts stamp;
  int64_t record = 0;
};

// Walks the record lines of `lines` (every line but the last, the end-frame line) and
// hands each subtitle to `take(WalkedSubtitle&)`, which may move from it. Returns the
// subtitles taken. A cancel asked for through `progress` stops the walk before the next
// subtitle, raising Cancelled; a word that is not a number, or a text of the subtitle
// that `take` refuses (ConversionError), raises ListLineError naming its line (the
// subtitle's first record for `take`'s). `progress` counts the lines covered (Done) and the
// subtitles taken (Count). With `hide_undated` a subtitle never spans the edge between
// dated and undated records, and the subtitles of undated ones are left out. A subtitle
// ends one frame before the next one's first frame, in 32-bit arithmetic that wraps
// (the list's own numbers, as it holds them), or at the end-frame line's frame.
template <typename Take>
int WalkSubtitles(const DateTimeList& lines, UnitOfChange unit, bool hide_undated,
                  Progress* progress, Take&& take) {
  const auto frame_of = [&lines](int64_t index) {
    return lines.Number(static_cast<size_t>(index), 1);
  };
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
      // Made anew for every subtitle: its texts are built in place, never assigned.
      WalkedSubtitle subtitle{.counter = counter,
                              .start_frame = known_frame ? *known_frame : frame_of(index),
                              .end_frame = 0,
                              .stamp = lines.Texts(first),
                              .record = index};
      int next = 0;
      bool found = FindNextChange(lines, static_cast<int>(index), subtitle.stamp, unit, &next);
      const bool undated = hide_undated && lines.Line(first).IsUndated();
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
        known_frame = frame_of(next);
        subtitle.end_frame = static_cast<int32_t>(static_cast<uint32_t>(*known_frame) - 1u);
        index = next;
      } else {
        subtitle.end_frame = frame_of(count - 1);
        index = count - 1;
      }
      if (undated) {
        if (progress) progress->SetDone(index);
        continue;
      }
      take(subtitle);
    } catch (const ListWordError& error) {
      throw ListLineError(lines.FileName(), error);
    } catch (const ConversionError& error) {
      throw ListLineError(lines, first, error.message());
    }
    if (progress) {
      progress->SetCount(counter);
      progress->SetDone(index);
    }
    ++counter;
  }
  return counter - 1;
}

}  // namespace tembrix
