// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a long sequential write from libavformat goes into, such as a whole tape
// copied into Matroska. Every 8 MiB written is handed to the disk at once
// (sync_file_range) and, once there, dropped from the page cache, so the disk works
// while the muxer goes on instead of after it, and a 2 GB archive does not push the
// user's other files out of memory. Handing over, waiting and dropping cost as much
// processor time as the writing itself: a thread of the output's own does them, beside
// the muxer's.

extern "C" {
#include <libavformat/avio.h>
}

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/base/unique_fd.h"

namespace tembrix::media {

class StreamingFileOutput {
 public:
  // Opens an existing file for writing from its start; raises CannotCreateFile naming
  // `shown_name`.
  StreamingFileOutput(const std::string& file_name, const std::string& shown_name);
  ~StreamingFileOutput();
  StreamingFileOutput(const StreamingFileOutput&) = delete;
  StreamingFileOutput& operator=(const StreamingFileOutput&) = delete;

  // For AVFormatContext::pb; owned here, never closed by libavformat.
  AVIOContext* Context() const { return context_; }

  // Writes what libavformat still buffers, waits until the file is on the disk and
  // closes it. False on any error (errno tells which).
  bool Finish();

 private:
  static int Write(void* opaque, uint8_t* data, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);
  // The writeback thread: hands each stretch below written_ to the disk, waits for the
  // one before it and drops that from the cache, until stopped.
  void Settle();
  void StopSettling();

  UniqueFd fd_;
  AVIOContext* context_ = nullptr;
  int64_t position_ = 0;  // where the next write lands: the descriptor's offset
  int64_t handed_ = 0;    // given to the writeback thread up to here (the muxer's side)
  std::mutex mutex_;
  std::condition_variable more_;
  int64_t written_ = 0;  // guarded: written in full up to here, for the thread
  bool stop_ = false;    // guarded
  std::thread settler_;
};

}  // namespace tembrix::media
