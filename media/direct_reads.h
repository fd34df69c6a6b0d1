// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces of a file read straight from the storage, many at once: the file opened
// a second time with O_DIRECT (no page cache, no readahead: the storage delivers the
// pages asked for and nothing more) and the reads handed to the kernel through io_uring,
// so that up to `depth` of them are in flight while the caller works on the ones that
// have arrived. On a fast virtual disk this took a third of the time of asking the page
// cache for the same pages with posix_fadvise(WILLNEED), 64 or 256 ahead.
//
// Reads are handed to the kernel in batches: one system call starts many of them, and the
// storage's driver is told once about the whole batch (a virtual disk is notified at a
// cost far above that of a read's own work). A read waited for goes out at once with any
// others still in hand.
//
// A piece already in the page cache (a file read or written a moment ago, mincore tells)
// is not asked for: the caller reads it from there, never again from the storage.
//
// Pieces are asked for in the order they will be taken. A piece taken is copied out of
// its read once that read is complete; pieces passed over are dropped.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace tembrix::media {

class DirectReads {
 public:
  // nullptr when this system or file system cannot do it (no io_uring, or O_DIRECT is
  // refused, as on tmpfs): the caller reads the usual way.
  // `cached_fd` is the same file opened the usual way (its pages in memory are found
  // through it).
  static std::unique_ptr<DirectReads> Open(const std::string& file_name, int cached_fd,
                                           int64_t file_size, int depth);
  ~DirectReads();
  DirectReads(const DirectReads&) = delete;
  DirectReads& operator=(const DirectReads&) = delete;

  int Depth() const { return depth_; }

  // Asks for the `length` bytes at `offset`, unless they are in the page cache already,
  // or as many reads as the depth are waiting to be taken (then the oldest is given up
  // for it). Pieces must be asked for at rising offsets.
  void Ask(int64_t offset, int64_t length);

  // When the bytes at [offset, offset + length) were asked for: waits for them, copies
  // them into `bytes` and returns how many there were (fewer only at the end of the
  // file). Pieces asked for before `offset` are dropped. -1 when they were not asked
  // for, or the read failed: the caller reads them itself.
  int64_t Take(int64_t offset, uint8_t* bytes, int64_t length);

 private:
  struct Slot;
  DirectReads(int fd, int64_t file_size, int depth);
  bool InPageCache(int64_t start, int64_t length);
  bool Queue(Slot& slot);
  void SubmitQueued();
  void FailAll(int error);
  void WaitFor(Slot& slot);
  void Release(Slot& slot);

  int fd_;
  const uint8_t* map_ = nullptr;  // the file, mapped only to ask which pages are in memory
  int64_t file_size_;
  int depth_;
  struct Ring;
  std::unique_ptr<Ring> ring_;
  int queued_ = 0;                 // reads prepared and not yet handed to the kernel
  int64_t queued_through_ = 0;     // the number of the last read prepared
  int64_t submitted_through_ = 0;  // of the last read handed to the kernel
  bool failed_ = false;            // the ring gave an error: no more reads through it
  std::deque<Slot*> asked_;        // in the order asked
  std::deque<Slot*> free_;
  std::unique_ptr<Slot[]> slots_;
  uint8_t* buffers_ = nullptr;  // one block for the reads of every slot
};

}  // namespace tembrix::media
