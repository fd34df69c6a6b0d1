// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/errors.h"
#include "tests/support/test_support.h"

using namespace std::string_view_literals;
namespace tembrix {
namespace {

using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;

// Tests reading a file in one go and writing one through OutputFile, with the exact error texts.
// The buffering mode decides when bytes reach the disk and so when a failure shows: with kNone at
// Write, with kBlock as late as Close. The tests read the file back by a separate path to see what
// is really there.
TEST(ReadWholeFile, ReadsBytesAsTheyAre) {
  TempDir dir;
  // The sv suffix keeps the length of 6 bytes. As a plain C string the text would end at the zero
  // byte.
  testing::WriteFileBytes(dir.File("a.dvdt"), "x\r\ny\0z"sv);
  EXPECT_EQ(ReadWholeFile(dir.File("a.dvdt")), "x\r\ny\0z"sv);
}

TEST(ReadWholeFile, NamesTheFileItCannotOpen) {
  TempDir dir;
  const std::string missing = dir.File("missing.dvdt");
  EXPECT_THAT([&] { ReadWholeFile(missing); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + missing)));
  // A folder exists, yet must give the same error as a missing file.
  EXPECT_THAT([&] { ReadWholeFile(dir.Path().string()); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + dir.Path().string())));
}

TEST(OutputFile, TruncatesAndWritesThroughAtOnce) {
  TempDir dir;
  const std::string name = dir.File("out.sub");
  testing::WriteFileBytes(name, "old contents");
  OutputFile file(name, OutputFile::Buffering::kNone);
  // Opening alone empties the file, before anything is written.
  EXPECT_EQ(ReadFileBytes(name), "");
  file.Write("abc");
  EXPECT_EQ(ReadFileBytes(name), "abc");  // visible before Close
  file.Close();
  file.Close();  // harmless
}

TEST(OutputFile, BlockBufferedBytesReachTheDiskOnClose) {
  TempDir dir;
  const std::string name = dir.File("out.sub");
  {
    OutputFile file(name, OutputFile::Buffering::kBlock);
    file.Write("abc");
    file.Write("def");
  }  // closed by the destructor
  EXPECT_EQ(ReadFileBytes(name), "abcdef");
}

TEST(OutputFile, CannotCreateNamesTheFile) {
  TempDir dir;
  const std::string name = dir.File("no/such/folder/out.sub");
  // The constructor itself throws, so no object exists to be closed.
  EXPECT_THAT([&] { OutputFile(name, OutputFile::Buffering::kNone); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + name)));
}

TEST(OutputFile, AFullDiskIsReportedAsUnableToWrite) {
  // /dev/full refuses every write with ENOSPC.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  OutputFile file("/dev/full", OutputFile::Buffering::kNone);
  EXPECT_THAT([&] { file.Write("x"); },
              ThrowsMessage<FileError>(StrEq("Unable to write to /dev/full")));
  OutputFile buffered("/dev/full", OutputFile::Buffering::kBlock);
  // This succeeds although the device is full, because the single byte only goes into the buffer.
  // The error appears when Close flushes it.
  buffered.Write("x");
  EXPECT_THAT([&] { buffered.Close(); },
              ThrowsMessage<FileError>(StrEq("Unable to write to /dev/full")));
}

}  // namespace
}  // namespace tembrix
