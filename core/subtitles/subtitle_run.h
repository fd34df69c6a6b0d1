// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle run: a date-time list becomes one subtitle file.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "core/list/date_time_list.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

struct SubtitleRunResult {
  int subtitles = 0;  // entries written
  // Frames per second of the recording as the list's one-second steps tell it
  // (MeasuredFrameRate), to be checked against the chosen video standard.
  std::optional<double> measured_frame_rate;
  // The list has no end-frame line: its last record only ended it (UnfinishedListWarning).
  bool list_unfinished = false;
};

// Progress and cancel of one subtitle run, shared by the thread that runs it and any
// other thread: a window's timer, the command line's signal loop. Every member may be
// called from any thread at any time and none of them waits. Use one object per run.
class SubtitleProgress {
 public:
  // Asks the run to stop before its next subtitle: the run then keeps the entries
  // written so far (see StoppedRun) and raises Cancelled.
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  // Subtitles whose entries are written.
  int64_t SubtitlesWritten() const { return subtitles_.load(std::memory_order_relaxed); }
  // Record lines of the list that those subtitles cover, of RecordsTotal().
  int64_t RecordsRead() const { return records_read_.load(std::memory_order_relaxed); }
  // Record lines of the list; 0 until the list is loaded.
  int64_t RecordsTotal() const { return records_total_.load(std::memory_order_relaxed); }

  // Called by the run.
  void SetTotal(int64_t records) { records_total_.store(records, std::memory_order_relaxed); }
  void SetProgress(int64_t subtitles, int64_t records_read) {
    records_read_.store(records_read, std::memory_order_relaxed);
    subtitles_.store(subtitles, std::memory_order_relaxed);
  }

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<int64_t> subtitles_{0};
  std::atomic<int64_t> records_read_{0};
  std::atomic<int64_t> records_total_{0};
};

// What becomes of the subtitle file of a run stopped through its progress.
enum class StoppedRun {
  kKeep,  // the entries written so far, with the footer, take the file's name
  kDrop,  // the older file stays, as after an error
};

// Loads the list (raises "Cannot open file %s", or NotADateTimeList; the subtitle file is
// then not touched), checks the frame order for a format timed by frames (raises
// "LIST: line N: ..."), applies the stamp's record settings to it (PrepareRecords; a bad
// clock correction is raised before the subtitle file is touched), creates the subtitle
// file under its scratch name (FileSink; raises "Cannot create file %s (reason)"), writes
// the format's header and one entry per subtitle, and puts the file and its pictures under
// their names; with UndatedFrames::kHide the subtitles of undated records are left out.
// An error ends the run at that subtitle and propagates; the file and its pictures then
// keep what they held before the run (or stay missing). A cancel through `progress` ends
// the run before the next subtitle, raising Cancelled, with what `stopped` says. A failed
// write raises "Unable to write to %s (reason)".
SubtitleRunResult RunSubtitles(const std::string& list_file, const std::string& subtitle_file,
                               const StampSettings& stamp, SubtitleFormat& format,
                               SubtitleProgress* progress = nullptr,
                               StoppedRun stopped = StoppedRun::kKeep);
// The same over a list already loaded from `list_file` (named in the messages).
SubtitleRunResult RunSubtitles(const DateTimeList& list, const std::string& list_file,
                               const std::string& subtitle_file, const StampSettings& stamp,
                               SubtitleFormat& format, SubtitleProgress* progress = nullptr,
                               StoppedRun stopped = StoppedRun::kKeep);

}  // namespace tembrix
