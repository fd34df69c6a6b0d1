// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <liburing.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "media/direct_reads.h"

namespace tembrix::media {
namespace {

// O_DIRECT reads start and end on the storage's block boundaries; a page is a multiple
// of every block size a file system here uses.
constexpr int64_t kAlignment = 4096;
// The largest piece one read brings (a frame's head and the page after it).
constexpr int64_t kSlotSize = 4 * kAlignment;
// Reads prepared before they are handed to the kernel in one call. On a virtual disk a scan
// of 15000 frames took 0.26-0.32 s with batches of 32, 0.34-0.41 s one by one, 0.30-0.31 s
// in batches of 8 (256 in flight; the whole run, start-up included).
constexpr int kSubmitBatch = 32;

int64_t AlignDown(int64_t value) { return value - value % kAlignment; }
int64_t AlignUp(int64_t value) { return AlignDown(value + kAlignment - 1); }

}  // namespace

struct DirectReads::Ring {
  io_uring ring{};
};

struct DirectReads::Slot {
  uint8_t* buffer = nullptr;
  int64_t start = 0;  // of the aligned read
  int64_t length = 0;
  int64_t wanted_offset = 0;  // the piece asked for
  int64_t wanted_length = 0;
  int64_t result = 0;  // bytes read, or -errno
  int64_t number = 0;  // in the order the reads were prepared
  bool in_flight = false;
};

std::unique_ptr<DirectReads> DirectReads::Open(const std::string& file_name, int cached_fd,
                                               int64_t file_size, int depth) {
  if (::sysconf(_SC_PAGESIZE) != kAlignment) return nullptr;
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::unique_ptr<DirectReads> reads(new DirectReads(fd, file_size, depth));
  void* map = ::mmap(nullptr, static_cast<size_t>(file_size), PROT_READ, MAP_SHARED, cached_fd, 0);
  if (map != MAP_FAILED) reads->map_ = static_cast<const uint8_t*>(map);
  if (io_uring_queue_init(static_cast<unsigned>(depth), &reads->ring_->ring, 0) != 0) {
    reads->ring_.reset();
    return nullptr;
  }
  void* buffers = nullptr;
  if (::posix_memalign(&buffers, kAlignment, static_cast<size_t>(depth * kSlotSize)) != 0)
    return nullptr;
  reads->buffers_ = static_cast<uint8_t*>(buffers);
  for (size_t i = 0; i < static_cast<size_t>(depth); ++i) {
    reads->slots_[i].buffer = reads->buffers_ + i * kSlotSize;
    reads->free_.push_back(&reads->slots_[i]);
  }
  return reads;
}

DirectReads::DirectReads(int fd, int64_t file_size, int depth)
    : fd_(fd),
      file_size_(file_size),
      depth_(depth),
      ring_(std::make_unique<Ring>()),
      slots_(std::make_unique<Slot[]>(static_cast<size_t>(depth))) {}

DirectReads::~DirectReads() {
  if (ring_ != nullptr) {
    for (Slot* slot : asked_) WaitFor(*slot);  // the kernel writes into the buffers
    io_uring_queue_exit(&ring_->ring);
  }
  // After a failure the kernel may still write into buffers of reads given up: they stay.
  if (!failed_) std::free(buffers_);
  if (map_ != nullptr) ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(file_size_));
  ::close(fd_);
}

void DirectReads::Ask(int64_t offset, int64_t length) {
  if (failed_ || length <= 0 || offset < 0 || offset >= file_size_) return;
  const int64_t start = AlignDown(offset);
  const int64_t end = AlignUp(std::min(offset + length, file_size_));
  if (end - start > kSlotSize) return;  // taken the usual way
  if (!asked_.empty() && offset < asked_.back()->wanted_offset) return;
  if (InPageCache(start, end - start)) return;  // taken from there
  if (free_.empty()) {
    Slot* oldest = asked_.front();
    asked_.pop_front();
    Release(*oldest);
  }
  Slot* slot = free_.front();
  free_.pop_front();
  slot->start = start;
  slot->length = end - start;
  slot->wanted_offset = offset;
  slot->wanted_length = length;
  if (!Queue(*slot)) {
    free_.push_back(slot);
    return;
  }
  asked_.push_back(slot);
  if (queued_ >= kSubmitBatch) SubmitQueued();
}

