// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/temporary_file.h"

#include <fcntl.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "core/base/errors.h"
#include "core/base/system_files.h"
#include "core/base/unique_fd.h"

namespace tembrix {
namespace {

constexpr std::string_view kScratchMark = ".part-";
constexpr size_t kMaxNameBytes = 255;  // of one name in a folder
constexpr time_t kStaleAge = 24 * 60 * 60;

void PrintNotice(const std::string& message) {
  std::fprintf(stderr, "tembrix: %s\n", message.c_str());
}

std::atomic<ScratchNotice> g_notice{PrintNotice};

// The host name, as a scratch name carries it: no '/', never empty.
const std::string& HostName() {
  static const std::string host = [] {
    std::string text = sys::HostName();
    for (char& c : text) {
      if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    return text.empty() ? std::string("host") : text;
  }();
  return host;
}

// The first 8 hex digits of this boot's id: a process id names a process of this boot
// only.
const std::string& BootId() { return sys::BootId(); }

std::string_view LastComponent(std::string_view path) {
  const size_t slash = path.find_last_of(sys::FolderSeparators());
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of(sys::FolderSeparators());
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The final name's last component as scratch names carry it: cut (between two UTF-8
// characters) so that `suffix_bytes` more still fit in one name.
std::string_view ScratchBase(std::string_view base, size_t suffix_bytes) {
  if (base.size() + suffix_bytes <= kMaxNameBytes) return base;
  size_t end = kMaxNameBytes > suffix_bytes ? kMaxNameBytes - suffix_bytes : 0;
  while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) --end;
  return base.substr(0, end);
}

// Room kept after the base for the longest suffix this program writes.
size_t SuffixRoom() {
  return kScratchMark.size() + HostName().size() + 1 + BootId().size() + 1 + 10 + 1 + 10;
}

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 10) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The fields of a scratch name after its mark: "HOST-BOOT-PID-N", or "PID-N" as older
// versions wrote them (host and boot then empty). False for other names.
bool ParseScratchSuffix(std::string_view suffix, std::string_view& host, std::string_view& boot,
                        long& pid) {
  std::vector<std::string_view> fields;
  for (int i = 0; i < 3; ++i) {
    const size_t dash = suffix.find_last_of('-');
    if (dash == std::string_view::npos) break;
    fields.push_back(suffix.substr(dash + 1));
    suffix = suffix.substr(0, dash);
  }
  // fields: N, PID, BOOT (from the right); `suffix` is what is left before them.
  if (fields.size() == 1 && AllDigits(fields[0]) && AllDigits(suffix)) {
    host = boot = {};
    pid = std::stol(std::string(suffix));
    return true;
  }
  if (fields.size() < 3 || !AllDigits(fields[0]) || !AllDigits(fields[1])) return false;
  host = suffix;
  boot = fields[2];
  pid = std::stol(std::string(fields[1]));
  return !host.empty() && boot.size() == 8;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& final_name, StaleFiles stale) {
  const std::string folder = FolderOf(final_name);
  const std::string_view base = ScratchBase(LastComponent(final_name), SuffixRoom());
  if (stale == StaleFiles::kRemove) {
    RemoveStaleScratchFiles(folder, [&](std::string_view name) { return name == base; });
  }
  const std::string prefix =
      final_name.substr(0, final_name.size() - LastComponent(final_name).size()) +
      std::string(base) + std::string(kScratchMark) + HostName() + "-" + BootId() + "-" +
      std::to_string(sys::ProcessId()) + "-";
  static std::atomic<unsigned> counter{0};
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name = prefix + std::to_string(counter++);
    if (UniqueFd::Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666).IsValid()) {
      name_ = std::move(name);
      return;
    }
    error = errno;
  }
  throw CannotCreateFile(final_name, error);
}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) sys::Remove(name_.c_str());
}

void TemporaryFile::RenameTo(const std::string& final_name) {
  if (sys::RenameReplacing(name_.c_str(), final_name.c_str()) != 0) {
    throw UnableToWrite(final_name, errno);
  }
  name_.clear();
}

int RemoveStaleScratchFiles(const std::string& folder,
                            const std::function<bool(std::string_view final_name)>& ours) {
  std::vector<std::string> names;
  if (!sys::ListFolder(folder, [&](const std::string& name) { names.push_back(name); })) return 0;
  const time_t now = ::time(nullptr);
  int removed = 0;
  for (const std::string_view name : names) {
    const size_t mark = name.rfind(kScratchMark);
    if (mark == std::string_view::npos || mark == 0 || !ours(name.substr(0, mark))) continue;
    std::string_view host, boot;
    long pid = 0;
    if (!ParseScratchSuffix(name.substr(mark + kScratchMark.size()), host, boot, pid)) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + std::string(name);
    sys::FileFacts info;
    if (sys::LinkFacts(path.c_str(), info) != 0 || info.kind != sys::FileKind::kRegular) continue;
    const bool old = now - info.changed_ns / 1000000000 > kStaleAge;
    const bool ours_gone =
        host == HostName() &&
        (boot != BootId() || (pid != sys::ProcessId() && sys::ProcessIsGone(pid, info.changed_ns)));
    if (!old && !ours_gone) continue;
    if (sys::Remove(path.c_str()) != 0) continue;
    // A killed Scenarist run leaves a scratch picture a subtitle: past the first few,
    // one line tells the rest.
    if (++removed > kNamedStaleFiles) continue;
    std::string message = "removed the stale scratch file " + ShownFileName(path) + " (";
    message += old ? "more than a day old" : "its process " + std::to_string(pid) + " is gone";
    message += ")";
    g_notice.load()(message);
  }
  if (removed > kNamedStaleFiles) {
    g_notice.load()("removed " + std::to_string(removed - kNamedStaleFiles) +
                    " more stale scratch files in " + ShownFileName(folder));
  }
  return removed;
}

void SetScratchNotice(ScratchNotice notice) { g_notice.store(notice ? notice : PrintNotice); }

}  // namespace tembrix
