// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/base/errors.h"
#include "core/base/unique_fd.h"

namespace tembrix {
namespace {

// The process's file creation mask, read without changing it (umask() would set it,
// and another thread may be creating a file at that moment).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
  }
  return 022;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  const UniqueFd fd = UniqueFd::Open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (!fd.IsValid()) return;
  ::fsync(fd.Get());  // the rename is done; a failure here only weakens durability
}

}  // namespace

void ReplaceFileAtomically(const std::string& file_name, std::string_view bytes) {
  if (file_name.empty()) throw UnableToWrite(file_name);

  std::string target = file_name;
  struct stat link_info;
  if (::lstat(file_name.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(file_name.c_str(), resolved) == nullptr) throw UnableToWrite(file_name);
    target = resolved;
  }

  mode_t mode;
  struct stat info;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    // A file without any write permission is read-only, also for a user (root) whom
    // the system would let write it; renaming over it would bypass that.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 ||
        ::access(target.c_str(), W_OK) != 0) {
      throw UnableToWrite(file_name);
    }
    mode = info.st_mode & 07777;
  } else if (errno == ENOENT) {
    mode = 0666 & ~CurrentUmask();
  } else {
    throw UnableToWrite(file_name);
  }

  const std::string folder = FolderOf(target);
  // A short fixed name, so that a file name near the system's length limit still works.
  std::string temp_name = folder + "/.tembrix-save-XXXXXX";
  UniqueFd fd(::mkostemp(temp_name.data(), O_CLOEXEC));
  if (!fd.IsValid()) throw UnableToWrite(file_name);
  if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
    // Keeps the owner when the system allows it (a file saved by root for a user).
    [[maybe_unused]] const int ignored = ::fchown(fd.Get(), info.st_uid, info.st_gid);
  }
  bool ok = fd.WriteAll(bytes) && ::fchmod(fd.Get(), mode) == 0 && ::fsync(fd.Get()) == 0;
  if (!fd.Close()) ok = false;
  if (ok) ok = ::rename(temp_name.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_name.c_str());
    throw UnableToWrite(file_name);
  }
  SyncFolder(folder);
}

}  // namespace tembrix
