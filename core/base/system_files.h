// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls on files and processes whose form differs between systems, behind one
// interface: system_files_posix.cpp (Linux) and system_files_windows.cpp (Windows; file
// names are UTF-8 here and UTF-16 there, converted at this edge, long names included).
// Every call that fails sets errno to the reason and returns -1 (or false), as the
// POSIX calls do.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tembrix::sys {

using UserId = std::uint32_t;
using GroupId = std::uint32_t;

// open(2) flags and mode; O_CLOEXEC (POSIX) or not inherited (Windows), binary always.
int Open(const char* file_name, int flags, int mode);
long Read(int fd, void* data, std::size_t size);
long Write(int fd, const void* data, std::size_t size);
int Close(int fd);
// Reads at `offset` without moving the file position.
long ReadAt(int fd, void* data, std::size_t size, std::int64_t offset);
// Waits until what was written to `fd` is on the disk. A device or a pipe, which keeps
// nothing, counts as done.
int Sync(int fd);
// Waits until a rename in `folder` is on the disk (where the system needs it); failures
// only weaken durability and are not reported.
void SyncFolder(const std::string& folder);

enum class FileKind { kRegular, kFolder, kLink, kOther };
struct FileFacts {
  FileKind kind = FileKind::kOther;
  std::int64_t size = 0;
  std::int64_t changed_ns = 0;  // the time of the last write
  std::int64_t status_ns = 0;   // the last change of content or facts (ctime; Windows: writes)
  std::uint64_t device = 0;     // with `file`, names the file itself
  std::uint64_t file = 0;
  unsigned mode = 0;  // permission bits
  UserId owner = 0;
  GroupId group = 0;
};
// stat(2); LinkFacts does not follow a last symbolic link (lstat(2)).
int Facts(const char* file_name, FileFacts& facts);
int LinkFacts(const char* file_name, FileFacts& facts);
int DescriptorFacts(int fd, FileFacts& facts);
// The text of a symbolic link.
int ReadLink(const char* file_name, std::string& target);
// Creates a folder (mkdir(2) with mode 0777 before the creation mask).
int CreateFolder(const char* folder);
// Opens an existing file to write it anew (emptied), not through a symbolic link at its
// name (Windows: not a reparse point), and makes it this user's only (0600).
int OpenOwnFileAnew(const char* file_name);
// Whether `name` stands for an open descriptor of the process, written through and never
// replaced: an entry of a process's folder of descriptors (/proc/PID/fd,
// /proc/PID/task/TID/fd), where /dev/stdout, /dev/fd/N and /proc/self/fd/N lead. On
// Windows: standard output's names, "-", /dev/stdout and the console's CON and CONOUT$.
bool IsDescriptorName(const std::string& name);
// Stops the process where it is (SIGSTOP), for a test to kill it there; nothing on
// Windows, which has no such stop.
void StopForTest();
bool MayWrite(const char* file_name);
// The permission bits a new file gets (0666 without the creation mask).
unsigned NewFileMode();
// Gives `file_name` the permissions `mode` and, when it is not this user's and group's
// and the system allows it, the owner and group (failures there are ignored).
int TakeOwnership(const char* file_name, unsigned mode, bool exists, UserId owner, GroupId group);

// Renames over an existing file, on the disk when it returns (Windows: write-through).
int RenameReplacing(const char* from, const char* to);
int Remove(const char* file_name);
// Calls `entry` with the name of each entry of `folder` (not "." or ".."); false when the
// folder cannot be read.
bool ListFolder(const std::string& folder, const std::function<void(const std::string&)>& entry);
// Sets a file's last-write time (seconds since 1970).
void SetWriteTime(const char* file_name, std::int64_t seconds);

// The process, as scratch names carry it: its id, and the boot it runs in (8 hex digits;
// "00000000" where the system has no boot id).
long ProcessId();
const std::string& BootId();
// True when no process `pid` runs that could have written a file last changed at
// `changed_ns` (Windows: none, or one started after that).
bool ProcessIsGone(long pid, std::int64_t changed_ns);
const std::string& HostName();

// Hints for a file read or written once: the system's readahead and cache. Ignored where
// the system has none.
enum class Access { kSequential, kRandom };
void AdviseAccess(int fd, Access access);
void AdviseWillNeed(int fd, std::int64_t offset, std::int64_t length);
// Starts writing [offset, offset + length) back to the disk; with `wait`, waits until it
// is there and drops it from the cache.
void WriteBack(int fd, std::int64_t offset, std::int64_t length, bool wait);
// Seeks to an absolute offset; the new offset or -1.
std::int64_t SeekTo(int fd, std::int64_t offset);

// The characters that end a folder's name in a path: "/" (Windows: "/\\").
const char* FolderSeparators();

// The folder the program's executable lies in.
std::string ProgramFolder();

// True when the file descriptor is a terminal (a console on Windows).
bool IsTerminal(int fd);
// Sets or, with nullptr, removes a variable of the environment.
void SetEnvironment(const char* name, const char* value);
// The folder for scratch files of the whole system, named with safe characters only
// ([A-Za-z0-9/._+-], and the drive's ':' on Windows): TMPDIR when it is such a name,
// else /tmp; on Windows %TEMP% in its short form.
std::string TemporaryFolder();
// Creates a new file "PREFIXxxxxxxSUFFIX" in `folder` from the characters [A-Za-z0-9];
// returns its descriptor and name, or -1.
int CreateUniqueFile(const std::string& folder, const std::string& prefix,
                     const std::string& suffix, std::string& name);

}  // namespace tembrix::sys
