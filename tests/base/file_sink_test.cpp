// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs written under scratch names and renamed when complete; devices, FIFOs and
// standard output written in place; stale scratch files removed; names shown escaped.
#include "core/base/file_sink.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/temporary_file.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using ::testing::StartsWith;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Runs FileSink, CompanionFiles, TemporaryFile and ShownFileName on real files and judges them
// from outside, by reading files back, listing folders and checking modes. A sink opens its output
// on construction, takes bytes through Write and gives a regular file its final name at Commit;
// dropped before that, it must leave the folder as it found it. Most tests work in a TempDir of
// their own. The scratch notice and the vector it fills are shared by the whole process, so the
// test that uses them empties the vector, installs the callback and takes it out again.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives entries in no fixed order, and ElementsAre compares position by
  // position.
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& name) {
  // stat follows links, so for a link this is the mode of its target. If the call fails, the
  // zeroed struct yields mode 0.
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0);
  // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
  return info.st_mode & 07777;
}

TEST(FileSink, AFileAppearsUnderItsNameOnlyWhenCommitted) {
  TempDir dir;
  const std::string name = dir.File("tape.srt");
  WriteFileBytes(name, "older");
  // Under the common umask of 022 a new file would get 0644, so finding 0640 after the commit
  // shows that the replacement took over the older file's mode.
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  {
    // Without buffering the bytes reach the scratch file at once, which the read through WriteName
    // before Commit depends on.
    FileSink sink(name, FileSink::Buffering::kNone);
    EXPECT_FALSE(sink.InPlace());
    EXPECT_THAT(sink.WriteName(), StartsWith(name + ".part-"));
    sink.Write("newer");
    // While it is written, the older file stays and the new one grows beside it.
    EXPECT_EQ(ReadFileBytes(name), "older");
    EXPECT_EQ(ReadFileBytes(sink.WriteName()), "newer");
    sink.Commit();
  }
  EXPECT_EQ(ReadFileBytes(name), "newer");
  EXPECT_EQ(ModeOf(name), 0640u);
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("tape.srt"));

  {  // A sink dropped without Commit leaves the file as it was, and no scratch file.
    // With block buffering the bytes may still be in memory when the sink is destroyed; neither
    // they nor a scratch file may show up in the folder.
    FileSink sink(name, FileSink::Buffering::kBlock);
    sink.Write("never seen");
  }
  EXPECT_EQ(ReadFileBytes(name), "newer");
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("tape.srt"));
}

TEST(FileSink, FollowsALinkAndKeepsIt) {
  TempDir dir;
  fs::create_directory(dir.File("real"));
  const std::string target = dir.File("real/tape.sub");
  const std::string link = dir.File("tape.sub");
  WriteFileBytes(target, "older");
  // The link's text is relative, so it is resolved from the folder the link lies in, not from the
  // working directory.
  fs::create_symlink("real/tape.sub", link);
  FileSink sink(link, FileSink::Buffering::kNone);
  EXPECT_THAT(sink.WriteName(), StartsWith(target + ".part-"));  // beside the file it names
  sink.Write("newer");
  sink.Commit();
  // A rename onto the link's own name would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), "newer");

  // A link to a name where nothing is yet makes that file.
  const std::string dangling = dir.File("new.sub");
  fs::create_symlink("real/new.sub", dangling);
  FileSink fresh(dangling, FileSink::Buffering::kNone);
  fresh.Write("x");
  fresh.Commit();
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadFileBytes(dir.File("real/new.sub")), "x");
}

