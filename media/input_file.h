// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A DV file as the frame readers and libavformat read it: one descriptor, read at
// explicit offsets, under one of two ways of asking the storage for the bytes.
//
// A scan decodes a few hundred bytes of each frame. Read one small piece at a time, each
// piece pulls a readahead window from the storage and waits for it before the next is
// asked for, so a cold scan takes as long as reading the whole file. Read by heads, the
// file is opened for random access (no readahead) and the heads of the frames ahead are
// asked for before they are needed, so the storage works on many of them at once and
// delivers little more than the pages that hold them: read straight from the storage
// through io_uring where the system allows it (DirectReads), else through the page cache
// with posix_fadvise(WILLNEED). A rotating
// disk may pay more for a seek per frame than for reading everything in order: the
// sequential way reads the whole file front to back in large pieces, as cat does.

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/unique_fd.h"
#include "media/direct_reads.h"

namespace tembrix::media {

enum class ReadMode {
  kHeads,       // random access, the pages of the frames' heads, many reads in flight
  kSequential,  // the whole file in order, in large reads
};

// kSequential when the environment holds TEMBRIX_SEQUENTIAL_READ with a value other than
// "" or "0", else kHeads.
ReadMode ReadModeFromEnvironment();

class InputFile {
 public:
  // Opens the file; raises SourceError ("Cannot open file %s: %s") when it cannot be
  // opened or is a folder.
  InputFile(std::string file_name, ReadMode mode);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Name() const { return file_name_; }
  int64_t Size() const { return size_; }
  // A regular file: read at offsets. Anything else (a pipe, a terminal) is read once,
  // in order, through libavformat alone.
  bool IsRegular() const { return regular_; }
  ReadMode Mode() const { return mode_; }

  // Reads up to `length` bytes at `offset` into `bytes`: fewer only at the end of the
  // file. Raises SourceError ("Cannot read file %s: %s") on a read error.
  int64_t ReadAt(int64_t offset, uint8_t* bytes, int64_t length);

  // From here on frames are read at their places (the container's header and index have
  // been read): reading by heads turns the storage's readahead off.
  void StartFrameReading();
  // Reading by heads, asks the storage for these bytes now, without waiting for them: a
  // read of them later finds them in memory or on their way. Asked for at rising offsets.
  void Prefetch(int64_t offset, int64_t length);
  // How many frames' heads are best kept on their way.
  int64_t PrefetchFrames() const;

 private:
  friend class AvInput;
  int64_t ReadThroughWindow(int64_t offset, uint8_t* bytes, int64_t length);
  int64_t ReadFromFile(int64_t offset, uint8_t* bytes, int64_t length);

  std::string file_name_;
  ReadMode mode_;
  UniqueFd fd_;
  int64_t size_ = 0;
  bool regular_ = false;
  bool frame_reading_ = false;
  std::unique_ptr<DirectReads> direct_;  // reading by heads, where the system can
  // Reading sequentially: the last large piece read.
  std::vector<uint8_t> window_;
  int64_t window_start_ = 0;
  int64_t window_length_ = 0;
};

// libavformat's I/O over an InputFile (the descriptor is ours, so libavformat reads the
// file the same way and never opens it by name). A regular file is seekable; anything
// else is read in order.
class AvInput {
 public:
  explicit AvInput(std::shared_ptr<InputFile> file);
  ~AvInput();
  AvInput(const AvInput&) = delete;
  AvInput& operator=(const AvInput&) = delete;

  // For AVFormatContext::pb before avformat_open_input; owned here, never closed by
  // libavformat. Must outlive the format context.
  AVIOContext* Context() const { return context_; }

 private:
  static int Read(void* opaque, uint8_t* data, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  std::shared_ptr<InputFile> file_;
  AVIOContext* context_ = nullptr;
  int64_t position_ = 0;
};

}  // namespace tembrix::media
