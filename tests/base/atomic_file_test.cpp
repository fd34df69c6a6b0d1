// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/base/errors.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace tembrix {
namespace {

using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
// type. A failed stat is reported with EXPECT because ASSERT cannot be used in a function that
// returns a value.
mode_t ModeOf(const std::string& name) {
  struct stat info;
  EXPECT_EQ(::stat(name.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(ReplaceFileAtomically, ReplacesContentsAndKeepsPermissions) {
  TempDir dir;
  const std::string name = dir.File("p.ini");
  ReplaceFileAtomically(name, "new\r\n");
  EXPECT_EQ(ReadFileBytes(name), "new\r\n");
  // The mask can be read only by setting it, so the second call puts it back at once. A new file
  // gets what an ordinary create would give: 0644 under a mask of 022.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(name), 0666 & ~mask);

  // Under a mask of 022 a fresh file would be 0644, so 0640 after the second write shows that the
  // mode was taken over from the old file.
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  ReplaceFileAtomically(name, "newer\r\n");
  EXPECT_EQ(ReadFileBytes(name), "newer\r\n");
  EXPECT_EQ(ModeOf(name), 0640u);
  // Only the file itself is left in the folder: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// The name is 254 bytes long, and common file systems allow 255. A temporary name made by adding a
// suffix to it would be too long. The first call creates the file, the second replaces it.
TEST(ReplaceFileAtomically, WorksForANameNearTheLengthLimit) {
  TempDir dir;
  const std::string name = dir.File(std::string(250, 'n') + ".ini");
  ReplaceFileAtomically(name, "a");
  ReplaceFileAtomically(name, "b");
  EXPECT_EQ(ReadFileBytes(name), "b");
}

TEST(ReplaceFileAtomically, KeepsTheOwnerOfAFileSavedByRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  const std::string name = dir.File("users.ini");
  WriteFileBytes(name, "old");
  // A file newly made by root belongs to root, so the replacement keeps this owner and group only
  // if they are carried over.
  ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
  ReplaceFileAtomically(name, "new");
  struct stat info;
  ASSERT_EQ(::stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
}

// A rename onto the link's own name would put a plain file in the link's place and leave the
// target old. Both are checked: the link is still one, and the target has the new bytes.
TEST(ReplaceFileAtomically, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  TempDir dir;
  const std::string target = dir.File("real.ini");
  const std::string link = dir.File("link.ini");
  WriteFileBytes(target, "old");
  fs::create_symlink(target, link);
  ReplaceFileAtomically(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), "new");
}

TEST(ReplaceFileAtomically, RefusedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string read_only = dir.File("read-only.ini");
  const std::string old_bytes = "[A]\r\nx=1\r\n";
  WriteFileBytes(read_only, old_bytes);
  // Renaming over a file needs write permission on its folder, not on the file, so a refusal here
  // takes a check of the file itself.
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  const std::string missing_folder = dir.File("no/such/folder/p.ini");
  const std::string a_folder = dir.File("folder.ini");
  fs::create_directory(a_folder);

  const std::pair<std::string, std::string> cases[] = {
      {read_only, "Permission denied"},
      {missing_folder, "No such file or directory"},
      {a_folder, "Is a directory"},
      {""s, "No such file or directory"},
  };
  for (const auto& [name, reason] : cases) {
    // The init-capture gives the lambda a plain reference, since capturing a structured binding
    // directly is allowed only from C++20 on. The whole message is compared, with the name as the
    // caller gave it.
    EXPECT_THAT(
        [&name = name] { ReplaceFileAtomically(name, "new"); },
        ThrowsMessage<FileError>(StrEq("Unable to write to " + name + " (" + reason + ")")));
  }
  EXPECT_EQ(ReadFileBytes(read_only), old_bytes);
  EXPECT_EQ(ModeOf(read_only), 0444u);
  EXPECT_FALSE(fs::exists(missing_folder));
  EXPECT_TRUE(fs::is_directory(a_folder));
  // The two entries are read-only.ini and folder.ini, so no refused write left a temporary file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace tembrix
