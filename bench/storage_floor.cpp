// SPDX-License-Identifier: GPL-3.0-or-later
// What a scan from the storage cannot go below on this machine, piece by piece, for
// bench/extract_storage.sh (which drops the page cache before each run):
//   bench_storage_floor --nothing         returns at once: the start-up of a program that
//                                         loads only the media libraries (libav*, liburing)
//   bench_storage_floor --open FILE       opens FILE as a scan does (libavformat's header
//                                         and index, the first frame) and prints the time
//   bench_storage_floor --heads FILE N    reads N pages of 4 KiB spread evenly over FILE,
//                                         straight from the storage (O_DIRECT), 512 in
//                                         flight through io_uring, handed over 32 at a time,
//                                         as the scan reads the frames' heads
#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "media/dv_file_reader.h"
#include "media/input_file.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int OpenOnly(const std::string& file_name) {
  const auto start = std::chrono::steady_clock::now();
  try {
    auto reader = tembrix::media::OpenDvFileWithMode(file_name, tembrix::media::ReadMode::kHeads);
    std::printf("%.4f\n", SecondsSince(start));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

int ReadPages(const std::string& file_name, long long count) {
  constexpr unsigned kDepth = 512;
  constexpr unsigned kBatch = 32;
  constexpr long long kPage = 4096;
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || count <= 0) {
    std::fprintf(stderr, "Cannot open file %s: %s\n", file_name.c_str(), std::strerror(errno));
    return 1;
  }
  const long long step = info.st_size / count;
  io_uring ring{};
  void* buffers = nullptr;
  if (io_uring_queue_init(kDepth, &ring, 0) != 0 ||
      ::posix_memalign(&buffers, kPage, kDepth * kPage) != 0) {
    std::fprintf(stderr, "io_uring is not available here\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  long long asked = 0, done = 0, in_flight = 0;
  unsigned queued = 0;
  while (done < count) {
    while (asked < count && in_flight + queued < kDepth) {
      io_uring_sqe* entry = io_uring_get_sqe(&ring);
      const long long offset = (asked * step + 10002) / kPage * kPage;
      io_uring_prep_read(entry, fd, static_cast<char*>(buffers) + (asked % kDepth) * kPage, kPage,
                         static_cast<unsigned long long>(offset));
      ++asked;
      if (++queued == kBatch) in_flight += io_uring_submit(&ring), queued = 0;
    }
    if (queued > 0) in_flight += io_uring_submit(&ring), queued = 0;
    io_uring_cqe* completion = nullptr;
    if (io_uring_wait_cqe(&ring, &completion) != 0 || completion->res < 0) {
      std::fprintf(stderr, "Cannot read file %s\n", file_name.c_str());
      return 1;
    }
    io_uring_cqe_seen(&ring, completion);
    ++done;
    --in_flight;
  }
  std::printf("%.4f\n", SecondsSince(start));
  io_uring_queue_exit(&ring);
  std::free(buffers);
  ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--nothing") return 0;
  if (mode == "--open" && argc == 3) return OpenOnly(argv[2]);
  if (mode == "--heads" && argc == 4) return ReadPages(argv[2], std::atoll(argv[3]));
  std::fputs("Usage: bench_storage_floor --nothing | --open FILE | --heads FILE PAGES\n", stderr);
  return 1;
}
