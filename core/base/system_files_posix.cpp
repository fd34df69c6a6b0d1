// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "core/base/system_files.h"

namespace tembrix::sys {
namespace {

// Carries out the file and process calls on Linux, mostly as thin wrappers that leave errno as the
// system call set it. The three functions that report on a file share Fill(), which turns a stat
// record into FileFacts; the ids cross there without a cast, hence the size check here. What Linux
// tells through /proc is read from there: the creation mask, the boot id, the program's path and
// whether a name belongs to a descriptor. The boot id and host name are worked out on first use
// and then kept.
static_assert(sizeof(uid_t) == sizeof(UserId) && sizeof(gid_t) == sizeof(GroupId));

// Sets every field. Its callers get here only after a successful call, so on failure their
// FileFacts stays as it was.
void Fill(const struct stat& info, FileFacts& facts) {
  // stat() follows links, so a link by name shows up through LinkFacts(). Devices, pipes and
  // sockets fall through to kOther.
  facts.kind = S_ISREG(info.st_mode)   ? FileKind::kRegular
               : S_ISDIR(info.st_mode) ? FileKind::kFolder
               : S_ISLNK(info.st_mode) ? FileKind::kLink
                                       : FileKind::kOther;
  facts.size = static_cast<std::int64_t>(info.st_size);
  // Widened to 64 bits before the multiplication, which would overflow a 32-bit time_t. 2 s and 5
  // ns become 2000000005.
  facts.changed_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  facts.status_ns = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                    static_cast<std::int64_t>(info.st_ctim.tv_nsec);
  facts.device = static_cast<std::uint64_t>(info.st_dev);
  facts.file = static_cast<std::uint64_t>(info.st_ino);
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  facts.mode = info.st_mode & 07777;
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
}

}  // namespace

// O_CLOEXEC is set in the open itself, so a program started by another thread at that moment does
// not inherit the descriptor.
int Open(const char* file_name, int flags, int mode) {
  return ::open(file_name, flags | O_CLOEXEC, static_cast<mode_t>(mode));
}
// May return fewer bytes than asked for, and 0 at the end of the file; callers that need the full
// size must loop. The same holds for Write() and ReadAt(), save that a short write is no end.
long Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
long Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int Close(int fd) { return ::close(fd); }
long ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) {
  return ::pread(fd, data, size, static_cast<off_t>(offset));
}

int Sync(int fd) {
  // fsync() answers EINVAL for what cannot be synced, such as a pipe, and EROFS on a read-only
  // file system. Real write errors such as EIO still give -1.
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return -1;
}

void SyncFolder(const std::string& folder) {
  // A rename changes the folder's entries, not the file, so it is the folder that has to be
  // synced.
  const int fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int Facts(const char* file_name, FileFacts& facts) {
  struct stat info {};
  if (::stat(file_name, &info) != 0) return -1;
  Fill(info, facts);
  return 0;
}

int LinkFacts(const char* file_name, FileFacts& facts) {
  struct stat info {};
  if (::lstat(file_name, &info) != 0) return -1;
  Fill(info, facts);
  return 0;
}

int DescriptorFacts(int fd, FileFacts& facts) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return -1;
  Fill(info, facts);
  return 0;
}

int ReadLink(const char* file_name, std::string& target) {
  std::string link(PATH_MAX, '\0');
  const ssize_t length = ::readlink(file_name, link.data(), link.size());
  if (length < 0) return -1;
  // readlink() writes no terminating zero and returns the length, so the buffer is cut to it. The
  // target is handed over as stored, and a relative one counts from the link's folder.
  link.resize(static_cast<size_t>(length));
  target = std::move(link);
  return 0;
}

int CreateFolder(const char* folder) { return ::mkdir(folder, 0777); }

