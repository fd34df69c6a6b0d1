// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the wide-character calls on UTF-16 names (converted from UTF-8 here, with the
// "\\?\" form for names past MAX_PATH), descriptors of the C library over file handles.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>

#include "core/base/system_files.h"
#include "core/base/wide_names.h"

namespace tembrix::sys {
namespace {

// 100-nanosecond units from 1601 to 1970.
constexpr std::int64_t kEpochOffset = 116444736000000000;

// The high half is widened before the shift, since a 32-bit DWORD cannot be shifted by 32. Ticks
// of 116444736010000000, for instance, lie 10000000 past 1970 and give 1000000000 ns, one second;
// times before 1970 come out negative.
std::int64_t NanosecondsOf(const FILETIME& time) {
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - kEpochOffset) * 100;
}

// Turns the last Win32 error into errno and a result of -1. Call it straight after the failing
// call, since a later Win32 call may overwrite that error.
int Fail() {
  errno = ErrnoOf(GetLastError());
  return -1;
}

// The C library goes on owning the handle, so it must not be passed to CloseHandle; Close(fd)
// releases both.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Expects `facts` freshly reset, as both callers leave it: for a console, a pipe or a failed query
// only `kind` is set here.
void FillFromHandle(HANDLE handle, FileFacts& facts) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
    facts.kind = FileKind::kOther;
    return;
  }
  facts.kind =
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::kFolder : FileKind::kRegular;
  facts.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                         info.nFileSizeLow);
  facts.changed_ns = NanosecondsOf(info.ftLastWriteTime);
  // BY_HANDLE_FILE_INFORMATION carries no time of status change, so the last write stands in for
  // it.
  facts.status_ns = facts.changed_ns;
  facts.device = info.dwVolumeSerialNumber;
  facts.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

}  // namespace

// The names the program gives standard input and output (standard_input.h).
int Open(const char* file_name, int flags, int mode) {
  const std::string_view given = file_name != nullptr ? file_name : "";
  if (given == "/dev/stdin" || given == "/dev/stdout") {
    // A duplicate is handed out so that closing it leaves the program's own descriptor 0 or 1
    // open. `flags` and `mode` play no part here.
    const int fd = ::_dup(given == "/dev/stdin" ? 0 : 1);
    if (fd >= 0) ::_setmode(fd, _O_BINARY);
    return fd;
  }
  const std::wstring name = WideName(file_name);
  // Binary mode keeps the C library from turning line feeds into CR LF and from taking Ctrl-Z as
  // the end of the file; _O_NOINHERIT keeps child processes from holding the file open. The mask
  // leaves just the owner's bits: 0666 becomes 0600.
  return ::_wopen(name.c_str(), flags | _O_BINARY | _O_NOINHERIT, mode & (_S_IREAD | _S_IWRITE));
}

// _read returns an int, so one call asks for at most 1 GiB. A larger request comes back short, and
// the caller has to loop.
long Read(int fd, void* data, std::size_t size) {
  return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

long Write(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

int Close(int fd) { return ::_close(fd); }

// Reads at `offset` without a seek beforehand: 0x100000005 is split into Offset 5 and OffsetHigh
// 1. On a synchronous handle the read still moves the file position, so a later Read() needs its
// own SeekTo().
long ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD done = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(HandleOf(fd), data, wanted, &done, &at)) {
    // With an explicit offset, a read that starts at the end of the file fails with this error; it
    // is turned into the 0 that read() gives there.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return Fail();
  }
  return static_cast<long>(done);
}

