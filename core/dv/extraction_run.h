// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extraction run: a DV file is read frame by frame on a worker thread, every frame's
// recording date and time is decoded, and each change is written to a date-time list.
// Driven by the window's "开始"/"停止" and by `tembrix-cli extract`.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/progress.h"
#include "core/dv/dv_date_time.h"
#include "core/dv/frame_source.h"
#include "core/list/date_time_list.h"

namespace tembrix {

// The latest decoded value, published by the worker with one relaxed store and read by
// the consumer on its own timer: the worker never waits and a reader never sees half
// of a value. Fields are kept as bytes; the decoder only yields values below 100.
class DateTimeSlot {
 public:
  void Publish(const DvDateTime& value);
  void Clear();
  std::optional<DvDateTime> Latest() const;  // nullopt when cleared

 private:
  std::atomic<uint64_t> word_{0};
};

// What a run shows besides its progress (RunProgress). Read on any thread at any time:
// reading never makes the worker wait.
struct ExtractionStatus {
  std::optional<DvDateTime> shown;  // the latest decoded value; none when cleared
  int64_t progress_position = 0;    // the frame number of the last record written
};

// What the end of a run hands on.
struct ExtractionHandOver {
  std::string list_file;     // the list just written, to read
  std::exception_ptr error;  // what ended the run early, as raised (null when nothing did)
  ReadProblems problems;     // what the source worked around in a damaged file
  // A record of the list holds a date (not six "00" words). Told by the run itself: the
  // list may be standard output or a device, which cannot be read back.
  bool holds_a_date = false;
  // Every frame read holds the date FFmpeg's DV muxer writes when it knows no creation
  // time: 1970-01-01 00:00:00 at the first frame, on by the whole seconds of each frame's
  // time. A re-wrap that knew one writes real-looking dates, which no frame tells apart.
  bool dates_from_ffmpeg_muxer = false;
};

class ExtractionRun {
 public:
  // Opens a file as a frame source; raises SourceError naming the file and the reason.
  using SourceOpener = std::function<std::unique_ptr<FrameReader>(const std::string& file_name)>;

  explicit ExtractionRun(SourceOpener open_source);
  // Closing during a run: the source is stopped and the new list dropped; the older
  // list stays.
  ~ExtractionRun();
  ExtractionRun(const ExtractionRun&) = delete;
  ExtractionRun& operator=(const ExtractionRun&) = delete;

  // Starts a run ("开始"). Raises "the date-time list %s is the video itself" when the
  // list names the input (a link or another name of it), touching nothing. Opens the
  // source first (raises SourceError; the list is then not touched), then creates the
  // list under its scratch name (DateTimeListWriter; raises "Cannot create file %s
  // (reason)"; the source stays open, stopped), then runs.
  // `on_finished` is called once on the worker thread when the run ends by itself (end of stream, a
  // read or write failure); the consumer must then call Stop() from its own thread, not from inside
  // the call. `progress` (the run's own, RunProgress(), when none is given) takes the
  // source's frame count as its total, the frames read as done and the records written
  // as its count; it must outlive the run.
  void Start(const std::string& input_file, const std::string& list_file,
             std::function<void()> on_finished, Progress* progress = nullptr);

  // Ends a run ("停止", or after `on_finished`): stops the source, writes the end-frame
  // line with the source's position, puts the list under its name, clears the status,
  // and hands the list over. A run that failed (a read error, a list that cannot be
  // written) drops its list instead: the older list stays, and the error is handed
  // over. A second stop is harmless: it writes nothing and hands the list over again.
  ExtractionHandOver Stop();

  // Running: the start button is disabled and the stop button enabled; idle: the reverse.
  bool IsRunning() const { return running_; }

  ExtractionStatus Status() const;
  // The progress of the running (or last) run.
  const Progress& RunProgress() const { return *progress_; }

 private:
  void OpenSource(const std::string& input_file);
  bool DeliverFrame(DeliveredFrame& frame, const FrameSource& source);  // worker thread
  bool RecordFrame(DeliveredFrame& frame, const FrameSource& source);   // worker thread

  SourceOpener open_source_;
  std::unique_ptr<FrameSource> source_;
  std::optional<DateTimeListWriter> list_;
  std::string list_file_;
  bool running_ = false;

  // Run state: set on the caller's thread only while the source is stopped, used by the
  // worker only while it runs.
  DvDateTime previous_stamp_{-1, -1, -1, -1, -1, -1};
  double last_sample_time_ = -1.0;
  bool holds_a_date_ = false;
  // Every frame so far holds the date FFmpeg's DV muxer would have written there.
  bool muxer_dates_ = true;
  bool any_frame_decoded_ = false;  // with a date or none
  std::exception_ptr write_error_;

  // Published by the worker, read by Status().
  DateTimeSlot shown_;
  std::atomic<int64_t> progress_position_{0};
  Progress own_progress_;
  Progress* progress_ = &own_progress_;
};

// A whole run on the calling thread: starts it, waits until the source ends or
// `progress` is cancelled, and stops it (see Start and Stop; what Start raises
// propagates). The one way the command line and the archive run scan a file.
ExtractionHandOver RunExtraction(ExtractionRun& run, const std::string& input_file,
                                 const std::string& list_file, Progress& progress);

}  // namespace tembrix
