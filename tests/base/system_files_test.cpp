// SPDX-License-Identifier: GPL-3.0-or-later
// The system's file calls behind system_files.h, on Linux and (under Wine) on Windows
// alike: UTF-8 names with Chinese characters and blanks, names past Windows' 260
// characters, a rename over an existing file, the facts of files and folders.
#include "core/base/system_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/utf8_path.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// Writes `bytes` to a new file through the system calls.
void Create(const std::string& name, const std::string& bytes) {
  const int fd = sys::Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(fd, 0) << name << ": " << errno;
  ASSERT_EQ(sys::Write(fd, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  ASSERT_EQ(sys::Sync(fd), 0);
  ASSERT_EQ(sys::Close(fd), 0);
}

std::string Read(const std::string& name) {
  const int fd = sys::Open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return "<cannot open>";
  std::string bytes(64, '\0');
  const long n = sys::Read(fd, bytes.data(), bytes.size());
  sys::Close(fd);
  bytes.resize(static_cast<size_t>(std::max(n, 0L)));
  return bytes;
}

// A folder under `dir` whose path is past 300 characters, made one level at a time.
std::string LongFolder(const TempDir& dir) {
  std::string folder = dir.Path().string();
  while (folder.size() < 300) {
    folder += "/很长的文件夹名称 long folder name";
    EXPECT_TRUE(std::filesystem::create_directory(Utf8Path(folder))) << folder;
  }
  return folder;
}

TEST(SystemFiles, WritesRenamesAndListsChineseNamesWithBlanks) {
  TempDir dir;
  for (const std::string& folder : {dir.Path().string(), LongFolder(dir)}) {
    SCOPED_TRACE(folder.size());
    const std::string target = folder + "/春节 录像.dvdt";
    const std::string scratch = target + ".part-1";
    Create(target, "older");
    Create(scratch, "newer");
    ASSERT_EQ(sys::RenameReplacing(scratch.c_str(), target.c_str()), 0) << errno;
    EXPECT_EQ(Read(target), "newer");
    EXPECT_EQ(Read(scratch), "<cannot open>");
    std::vector<std::string> names;
    ASSERT_TRUE(sys::ListFolder(folder, [&](const std::string& name) { names.push_back(name); }));
    EXPECT_NE(std::find(names.begin(), names.end(), "春节 录像.dvdt"), names.end());
    sys::FileFacts facts;
    ASSERT_EQ(sys::Facts(target.c_str(), facts), 0);
    EXPECT_EQ(facts.kind, sys::FileKind::kRegular);
    EXPECT_EQ(facts.size, 5);
    ASSERT_EQ(sys::Facts(folder.c_str(), facts), 0);
    EXPECT_EQ(facts.kind, sys::FileKind::kFolder);
    EXPECT_EQ(sys::Remove(target.c_str()), 0);
    EXPECT_NE(sys::Facts(target.c_str(), facts), 0);
    EXPECT_EQ(errno, ENOENT);
  }
}

TEST(SystemFiles, ReadsAtAnOffsetAndTellsADescriptorsFile) {
  TempDir dir;
  const std::string name = dir.File("录像.dv");
  Create(name, "0123456789");
  const int fd = sys::Open(name.c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  char bytes[4] = {};
  EXPECT_EQ(sys::ReadAt(fd, bytes, 4, 6), 4);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_EQ(sys::ReadAt(fd, bytes, 4, 10), 0);  // the end of the file
  sys::FileFacts facts;
  ASSERT_EQ(sys::DescriptorFacts(fd, facts), 0);
  EXPECT_EQ(facts.kind, sys::FileKind::kRegular);
  EXPECT_EQ(facts.size, 10);
  sys::Close(fd);
  EXPECT_EQ(ReadFileBytes(Utf8Path(name)), "0123456789");
}

// A scratch file written now by this process is not stale; one of a free process id is.
TEST(SystemFiles, ARunningProcessIsNotGoneAndAFreeIdIs) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  EXPECT_FALSE(sys::ProcessIsGone(sys::ProcessId(), now));
  // Process ids are far below this on both systems.
  EXPECT_TRUE(sys::ProcessIsGone(0x7FFFFFF0L, now));
}

TEST(SystemFiles, ACreatedUniqueFileHasTheSuffixAndIsNew) {
  TempDir dir;
  std::string first, second;
  const int a = sys::CreateUniqueFile(dir.Path().string(), "burn-in-", ".ass", first);
  const int b = sys::CreateUniqueFile(dir.Path().string(), "burn-in-", ".ass", second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.ends_with(".ass")) << first;
  sys::Close(a);
  sys::Close(b);
}

// A folder made at a Chinese name with blanks (and past 260 characters) is there once: the
// second try says it exists; a file opened anew there loses its old bytes.
TEST(SystemFiles, MakesAFolderOnceAndOpensAFileInItAnew) {
  TempDir dir;
  for (const std::string& parent : {dir.Path().string(), LongFolder(dir)}) {
    SCOPED_TRACE(parent.size());
    const std::string folder = parent + "/第一 盘";
    ASSERT_EQ(sys::CreateFolder(folder.c_str()), 0) << errno;
    EXPECT_NE(sys::CreateFolder(folder.c_str()), 0);
    EXPECT_EQ(errno, EEXIST);
    sys::FileFacts facts;
    ASSERT_EQ(sys::LinkFacts(folder.c_str(), facts), 0);
    EXPECT_EQ(facts.kind, sys::FileKind::kFolder);
    const std::string name = folder + "/春节 录像.ass";
    EXPECT_LT(sys::OpenOwnFileAnew(name.c_str()), 0);  // it opens only a file that is there
    EXPECT_EQ(errno, ENOENT);
    Create(name, "an older and longer script");
    const int fd = sys::OpenOwnFileAnew(name.c_str());
    ASSERT_GE(fd, 0) << errno;
    ASSERT_EQ(sys::Write(fd, "new", 3), 3);
    ASSERT_EQ(sys::Close(fd), 0);
    EXPECT_EQ(Read(name), "new");
  }
}

// A plain file's name is not a descriptor's, even when it is called like one.
TEST(SystemFiles, AFileCalledStdoutIsNoDescriptorName) {
  TempDir dir;
  for (const char* file : {"stdout", "fd", "1", "CONOUT"}) {
    const std::string name = dir.File(file);
    Create(name, "x");
    EXPECT_FALSE(sys::IsDescriptorName(name)) << name;
  }
}

}  // namespace
}  // namespace tembrix
