// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An archive run: every file of a plan through its steps (archive/file_steps.h), on
// worker threads of its own, with a row per file that any thread reads at any time
// without waiting, one cancel, and a summary at the end.
//
//   ArchiveRun run(plan);          // finds the files; raises Error for a plan that cannot run
//   run.Start();
//   while (!run.IsFinished()) {    // a timer
//     show(run.BatchProgress().Fraction(), run.Rows());
//     if (user_stopped) run.Cancel();
//   }
//   run.Wait();
//   BatchSummary summary = run.Summary();
//
// One file that fails does not stop the others. A cancel lets the file being scanned end
// with a complete list, drops the subtitle file or Matroska copy being written (the older
// stays) and starts no other file: nothing is left half-written under a final name.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive_plan.h"
#include "archive/file_steps.h"
#include "core/base/progress.h"

namespace tembrix::archive {

enum class FileState {
  kWaiting,  // not started (after a cancel: never started)
  kRunning,
  kDone,      // every output made
  kUpToDate,  // passed over: its outputs were made from this input with these settings
  kSkipped,   // passed over: a folder's video that is not DV
  kFailed,    // FileRow::reason tells why; the outputs made before stay
  kStopped,   // cancelled while running; the outputs complete by then stay
};

// One file of the run as a front end shows it.
struct FileRow {
  std::string input;  // as given or found in a folder; "-" for standard input
  FileState state = FileState::kWaiting;
  double progress = 0.0;  // 0 to 1
  FileFacts facts;        // frames, recordings, dates, outputs, warnings, reason
};

struct BatchSummary {
  size_t done = 0;
  size_t up_to_date = 0;
  size_t skipped = 0;  // not DV video
  size_t failed = 0;
  size_t stopped = 0;
  size_t not_started = 0;
  size_t other_files = 0;  // files of the folders that are neither video nor output
  bool cancelled = false;
  std::vector<std::pair<std::string, Message>> failures;  // input and reason
};

class ArchiveRun {
 public:
  // Checks the plan (CheckPlan), opens up its folders (ScanFolder: DV files by their
  // content), refuses a file whose outputs would overwrite another's and passes over
  // files whose outputs are up to date (unless plan.force). Reads the start of each file
  // of a folder: a front end may make it on a worker thread.
  explicit ArchiveRun(ArchivePlan plan);
  // Cancels and waits for the workers.
  ~ArchiveRun();
  ArchiveRun(const ArchiveRun&) = delete;
  ArchiveRun& operator=(const ArchiveRun&) = delete;

  const ArchivePlan& Plan() const { return plan_; }

  // Starts plan.jobs workers (at most one per file), which take the files in order.
  // Once only. The workers never take SIGINT or SIGTERM (StartWorkerThread).
  void Start();
  // Any thread: the running files stop at their next step, no other file starts.
  void Cancel();
  // All workers have ended (true before Start() when there is nothing to run).
  bool IsFinished() const;
  // Waits for the workers to end.
  void Wait();

  // Any thread, at any time, without waiting.
  size_t FileCount() const { return files_.size(); }
  FileRow Row(size_t index) const;
  std::vector<FileRow> Rows() const;
  // The batch's progress: its files' (weighted by their size), and its cancel.
  const Progress& BatchProgress() const { return batch_; }
  // Files of the plan's folders that are neither video nor output.
  size_t OtherFiles() const { return other_files_; }
  // Files of the inputs that belong to other shards (plan.shard), left out of the rows.
  size_t OtherShardFiles() const { return other_shard_files_; }

  // The counts of the rows; complete once IsFinished().
  BatchSummary Summary() const;

 private:
  struct File;

  void AddFile(const std::string& input, Message reason, FileState state);
  size_t AddFolder(const std::string& folder, const std::string& given);
  void RunFile(File& file);
  void MarkUpToDate(File& file);

  ArchivePlan plan_;
  Progress batch_;
  std::vector<std::unique_ptr<File>> files_;
  size_t other_files_ = 0;
  size_t other_shard_files_ = 0;
  std::vector<std::thread> workers_;
  std::atomic<size_t> next_{0};
  std::atomic<int> workers_left_{0};
  bool started_ = false;
};

}  // namespace tembrix::archive