bool DirectReads::InPageCache(int64_t start, int64_t length) {
  if (map_ == nullptr) return false;
  // Asked for the piece's own pages: each question costs about a microsecond, a question
  // for a long stretch as much for every page in it.
  unsigned char in_memory[kSlotSize / kAlignment] = {};
  if (::mincore(const_cast<uint8_t*>(map_ + start), static_cast<size_t>(length), in_memory) != 0)
    return false;
  for (int64_t page = 0; page < length / kAlignment; ++page) {
    if ((in_memory[page] & 1) == 0) return false;
  }
  return true;
}

bool DirectReads::Queue(Slot& slot) {
  io_uring_sqe* entry = io_uring_get_sqe(&ring_->ring);
  if (entry == nullptr) {
    SubmitQueued();
    entry = io_uring_get_sqe(&ring_->ring);
    if (entry == nullptr) return false;
  }
  io_uring_prep_read(entry, fd_, slot.buffer, static_cast<unsigned>(slot.length),
                     static_cast<uint64_t>(slot.start));
  io_uring_sqe_set_data(entry, &slot);
  slot.in_flight = true;
  slot.number = ++queued_through_;
  ++queued_;
  return true;
}

void DirectReads::SubmitQueued() {
  while (queued_ > 0) {
    const int submitted = io_uring_submit(&ring_->ring);
    if (submitted == -EINTR) continue;
    if (submitted <= 0) {  // should not happen; give the reads in hand up
      FailAll(submitted < 0 ? submitted : -EIO);
      return;
    }
    queued_ -= std::min(queued_, submitted);
  }
  submitted_through_ = queued_through_;
}

void DirectReads::FailAll(int error) {
  // Reads that never reached the kernel, or whose end cannot be seen: nothing of them
  // is used, and the caller reads the pieces itself.
  for (Slot* asked : asked_) asked->in_flight = false, asked->result = error;
  queued_ = 0;
  failed_ = true;
}

void DirectReads::WaitFor(Slot& slot) {
  // Reads still in hand go out with this one; those handed to the kernel are waited for
  // as they are, so that the next batch fills.
  if (slot.in_flight && slot.number > submitted_through_) SubmitQueued();
  while (slot.in_flight) {
    io_uring_cqe* completion = nullptr;
    const int error = io_uring_wait_cqe(&ring_->ring, &completion);
    if (error == -EINTR) continue;
    if (error != 0) {  // should not happen; give every read up
      FailAll(error);
      slot.in_flight = false;
      slot.result = error;
      return;
    }
    auto* done = static_cast<Slot*>(io_uring_cqe_get_data(completion));
    done->result = completion->res;
    done->in_flight = false;
    io_uring_cqe_seen(&ring_->ring, completion);
  }
}

void DirectReads::Release(Slot& slot) {
  WaitFor(slot);
  free_.push_back(&slot);
}

int64_t DirectReads::Take(int64_t offset, uint8_t* bytes, int64_t length) {
  while (!asked_.empty() && asked_.front()->wanted_offset < offset) {
    Slot* passed = asked_.front();
    asked_.pop_front();
    Release(*passed);
  }
  if (asked_.empty()) return -1;
  Slot& slot = *asked_.front();
  if (slot.wanted_offset != offset || length > slot.wanted_length) return -1;
  asked_.pop_front();
  WaitFor(slot);
  int64_t taken = -1;
  if (slot.result >= 0) {
    const int64_t available = slot.result - (offset - slot.start);
    // A short read before the end of the file: leave it to the usual read.
    if (available >= length || slot.start + slot.result >= file_size_) {
      taken = std::clamp<int64_t>(available, 0, length);
      std::memcpy(bytes, slot.buffer + (offset - slot.start), static_cast<size_t>(taken));
    }
  }
  free_.push_back(&slot);
  return taken;
}

}  // namespace tembrix::media
