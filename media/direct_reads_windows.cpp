// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: no direct reads. The file is read the usual way, through the system's cache,
// which reads ahead of the frames on its own; Open() says so to the caller.
#include "media/direct_reads.h"

namespace tembrix::media {

struct DirectReads::Ring {};
struct DirectReads::Slot {};

std::unique_ptr<DirectReads> DirectReads::Open(const std::string&, int, int64_t, int) {
  return nullptr;
}

DirectReads::DirectReads(int fd, int64_t file_size, int depth)
    : fd_(fd), file_size_(file_size), depth_(depth) {}

DirectReads::~DirectReads() = default;

void DirectReads::Ask(int64_t, int64_t) {}

int64_t DirectReads::Take(int64_t, uint8_t*, int64_t) { return -1; }

}  // namespace tembrix::media