int Sync(int fd) {
  const HANDLE handle = HandleOf(fd);
  if (GetFileType(handle) != FILE_TYPE_DISK) return 0;  // a console or a pipe keeps nothing
  if (FlushFileBuffers(handle)) return 0;
  if (GetLastError() != ERROR_ACCESS_DENIED) return Fail();
  // A descriptor opened for reading: the flush needs a handle that may write.
  const HANDLE writer =
      ReOpenFile(handle, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (writer == INVALID_HANDLE_VALUE) return Fail();
  const bool flushed = FlushFileBuffers(writer);
  // Fail() has to run before CloseHandle, which could replace the error of the flush.
  const int result = flushed ? 0 : Fail();
  CloseHandle(writer);
  return result;
}

// MoveFileExW's write-through has put the rename on the disk already.
void SyncFolder(const std::string&) {}

int Facts(const char* file_name, FileFacts& facts) {
  const std::wstring name = WideName(file_name);
  // Access 0 asks for metadata only, so files that others hold open can still be examined. Backup
  // semantics are what let CreateFileW open a folder.
  const HANDLE handle =
      CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail();
  facts = FileFacts{};
  FillFromHandle(handle, facts);
  CloseHandle(handle);
  return 0;
}

// Links are followed: the program never makes one, and replacing a file keeps its
// links on Windows as well.
int LinkFacts(const char* file_name, FileFacts& facts) { return Facts(file_name, facts); }

// Does not report failure: a descriptor that cannot be queried comes back as kOther.
int DescriptorFacts(int fd, FileFacts& facts) {
  facts = FileFacts{};
  FillFromHandle(HandleOf(fd), facts);
  return 0;
}

// EINVAL is what POSIX readlink gives for a name that is not a link. The string stays untouched.
int ReadLink(const char*, std::string&) {
  errno = EINVAL;
  return -1;
}

int CreateFolder(const char* folder) {
  return CreateDirectoryW(WideName(folder).c_str(), nullptr) ? 0 : Fail();
}

// A reparse point at the name (a symbolic link or a junction) is refused as POSIX's
// O_NOFOLLOW refuses a link. The file keeps the rights it has from its folder: Windows
// has no permission bits to narrow.
int OpenOwnFileAnew(const char* file_name) {
  // GetFileAttributesW describes a link itself, not its target, which the reparse point test below
  // relies on.
  const DWORD attributes = GetFileAttributesW(WideName(file_name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail();
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    errno = ELOOP;
    return -1;
  }
  // Without _O_CREAT the file must already exist, and the mode has no effect.
  return Open(file_name, _O_WRONLY | _O_TRUNC, 0);
}

bool IsDescriptorName(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  // Device names ignore case and may carry this prefix, so "\\.\con" is reduced to "CON". The two
  // names "-" and "/dev/stdout" are compared exactly as given.
  if (upper.starts_with("\\\\.\\")) upper.erase(0, 4);
  return name == "-" || name == "/dev/stdout" || upper == "CON" || upper == "CONOUT$";
}

void StopForTest() {}

// Looks at the read-only attribute alone; a name whose attributes cannot be read counts as not
// writable.
bool MayWrite(const char* file_name) {
  const DWORD attributes = GetFileAttributesW(WideName(file_name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

unsigned NewFileMode() { return 0666; }

int TakeOwnership(const char*, unsigned, bool, UserId, GroupId) { return 0; }

// Without MOVEFILE_REPLACE_EXISTING an existing target would make the move fail.
// MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a copy
// that readers could see half done.
int RenameReplacing(const char* from, const char* to) {
  if (MoveFileExW(WideName(from).c_str(), WideName(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return Fail();
}

int Remove(const char* file_name) { return DeleteFileW(WideName(file_name).c_str()) ? 0 : Fail(); }

bool ListFolder(const std::string& folder, const std::function<void(const std::string&)>& entry) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = WideName((folder + "/*").c_str());
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  // FindFirstFileW has already delivered the first entry, hence the test at the end of the loop.
  do {
    const std::string name = Utf8Name(found.cFileName);
    if (name != "." && name != "..") entry(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

void SetWriteTime(const char* file_name, std::int64_t seconds) {
  const HANDLE handle =
      CreateFileW(WideName(file_name).c_str(), FILE_WRITE_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  // The inverse of NanosecondsOf(): second 1 becomes 116444736010000000 ticks.
  const std::uint64_t ticks = static_cast<std::uint64_t>(seconds * 10000000 + kEpochOffset);
  FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  // The null leaves the creation time as it is; last access and last write both get the new time.
  SetFileTime(handle, nullptr, &time, &time);
  CloseHandle(handle);
}

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// Eight characters long, as ParseScratchSuffix() in temporary_file.cpp demands. The value is the
// same after a restart, so it cannot reveal one, and ProcessIsGone() has to settle whether a
// writer still runs.
const std::string& BootId() {
  static const std::string none = "00000000";
  return none;
}

// Without a boot id, a process id names the writer while a process of that id runs that
// started before the file's last write; one started later has only taken the number.
bool ProcessIsGone(long pid, std::int64_t changed_ns) {
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  // An id that no process has is reported as an invalid parameter. Any other refusal, such as
  // denied access, is taken as a process that still exists.
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  bool gone = false;
  DWORD status = 0;
  FILETIME created{}, exited{}, kernel{}, user{};
  // An ended process can still be opened while someone holds a handle to it, so its exit code is
  // checked too.
  if (GetExitCodeProcess(process, &status) && status != STILL_ACTIVE) {
    gone = true;
  } else if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    // A file last written at 10:00 cannot come from a process created at 10:05.
    gone = NanosecondsOf(created) > changed_ns;
  }
  CloseHandle(process);
  return gone;
}

// Asked for once and then kept. A failure gives an empty name, which HostName() in
// temporary_file.cpp replaces with "host".
const std::string& HostName() {
  static const std::string host = [] {
    wchar_t name[256] = {};
    DWORD size = 255;
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return std::string();
    return Utf8Name(name);
  }();
  return host;
}

// The cache manager of Windows reads ahead and writes back on its own.
void AdviseAccess(int, Access) {}
void AdviseWillNeed(int, std::int64_t, std::int64_t) {}
void WriteBack(int, std::int64_t, std::int64_t, bool) {}

std::int64_t SeekTo(int fd, std::int64_t offset) { return ::_lseeki64(fd, offset, SEEK_SET); }

std::string ProgramFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  // A path that does not fit is cut and the full buffer size, MAX_PATH + 1, returned; no folder is
  // better than a wrong one.
  if (length == 0 || length > MAX_PATH) return std::string();
  std::string folder = Utf8Name(path);
  const size_t slash = folder.find_last_of("/\\");
  // "C:\Apps\tembrix.exe" becomes "C:\Apps", with no separator at the end, and the loop below
  // makes it "C:/Apps".
  folder.resize(slash == std::string::npos ? 0 : slash);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  return folder;
}

const char* FolderSeparators() { return "/\\"; }

// GetConsoleMode succeeds for console handles only, so files, pipes and the NUL device all give
// false.
bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

void SetEnvironment(const char* name, const char* value) {
  ::_putenv_s(name, value != nullptr ? value : "");
}

// %TEMP%, in its short form (8.3 names: ASCII, no blanks), as libraries that take a
// narrow name read it.
std::string TemporaryFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  // A result above MAX_PATH is the size that would have been needed, and the buffer then holds no
  // path.
  if (length == 0 || length > MAX_PATH) return ".";
  std::wstring folder(path, length);
  wchar_t short_path[MAX_PATH + 1] = {};
  const DWORD short_length = GetShortPathNameW(folder.c_str(), short_path, MAX_PATH + 1);
  // When no short form can be had, the long name is kept.
  if (short_length > 0 && short_length <= MAX_PATH) folder.assign(short_path, short_length);
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  std::string text = Utf8Name(folder.c_str());
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

int CreateUniqueFile(const std::string& folder, const std::string& prefix,
                     const std::string& suffix, std::string& name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // The bounds are inclusive: 62 letters and the closing NUL make 63, so the last index is 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + "/" + prefix;
    for (int i = 0; i < 6; ++i) candidate += kLetters[pick(random)];
    candidate += suffix;
    // _O_EXCL makes finding a free name and taking it one step: a name already in use fails with
    // EEXIST and another is drawn. `name` is set on success only, and the caller then owns both
    // descriptor and file.
    const int fd = Open(candidate.c_str(), _O_RDWR | _O_CREAT | _O_EXCL, 0600);
    if (fd >= 0) {
      name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace tembrix::sys
