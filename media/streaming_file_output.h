// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file a long sequential write from libavformat goes into, such as a whole tape
// copied into Matroska. Every 8 MiB written is handed to the disk at once
// (sync_file_range) and, once there, dropped from the page cache, so the disk works
// while the muxer goes on instead of after it, and a 2 GB archive does not push the
// user's other files out of memory.

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>
#include <string>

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

  UniqueFd fd_;
  AVIOContext* context_ = nullptr;
  int64_t position_ = 0;  // where the next write lands: the descriptor's offset
  int64_t pushed_ = 0;    // writeback started up to here
  int64_t settled_ = 0;   // on the disk and out of the cache up to here
};

}  // namespace tembrix::media
