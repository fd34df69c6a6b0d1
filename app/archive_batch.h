// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive page's view of a batch: the choices it makes, one row per file as the page
// shows it, and the start, poll and stop it needs. The work is the archive library's;
// this only translates its plan and results into what the page reads on its timer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/message.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/video_standard.h"

namespace tembrix::app {

// What the page asks for, as `tembrix-cli stamp` takes it.
struct ArchiveChoices {
  std::vector<std::string> inputs;   // files and folders
  std::string out_dir;               // empty: beside each input
  std::vector<std::string> formats;  // ids of the format table
  bool mkv = false;
  bool mkv_subtitles_default = true;  // the date track shown without being chosen
  std::string mkv_language = "und";
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;  // automatic: each file gets its video's own standard
  // NAME.mp4 for sharing with NAME.vtt beside it (--mp4), or the date drawn into its
  // picture instead (--burn-in), at x264's speed preset (--encoder-preset).
  bool mp4 = false;
  bool burn_in = false;
  std::string encoder_preset = "medium";
  bool split = false;  // a clip per recording (--split)
  // Where the tapes were filmed, as --time-zone takes it: "" the machine's zone,
  // "unknown" none (the local date without an offset).
  std::string time_zone;
  bool force = false;       // redo files whose outputs are up to date (--force)
  bool subfolders = false;  // the folders' subfolders too (--subfolders)
};

enum class ArchiveState {
  kWaiting,
  kRunning,
  kDone,
  kUpToDate,  // passed over: its outputs are there, made with the same choices
  kSkipped,   // passed over: not DV video
  kFailed,
  kStopped,     // stopped while it ran; what was complete is kept
  kNotStarted,  // the batch was stopped before its turn
};

struct ArchiveRow {
  std::string input;
  ArchiveState state = ArchiveState::kWaiting;
  double progress = 0.0;  // 0 to 1
  int64_t frames = -1;
  int recordings = -1;
  std::string first, last;  // "2003-12-25 14:30:05", or empty
  Message reason;           // why it failed or was passed over
  std::vector<std::string> outputs;
  std::vector<Message> warnings;
};

struct ArchiveSnapshot {
  std::vector<ArchiveRow> rows;
  double progress = 0.0;  // the batch's, each file weighted by its size
  bool finished = false;
  std::optional<Message> error;  // the batch could not be made (a folder that cannot be read)
  size_t other_files = 0;        // files of the folders that are neither video nor output
};

// One batch on worker threads of the archive library. Snapshot() reads the workers'
// progress without waiting for them; Stop() is Ctrl-C of the command line.
class ArchiveBatch {
 public:
  // Raises Error for choices the library refuses (an output folder that does not
  // exist, an unknown format, no inputs).
  explicit ArchiveBatch(const ArchiveChoices& choices);
  ~ArchiveBatch();  // stops and waits
  ArchiveBatch(const ArchiveBatch&) = delete;
  ArchiveBatch& operator=(const ArchiveBatch&) = delete;

  // What the user should know before it runs (template text that is no placeholder).
  std::vector<Message> Warnings() const;
  // Opens up the folders and starts the workers, off the calling thread.
  void Start();
  ArchiveSnapshot Snapshot() const;
  // Asks every running file to stop (the current list is completed, nothing half-written
  // keeps a final name) and waits for the workers to end.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tembrix::app
