// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/direct_reads.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/unique_fd.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::TempDir;

// A file whose every byte tells its place, of an odd size, on the disk (not tmpfs, which
// refuses O_DIRECT).
std::string MakeFile(const TempDir& dir, int64_t size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  for (int64_t i = 0; i < size; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + i / 251);
  const std::string path = dir.File("numbers.bin");
  testing::WriteFileBytes(path, bytes);
  return path;
}

TEST(DirectReads, HandsOutThePiecesAskedForAndLeavesTheRestToTheCaller) {
  TempDir dir;
  const int64_t size = 1'000'003;
  const std::string path = MakeFile(dir, size);
  const std::string bytes = testing::ReadFileBytes(path);
  // The file just written is in the page cache: drop it, so that the reads go to the disk.
  const UniqueFd cached = UniqueFd::Open(path.c_str(), O_RDONLY);
  ASSERT_TRUE(cached.IsValid());
  ::fdatasync(cached.Get());
  ::posix_fadvise(cached.Get(), 0, 0, POSIX_FADV_DONTNEED);
  auto reads = media::DirectReads::Open(path, cached.Get(), size, 8);
  if (reads == nullptr) GTEST_SKIP() << "io_uring or O_DIRECT is not available here";

  // More pieces asked for than reads in flight: the oldest are given up, not lost. They
  // go to the kernel in batches; each piece waited for is read whole.
  std::vector<int64_t> offsets;
  for (int64_t offset = 100; offset < size; offset += 144'000 / 3 + 17) offsets.push_back(offset);
  for (int64_t offset : offsets) reads->Ask(offset, 480);
  int taken = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    std::vector<uint8_t> piece(480);
    const int64_t n = reads->Take(offsets[i], piece.data(), 480);
    if (n < 0) continue;  // given up: the caller reads it itself
    ++taken;
    ASSERT_EQ(n, std::min<int64_t>(480, size - offsets[i]));
    EXPECT_EQ(std::string(piece.begin(), piece.begin() + n), bytes.substr(offsets[i], n))
        << offsets[i];
  }
  EXPECT_EQ(taken, 8);  // the newest eight

  const struct {
    int64_t offset, asked, taken_length;
    int64_t expected;  // -1: not handed out
  } cases[] = {
      {4096 * 3, 512, 512, 512},        // on a page boundary
      {4096 * 5 - 100, 300, 300, 300},  // across two pages
      {size - 50, 480, 480, 50},        // the end of the file
      {70'000, 480, 1000, -1},          // more than was asked for
  };
  for (const auto& c : cases) {
    reads->Ask(c.offset, c.asked);
    std::vector<uint8_t> piece(static_cast<size_t>(c.taken_length));
    const int64_t n = reads->Take(c.offset, piece.data(), c.taken_length);
    EXPECT_EQ(n, c.expected) << c.offset;
    if (n > 0) {
      EXPECT_EQ(std::string(piece.begin(), piece.begin() + n), bytes.substr(c.offset, n));
    }
  }
  // Passing over pieces asked for drops them; one never asked for is not handed out.
  reads->Ask(200'000, 100);
  reads->Ask(300'000, 100);
  std::vector<uint8_t> piece(100);
  EXPECT_EQ(reads->Take(300'000, piece.data(), 100), 100);
  EXPECT_EQ(reads->Take(200'000, piece.data(), 100), -1);
  EXPECT_EQ(reads->Take(400'000, piece.data(), 100), -1);

  // With the file in memory again, nothing is asked for: the caller reads the pieces from
  // the page cache.
  ASSERT_EQ(testing::ReadFileBytes(path), bytes);
  auto warm = media::DirectReads::Open(path, cached.Get(), size, 8);
  ASSERT_NE(warm, nullptr);
  for (int64_t offset : {int64_t{500'001}, int64_t{600'000}, size - 10}) {
    warm->Ask(offset, 480);
    std::vector<uint8_t> again(480);
    EXPECT_EQ(warm->Take(offset, again.data(), 480), -1) << offset;
  }
}

}  // namespace
}  // namespace tembrix
