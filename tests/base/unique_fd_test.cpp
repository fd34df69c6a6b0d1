// SPDX-License-Identifier: GPL-3.0-or-later
// UniqueFd with its system calls scripted: interrupted and short writes, interrupted
// reads, failing closes.
#include "tests/support/posix_mock.h"
// The unit under test, compiled here against the stand-ins above.
#include <gtest/gtest.h>

#include <string>

#include "core/base/unique_fd.cpp"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace mock = testing::posix_mock;
using testing::ReadFileBytes;
using testing::TempDir;

// Drives UniqueFd on real files in a temporary folder while scripted steps decide how some of its
// write, read and close calls end. A step holds the number of bytes the call takes and the errno
// it fails with, 0 for none. Once a script is used up, calls reach the file itself, so its content
// and the state of the descriptor can be checked afterwards. Scripts and call counters outlive a
// test, which is why they are reset before and after it.
class UniqueFdTest : public ::testing::Test {
 protected:
  void SetUp() override { mock::Reset(); }
  void TearDown() override { mock::Reset(); }

  UniqueFd Create() { return UniqueFd::Open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666); }
  UniqueFd OpenToRead() { return UniqueFd::Open(name_.c_str(), O_RDONLY); }

  TempDir dir_;
  // Initialized from dir_, so it has to stay declared after it.
  std::string name_ = dir_.File("file.bin");
};

// The system may give a closed number out again at the next open, so ask before anything else is
// opened.
bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST_F(UniqueFdTest, WriteAllGoesOnAfterInterruptionsAndShortWrites) {
  UniqueFd fd = Create();
  ASSERT_TRUE(fd.IsValid());
  // The successful steps take 3, 1 and 2 bytes ("hel", "l", "o,"), which leaves " world" for a
  // sixth call. Resuming at a wrong offset would show in the file's content.
  mock::write_script.steps = {{0, EINTR}, {3, 0}, {0, EINTR}, {1, 0}, {2, 0}};
  ASSERT_TRUE(fd.WriteAll("hello, world"));
  EXPECT_TRUE(mock::write_script.steps.empty());
  EXPECT_EQ(mock::write_script.calls, 6);  // the five scripted, then the rest at once
  ASSERT_TRUE(fd.Close());
  EXPECT_EQ(ReadFileBytes(name_), "hello, world");
}

TEST_F(UniqueFdTest, WriteAllStopsAtAnErrorOrAWriteThatTakesNothing) {
  struct Case {
    const char* what;
    mock::Step step;
    int expected_errno;
  };
  for (const Case& c : {Case{"I/O error", {0, EIO}, EIO}, Case{"full disk", {0, ENOSPC}, ENOSPC},
                        Case{"nothing taken", {0, 0}, ENOSPC}}) {
    mock::Reset();
    UniqueFd fd = Create();
    mock::write_script.steps = {{2, 0}, c.step};
    // The full-disk case leaves ENOSPC behind. Clearing errno proves that WriteAll sets it itself
    // in the last case, where a write of 0 bytes brings no error code of its own.
    errno = 0;
    EXPECT_FALSE(fd.WriteAll("abcdef")) << c.what;
    EXPECT_EQ(errno, c.expected_errno) << c.what;
    EXPECT_EQ(mock::write_script.calls, 2) << c.what;  // no retry after the failure
    fd.Close();
    EXPECT_EQ(ReadFileBytes(name_), "ab") << c.what;
  }
}

TEST_F(UniqueFdTest, ReadRetriesInterruptionsAndReportsErrors) {
  testing::WriteFileBytes(name_, "data");
  const UniqueFd fd = OpenToRead();
  char buffer[16];
  mock::read_script.steps = {{0, EINTR}, {0, EINTR}, {2, 0}};
  EXPECT_EQ(fd.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "da");
  EXPECT_EQ(mock::read_script.calls, 3);
  mock::read_script.steps = {{0, EIO}};
  EXPECT_EQ(fd.Read(buffer, sizeof buffer), -1);
  EXPECT_EQ(errno, EIO);
  // The script is used up, so this reads the file. The failed step consumed nothing, which leaves
  // the two bytes "ta"; the read after it meets the end of the file and gives 0.
  EXPECT_EQ(fd.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(fd.Read(buffer, sizeof buffer), 0);
}

TEST_F(UniqueFdTest, CloseReleasesTheDescriptorAndReportsRealErrorsOnly) {
  struct Case {
    int error;
    bool reported_ok;
  };
  // EINTR counts as success because Linux has already released the descriptor by then; a second
  // close could hit a number that another open has since received. After EIO the descriptor is
  // gone too, but the error is reported.
  for (const Case& c : {Case{0, true}, Case{EINTR, true}, Case{EIO, false}}) {
    UniqueFd fd = Create();
    const int raw = fd.Get();
    mock::close_script.steps = {{0, c.error}};
    EXPECT_EQ(fd.Close(), c.reported_ok) << c.error;
    EXPECT_FALSE(fd.IsValid());
    EXPECT_FALSE(IsOpenDescriptor(raw)) << c.error;
    EXPECT_TRUE(fd.Close());  // closing nothing
  }
}

TEST_F(UniqueFdTest, OwnershipMovesAndTheOwnerClosesOnce) {
  int raw = -1;
  {
    UniqueFd first = Create();
    raw = first.Get();
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(second.Get(), raw);
    UniqueFd third = OpenToRead();
    const int replaced = third.Get();
    third = std::move(second);
    EXPECT_FALSE(IsOpenDescriptor(replaced));  // the descriptor it held is closed
    EXPECT_EQ(third.Get(), raw);
    EXPECT_TRUE(IsOpenDescriptor(raw));
  }
  EXPECT_FALSE(IsOpenDescriptor(raw));
  // One close is for the descriptor that third gave up in the assignment, the other for raw at the
  // end of the scope. The moved-from first and second add none.
  EXPECT_EQ(mock::close_script.calls, 2);
}

TEST_F(UniqueFdTest, OpeningNoNameFailsAsAMissingFile) {
  errno = 0;
  const UniqueFd fd = UniqueFd::Open("", O_RDONLY);
  EXPECT_FALSE(fd.IsValid());
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace tembrix