int OpenOwnFileAnew(const char* file_name) {
  // Without O_CREAT a name that does not exist fails, and O_NOFOLLOW makes a link at the name fail
  // too.
  const int fd = ::open(file_name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  // Works on the descriptor, so it reaches the file just opened even if the name has since been
  // given to another.
  if (::fchmod(fd, 0600) != 0) {
    // close() may change errno, and the caller is to see why fchmod() failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

namespace {

bool IsNumber(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "a.avi" gives ".", "/a.avi" gives "/" and "/x/a.avi" gives "/x".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// Whatever the descriptor is open on (a terminal, a pipe, a file the shell opened for
// standard output) is told by the folder the name lies in, its links followed.
bool IsDescriptorName(const std::string& name) {
  char folder[PATH_MAX];
  // Only the folder is resolved: following the last name too would lead to whatever the descriptor
  // is open on. "/dev/fd/1" has the folder /dev/fd, which resolves to /proc/1234/fd in process
  // 1234.
  if (::realpath(FolderOf(name).c_str(), folder) == nullptr) return false;
  std::string_view path(folder);
  constexpr std::string_view kProc = "/proc/";
  constexpr std::string_view kFd = "/fd";
  if (!path.starts_with(kProc) || !path.ends_with(kFd)) return false;
  // Leaves "1234" of /proc/1234/fd and "1234/task/1240" of /proc/1234/task/1240/fd. In the second,
  // "/task/" is found at 4 and the thread's number starts 6 characters on.
  path = path.substr(kProc.size(), path.size() - kProc.size() - kFd.size());
  const size_t task = path.find("/task/");
  if (task == std::string_view::npos) return IsNumber(path);
  return IsNumber(path.substr(0, task)) && IsNumber(path.substr(task + 6));
}

void StopForTest() { ::raise(SIGSTOP); }

// access() judges by the real user id, not the effective one, and only for the moment of the call.
bool MayWrite(const char* file_name) { return ::access(file_name, W_OK) == 0; }

// The process's file creation mask, read without changing it (umask() would set it,
// and another thread may be creating a file at that moment).
unsigned NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      // "Umask:" is followed by a tab and octal digits, and stoul skips the tab. A mask of 0022
      // gives 0666 & ~0022 = 0644.
      return 0666 & ~static_cast<unsigned>(std::stoul(line.substr(6), nullptr, 8));
    }
  }
  // Where the line cannot be found, the common mask 022 is assumed.
  return 0666 & ~022u;
}

int TakeOwnership(const char* file_name, unsigned mode, bool exists, UserId owner, GroupId group) {
  if (exists && (owner != ::geteuid() || group != ::getegid())) {
    [[maybe_unused]] const int ignored = ::chown(file_name, owner, group);
  }
  // Comes after chown(), which can clear the set-id bits. Only this call decides the result.
  return ::chmod(file_name, static_cast<mode_t>(mode));
}

// The name changes over in one step, so others see the old file or the new one. Both names must
// lie on the same file system.
int RenameReplacing(const char* from, const char* to) { return ::rename(from, to); }
int Remove(const char* file_name) { return ::unlink(file_name); }

bool ListFolder(const std::string& folder, const std::function<void(const std::string&)>& entry) {
  // Closes the folder on every way out, also when the callback throws.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  while (const dirent* item = ::readdir(dir.get())) {
    // Copied first, because the next readdir() may overwrite the entry.
    const std::string name = item->d_name;
    if (name != "." && name != "..") entry(name);
  }
  return true;
}

void SetWriteTime(const char* file_name, std::int64_t seconds) {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, file_name, times, 0);
}

long ProcessId() { return static_cast<long>(::getpid()); }

const std::string& BootId() {
  // The dashes are skipped and the first 8 digits kept; a file that is missing or too short gives
  // the zeros.
  static const std::string boot = [] {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id, digits;
    std::getline(file, id);
    for (const char c : id) {
      if (c != '-') digits += c;
      if (digits.size() == 8) break;
    }
    return digits.size() == 8 ? digits : std::string("00000000");
  }();
  return boot;
}

bool ProcessIsGone(long pid, std::int64_t) {
  // Signal 0 sends nothing and only checks. EPERM means that the process exists under another
  // user, so only ESRCH counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

const std::string& HostName() {
  static const std::string host = [] {
    char name[HOST_NAME_MAX + 1] = {};
    std::string text;
    // One byte is held back, so the name ends in a zero even if it was cut. On failure the name is
    // empty.
    if (::gethostname(name, sizeof name - 1) == 0) text = name;
    return text;
  }();
  return host;
}

void AdviseAccess(int fd, Access access) {
  ::posix_fadvise(fd, 0, 0,
                  access == Access::kSequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
}

void AdviseWillNeed(int fd, std::int64_t offset, std::int64_t length) {
  ::posix_fadvise(fd, offset, length, POSIX_FADV_WILLNEED);
}

void WriteBack(int fd, std::int64_t offset, std::int64_t length, bool wait) {
  // Without waiting, the writing is only started. The other path waits first, because
  // POSIX_FADV_DONTNEED does not drop pages that are still unwritten.
  if (!wait) {
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
    return;
  }
  ::sync_file_range(
      fd, offset, length,
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);
}

std::int64_t SeekTo(int fd, std::int64_t offset) {
  return static_cast<std::int64_t>(::lseek(fd, static_cast<off_t>(offset), SEEK_SET));
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

const char* FolderSeparators() { return "/"; }

bool IsTerminal(int fd) { return ::isatty(fd) != 0; }

void SetEnvironment(const char* name, const char* value) {
  if (value != nullptr)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // The name must be absolute and made of the listed characters throughout: for "/tmp/my dir"
  // strspn() stops at 7 of 11, so /tmp is used. Whether the folder exists is not checked.
  const bool safe =
      tmp != nullptr && *tmp == '/' &&
      std::strspn(tmp, "/._-+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
          std::strlen(tmp);
  return safe ? std::string(tmp) : std::string("/tmp");
}

int CreateUniqueFile(const std::string& folder, const std::string& prefix,
                     const std::string& suffix, std::string& name) {
  std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
  // Replaces the six X's in place and creates the file, failing rather than opening an existing
  // one. The suffix length tells it where they end: 4 for ".ass".
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Set only on success; the pattern now holds the real name.
    name = pattern;
  }
  return fd;
}

}  // namespace tembrix::sys