TEST(FileSink, DevicesFifosAndStandardOutputAreWrittenInPlace) {
  TempDir dir;
  // A link to a device is written through: neither the link nor the device is replaced.
  const std::string to_null = dir.File("null.sub");
  fs::create_symlink("/dev/null", to_null);
  for (const std::string& name : {std::string("/dev/null"), to_null}) {
    FileSink sink(name, FileSink::Buffering::kBlock);
    EXPECT_TRUE(sink.InPlace()) << name;
    // WriteName gives the resolved device for the link, while a name that is already the device
    // stays as it is.
    EXPECT_EQ(sink.WriteName(), name == to_null ? "/dev/null" : name);
    sink.Write("gone");
    sink.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(to_null));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const std::string fifo = dir.File("fifo.sub");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing blocks until someone opens it for reading, so the reader needs a
  // thread of its own, started before the sink.
  std::thread reader([&] { received = ReadFileBytes(fifo); });
  {
    FileSink sink(fifo, FileSink::Buffering::kBlock);
    EXPECT_TRUE(sink.InPlace());
    sink.Write("through the pipe");
    sink.Commit();
  }
  // The reader sees the end of the data only when the write end is closed. The sink's scope has
  // ended by now; joining inside it could wait forever. The join also makes `received` ready to
  // read here.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // Neither in-place output left a scratch file beside its name.
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("fifo.sub", "null.sub"));

  // The skip returns from the test, so this check stands last, after all those that need no
  // /dev/full.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // This device fails every write with ENOSPC. Without buffering the error comes out of Write
  // itself, not out of a later flush.
  FileSink full("/dev/full", FileSink::Buffering::kNone);
  EXPECT_THAT([&] { full.Write("x"); },
              ThrowsMessage<FileError>(
                  ::testing::StrEq("Unable to write to /dev/full (No space left on device)")));
}

// A name of an open descriptor stands for the file it is open on, which is written
// through, even a regular file; any other regular file is replaced by a rename, in
// whichever folder it lies.
TEST(FileSink, DescriptorNamesAreWrittenThroughAndOtherRegularFilesReplaced) {
  TempDir dir;
  const std::string opened = dir.File("opened.dvdt");
  // The descriptor must stay open through the loop, since the names below exist only as long as it
  // does.
  const int fd = ::open(opened.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string number = std::to_string(fd);
  const std::string to_fd = dir.File("to-fd.dvdt");
  fs::create_symlink("/dev/fd/" + number, to_fd);
  for (const std::string& name :
       {"/dev/fd/" + number, "/proc/self/fd/" + number, "/proc/thread-self/fd/" + number, to_fd}) {
    FileSink sink(name, FileSink::Buffering::kBlock);
    EXPECT_TRUE(sink.InPlace()) << name;
    sink.Write(name + "\n");
    sink.Commit();
    // Each pass writes its own name and the match is exact, so bytes left from the pass before
    // would fail it: a sink on a descriptor's name starts the file anew.
    EXPECT_EQ(ReadFileBytes(opened), name + "\n");
  }
  ::close(fd);
  EXPECT_TRUE(fs::is_symlink(to_fd));
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("opened.dvdt", "to-fd.dvdt"));

  // /dev/shm is a folder like any other.
  std::error_code ignored;
  // The overload with an error code reports a missing folder as false instead of throwing.
  if (!fs::is_directory("/dev/shm", ignored) || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no /dev/shm";
  // This folder is shared by the whole system, so the process id keeps test runs at the same time
  // apart.
  const std::string shared = "/dev/shm/tembrix-test-" + std::to_string(::getpid()) + ".dvdt";
  WriteFileBytes(shared, "older");
  {
    FileSink sink(shared, FileSink::Buffering::kNone);
    EXPECT_FALSE(sink.InPlace());
    EXPECT_THAT(sink.WriteName(), StartsWith(shared + ".part-"));
    sink.Write("newer");
    EXPECT_EQ(ReadFileBytes(shared), "older");
  }  // not committed
  EXPECT_EQ(ReadFileBytes(shared), "older");
  // The file lies outside the TempDir, so it has to be removed by hand.
  fs::remove(shared);
}

// Where the thread refuses links, a link at an output's name is refused whatever it
// names, with the reason; the file it names stays as it was. Other threads, and this
// one once the scope is gone, follow links again.
TEST(FileSink, ALinkAtAnOutputsNameIsRefusedWhereTheThreadRefusesLinks) {
  TempDir dir;
  const std::string victim = dir.File("notes.txt");
  WriteFileBytes(victim, "my notes");
  fs::create_directory(dir.File("elsewhere"));
  // The four targets are an existing file, a name with nothing there, a device and another link,
  // which leads on to the existing file.
  struct Link {
    const char* name;
    std::string to;
  } const links[] = {
      {"tape.srt", victim},
      {"tape.sub", dir.File("nothing-yet.sub")},
      {"tape.vtt", "/dev/null"},
      {"tape.ass", "tape.srt"},
  };
  for (const Link& link : links) fs::create_symlink(link.to, dir.File(link.name));
  fs::create_symlink(dir.File("elsewhere"), dir.File("clips"));
  const std::string reason =
      " (a symbolic link: a batch does not follow links at the names it gives its outputs)";
  {
    // The setting lasts as long as this object and holds for this thread only.
    const OutputLinksScope refuse(OutputLinks::kRefuse);
    EXPECT_EQ(CurrentOutputLinks(), OutputLinks::kRefuse);
    for (const Link& link : links) {
      const std::string name = dir.File(link.name);
      EXPECT_THAT(
          [&] { FileSink sink(name, FileSink::Buffering::kNone); },
          ThrowsMessage<FileError>(::testing::StrEq("Cannot create file " + name + reason)));
      CompanionFiles pictures;
      // Add refuses by the same rule and with the same message as the sink, before any picture is
      // written.
      EXPECT_THAT(
          [&] { pictures.Add(name); },
          ThrowsMessage<FileError>(::testing::StrEq("Cannot create file " + name + reason)));
    }
    EXPECT_THAT([&] { CreateOutputFolder(dir.File("clips")); },
                ThrowsMessage<FileError>(
                    ::testing::StrEq("Cannot create file " + dir.File("clips") + reason)));
    // Names without a link are written as ever, and a new folder is made.
    FileSink plain(dir.File("plain.srt"), FileSink::Buffering::kNone);
    plain.Write("x");
    plain.Commit();
    CreateOutputFolder(dir.File("new-folder"));
    // A second call for a folder that is already there succeeds; only a link at the name is
    // refused.
    CreateOutputFolder(dir.File("new-folder"));
    EXPECT_TRUE(fs::is_directory(dir.File("new-folder")));

    // The new thread starts with kFollow although its creator refuses links, so the linked folder
    // refused above is accepted here. An exception leaving this function would end the whole
    // process.
    std::thread other([&] {
      EXPECT_EQ(CurrentOutputLinks(), OutputLinks::kFollow);
      CreateOutputFolder(dir.File("clips"));
    });
    // Joined inside the scope, so the other thread does its work while this one still refuses
    // links.
    other.join();
  }
  EXPECT_EQ(ReadFileBytes(victim), "my notes");
  EXPECT_FALSE(fs::exists(dir.File("nothing-yet.sub")));
  EXPECT_EQ(CurrentOutputLinks(), OutputLinks::kFollow);
  // The same link that was refused above is now followed: the victim gets the new bytes and the
  // link stays.
  ReplaceFileAtomically(dir.File("tape.srt"), "followed");
  EXPECT_EQ(ReadFileBytes(victim), "followed");
  EXPECT_TRUE(fs::is_symlink(dir.File("tape.srt")));
}

TEST(FileSink, RefusesWhatCannotBeWrittenWithTheReason) {
  TempDir dir;
  const std::string read_only = dir.File("read-only.sub");
  WriteFileBytes(read_only, "kept");
  // A rename asks only for write permission on the folder and could replace a 0444 file, so the
  // refusal has to come from the file's own mode.
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  fs::create_directory(dir.File("folder.sub"));
  struct Case {
    std::string name;
    std::string message;
  } const cases[] = {
      {dir.File("no/such/folder/x.sub"),
       "Cannot create file " + dir.File("no/such/folder/x.sub") + " (No such file or directory)"},
      {dir.File("folder.sub"),
       "Cannot create file " + dir.File("folder.sub") + " (Is a directory)"},
      {read_only, "Cannot create file " + read_only + " (Permission denied)"},
      {"", "Cannot create file  (No such file or directory)"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT([&] { FileSink sink(c.name, FileSink::Buffering::kNone); },
                ThrowsMessage<FileError>(::testing::StrEq(c.message)))
        << c.name;
  }
  EXPECT_EQ(ReadFileBytes(read_only), "kept");
}

TEST(CompanionFiles, TakeTheirNamesTogetherOrNotAtAll) {
  TempDir dir;
  const std::string a = dir.File("1.bmp");
  const std::string b = dir.File("2.bmp");
  // Only the first name exists beforehand, so the commit has one file to replace and one to
  // create.
  WriteFileBytes(a, "old 1");
  {
    CompanionFiles files;
    // Add returns the scratch name to write to; the final name stays untouched until Commit.
    WriteFileBytes(files.Add(a), "new 1");
    WriteFileBytes(files.Add(b), "new 2");
    EXPECT_EQ(ReadFileBytes(a), "old 1");
    EXPECT_FALSE(fs::exists(b));
  }  // not committed
  EXPECT_EQ(ReadFileBytes(a), "old 1");
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("1.bmp"));

  CompanionFiles files;
  WriteFileBytes(files.Add(a), "new 1");
  WriteFileBytes(files.Add(b), "new 2");
  files.Commit();
  EXPECT_EQ(ReadFileBytes(a), "new 1");
  EXPECT_EQ(ReadFileBytes(b), "new 2");
  EXPECT_THAT(FolderNames(dir.Path()), ElementsAre("1.bmp", "2.bmp"));
}

// The callback receives nothing but the message, so it needs a place outside the test to collect
// into.
std::vector<std::string> g_notices;
void CollectNotice(const std::string& message) { g_notices.push_back(message); }

std::string ThisHost() {
  // Zeroed and filled to at most one byte less than its size, so the name ends in a null even if
  // it is cut.
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

std::string ThisBoot() {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string id, digits;
  std::getline(file, id);
  for (const char c : id) {
    // Keeps the first eight hex digits: an id starting "1a2b3c4d-5e6f" gives "1a2b3c4d". If the
    // file cannot be read the result is empty.
    if (c != '-' && digits.size() < 8) digits += c;
  }
  return digits;
}

// The id of a process that has ended.
pid_t GonePid() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stdio buffers the child inherited from the test program.
  if (child == 0) ::_exit(0);
  // Waiting reaps the child. Until then it would remain as a zombie and its id would still count
  // as in use.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// Sets the access and modification times 48 hours back, well past the one day after which a
// scratch file of unknown origin counts as stale.
void MakeOld(const std::string& name) {
  const time_t two_days_ago = ::time(nullptr) - 2 * 24 * 60 * 60;
  const utimbuf times{two_days_ago, two_days_ago};
  ASSERT_EQ(::utime(name.c_str(), &times), 0);
}

TEST(TemporaryFile, ANewScratchFileRemovesOnlyTheStaleOnesOfItsOutput) {
  TempDir dir;
  const std::string host = ThisHost();
  const std::string boot = ThisBoot();
  const std::string gone = std::to_string(GonePid());
  // The parent process serves as a writer that is still running but is not this process.
  const std::string alive = std::to_string(::getppid());
  const std::string mark = "big.mkv.part-";
  // The names read host, boot, process id, number. On this host a dead process or another boot
  // makes a file stale at any age; for another host, or a name without these fields, only age
  // decides. A file of another output stays even when its process is gone.
  struct Case {
    std::string name;
    bool old;
    bool stale;
  } const cases[] = {
      {mark + host + "-" + boot + "-" + gone + "-2", false, true},     // its process is gone
      {mark + host + "-00000000-" + alive + "-0", false, true},        // from an earlier boot
      {mark + host + "-" + boot + "-" + alive + "-0", false, false},   // still being written
      {mark + "elsewhere-" + boot + "-" + gone + "-0", false, false},  // another machine's
      {mark + "elsewhere-" + boot + "-" + gone + "-1", true, true},    // ... a day old
      {mark + "14360-2", false, false},                                // older versions'
      {mark + "14361-2", true, true},
      {"other.mkv.part-" + host + "-" + boot + "-" + gone + "-0", false, false},  // not ours
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir.File(c.name), "scratch");
    if (c.old) MakeOld(dir.File(c.name));
  }
  g_notices.clear();
  // Installed before the TemporaryFile is made, because its constructor does the clearing and
  // sends the notices.
  SetScratchNotice(CollectNotice);
  {
    TemporaryFile scratch(dir.File("big.mkv"));
    // The number at the end is not predictable here, so it is copied from the name itself: from
    // "-4711-0" the part after the last dash is "0". All before it must match exactly.
    EXPECT_EQ(scratch.Name(),
              dir.File(mark + host + "-" + boot + "-" + std::to_string(::getpid()) + "-") +
                  scratch.Name().substr(scratch.Name().rfind('-') + 1));
  }
  SetScratchNotice(nullptr);
  size_t stale = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(dir.File(c.name)), !c.stale) << c.name;
    if (!c.stale) continue;
    ++stale;
    EXPECT_THAT(g_notices, ::testing::Contains(HasSubstr("removed the stale scratch file " +
                                                         dir.File(c.name) + " (")));
  }
  // Four cases are stale, so exactly four notices are expected; together with the check in the
  // loop this rules out a notice for a file that was kept.
  EXPECT_EQ(g_notices.size(), stale);
}

TEST(TemporaryFile, ALongNameIsCutToFitBesideItsOutput) {
  TempDir dir;
  // 250 + 4 = 254 bytes fit the limit of 255 for one name, but ".part-" alone would make it 260,
  // so the scratch name has to be shortened while the final name stays whole.
  const std::string name = dir.File(std::string(250, 'n') + ".srt");
  FileSink sink(name, FileSink::Buffering::kNone);
  EXPECT_LE(fs::path(sink.WriteName()).filename().string().size(), 255u);
  sink.Write("x");
  sink.Commit();
  EXPECT_EQ(ReadFileBytes(name), "x");
}

TEST(ShownFileName, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  struct Case {
    std::string name;
    std::string shown;
  } const cases[] = {
      {"/videos/tape 1.dv", "/videos/tape 1.dv"},
      {"/录像/磁带.dv", "/录像/磁带.dv"},
      {"tape\033[2J\033]0;pwned\007.dv", "tape\\x1B[2J\\x1B]0;pwned\\x07.dv"},
      {"a\nb\rc\x7F", "a\\x0Ab\\x0Dc\\x7F"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\u009B2J"},  // C1 control as UTF-8
      {"raw\x9B"
       "2J",
       "raw\\x9B2J"},  // a lone byte, taken as C1 by some terminals
      {"\xB7\xD6\xD6\xD3.dv", "\\xB7\\xD6\\xD6\\xD3.dv"},  // GB18030 bytes, not UTF-8
      {std::string(300, 'a'), std::string(300, 'a')},      // never cut
  };
  for (const Case& c : cases) EXPECT_EQ(ShownFileName(c.name), c.shown) << c.shown;
  // The error builder escapes the name itself, so callers pass it raw; the reason is the system's
  // text for the error number.
  EXPECT_EQ(std::string(UnableToWrite("x\033y", ENOSPC).what()),
            "Unable to write to x\\x1By (No space left on device)");
}

}  // namespace
}  // namespace tembrix
