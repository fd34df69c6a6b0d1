// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_sink.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "core/base/errors.h"
#include "core/base/unique_fd.h"

namespace tembrix {
namespace {

// Decides where the bytes of an output go and, except in place, lets them appear under the final
// name only when complete. ResolveOutput follows links and fills an OutputTarget; FileSink and
// CompanionFiles then use either the target itself or a TemporaryFile beside it, synced before it
// is renamed. CommitWith orders the companions' renames around that of one main FileSink. The
// thread's link setting counts when a name is resolved, not when it is committed, so an
// OutputLinksScope must be alive by then.
constexpr int kMaxLinks = 40;  // as the system follows them

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of(sys::FolderSeparators());
  // A bare name lies in the current folder. A slash at position 0, as in "/tape.srt", needs its
  // own case because substr would give an empty folder.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

thread_local OutputLinks current_links = OutputLinks::kFollow;

FileError RefusedLink(const std::string& file_name) {
  return CannotCreateFile(file_name, Message(MessageId::kRefusedLink));
}

void SyncFolder(const std::string& folder) {
  sys::SyncFolder(folder);  // the rename is done; a failure here only weakens durability
}

// Gives a scratch file the older file's permissions and, where the system allows it,
// its owner (a file saved by root for a user).
void TakeOver(const OutputTarget& target, const std::string& scratch) {
  if (sys::TakeOwnership(scratch.c_str(), target.mode, target.exists, target.owner, target.group) !=
      0) {
    throw CannotCreateFile(target.name, errno);
  }
}

std::string_view ExtensionOf(std::string_view name) {
  const size_t slash = name.find_last_of(sys::FolderSeparators());
  const size_t dot = name.find_last_of('.');
  // A dot before the last separator belongs to a folder: "/a.b/tape" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}

// A seam for the tests of a run killed among its renames: with
// TEMBRIX_TEST_STOP_AFTER_RENAMES=N in the environment, the process stops itself (SIGSTOP;
// nothing on Windows) once N companion files have taken their names, for the test to kill
// it there. Without the variable nothing happens.
void AfterCompanionRename(size_t renamed) {
  static const long stop_after = [] {
    const char* value = std::getenv("TEMBRIX_TEST_STOP_AFTER_RENAMES");
    return value == nullptr ? -1L : std::strtol(value, nullptr, 10);
  }();
  if (stop_after > 0 && renamed == static_cast<size_t>(stop_after)) sys::StopForTest();
}

}  // namespace

// The old setting is saved before the body replaces it, so nested scopes restore each other's
// settings when they end in reverse order.
OutputLinksScope::OutputLinksScope(OutputLinks links) : previous_(current_links) {
  current_links = links;
}

OutputLinksScope::~OutputLinksScope() { current_links = previous_; }

OutputLinks CurrentOutputLinks() { return current_links; }

void CreateOutputFolder(const std::string& folder) {
  if (folder.empty()) throw CannotCreateFile(folder, ENOENT);
  // Creating comes first and looking only after EEXIST, so a folder that another process makes at
  // the same moment is accepted.
  if (sys::CreateFolder(folder.c_str()) == 0) return;
  if (errno != EEXIST) throw CannotCreateFile(folder, errno);
  sys::FileFacts info;
  if (sys::LinkFacts(folder.c_str(), info) != 0) throw CannotCreateFile(folder, errno);
  if (info.kind == sys::FileKind::kLink) {
    if (current_links == OutputLinks::kRefuse) throw RefusedLink(folder);
    if (sys::Facts(folder.c_str(), info) != 0) throw CannotCreateFile(folder, errno);
  }
  if (info.kind != sys::FileKind::kFolder) throw CannotCreateFile(folder, EEXIST);
}

OutputTarget ResolveOutput(const std::string& file_name) {
  OutputTarget output;
  output.name = file_name;
  output.target = file_name;
  if (file_name.empty()) throw CannotCreateFile(file_name, ENOENT);
  // Follows links to the file they name, which may not exist yet.
  for (int links = 0;; ++links) {
    // Tested at each step before the link itself is looked at: /dev/stdout may be a link, and
    // following it could end in replacing the file that output was redirected to. Such a name is
    // therefore accepted under kRefuse too.
    if (sys::IsDescriptorName(output.target)) {
      output.in_place = true;
      return output;
    }
    sys::FileFacts info;
    if (sys::LinkFacts(output.target.c_str(), info) != 0) {
      // Nothing is there, so the name reached is the one to create, also when a link led to it.
      if (errno == ENOENT) break;
      throw CannotCreateFile(file_name, errno);
    }
    if (info.kind != sys::FileKind::kLink) break;
    if (current_links == OutputLinks::kRefuse) throw RefusedLink(file_name);
    // `links` counts the links already followed: 40 are followed, and a 41st raises ELOOP.
    if (links == kMaxLinks) throw CannotCreateFile(file_name, ELOOP);
    std::string link;
    if (sys::ReadLink(output.target.c_str(), link) != 0) throw CannotCreateFile(file_name, errno);
    // A relative link counts from the folder that holds the link, not from the current one:
    // /d/a.srt linking to ../b.srt gives /d/../b.srt.
    output.target = link.starts_with('/') ? link : FolderOf(output.target) + "/" + link;
  }
  sys::FileFacts info;
  if (sys::Facts(output.target.c_str(), info) == 0) {
    if (info.kind == sys::FileKind::kFolder) throw CannotCreateFile(file_name, EISDIR);
    if (info.kind != sys::FileKind::kRegular) {
      output.in_place = true;  // a device, a FIFO, a socket
      return output;
    }
    if ((info.mode & 0222) == 0 || !sys::MayWrite(output.target.c_str())) {
      throw CannotCreateFile(file_name, EACCES);
    }
    output.exists = true;
    output.mode = info.mode;
    output.owner = info.owner;
    output.group = info.group;
  } else if (errno == ENOENT) {
    output.mode = sys::NewFileMode();
  } else {
    throw CannotCreateFile(file_name, errno);
  }
  return output;
}

FileSink::FileSink(const std::string& file_name, OutputFile::Buffering buffering)
    : target_(ResolveOutput(file_name)) {
  if (target_.in_place) {
    file_ = OutputFile(target_.target, buffering, target_.name);
    return;
  }
  // Made from the resolved target, not the given name, so that the scratch file lies beside the
  // file it replaces and a link stays in place.
  scratch_.emplace(target_.target);
  // Permissions are set before any content is written; opening the scratch file below truncates it
  // but keeps its mode.
  TakeOver(target_, scratch_->Name());
  file_ = OutputFile(scratch_->Name(), buffering, target_.name);
}

FileSink::~FileSink() { Abandon(); }

const std::string& FileSink::WriteName() const {
  return scratch_ ? scratch_->Name() : target_.target;
}

void FileSink::Write(std::string_view bytes) { file_.Write(bytes); }

void FileSink::Complete() {
  // A closed file needs nothing more, which lets CommitWith call Complete early and Commit call it
  // again.
  if (!file_.IsOpen()) return;
  file_.Sync();
  file_.Close();
}

void FileSink::Commit() {
  if (committed_) return;
  if (abandoned_) throw UnableToWrite(target_.name, EBADF);
  Complete();
  if (scratch_) {
    scratch_->RenameTo(target_.target);
    scratch_.reset();
    SyncFolder(FolderOf(target_.target));
  }
  // Set last: when a step above raises, the sink still counts as uncommitted and Abandon drops the
  // scratch file.
  committed_ = true;
}

void FileSink::Abandon() noexcept {
  try {
    file_.Close();
  } catch (const FileError&) {
  }
  // After a commit only the closing applies; abandoned_ stays false.
  if (committed_) return;
  scratch_.reset();
  abandoned_ = true;
}

void FileSink::RemoveOlder() {
  if (target_.in_place || committed_) return;
  if (::unlink(target_.target.c_str()) != 0) {
    if (errno == ENOENT) return;
    throw UnableToWrite(target_.name, errno);
  }
  // Gone for good before any companion takes its name, also after a crash.
  SyncFolder(FolderOf(target_.target));
}

CompanionFiles::~CompanionFiles() = default;

std::string CompanionFiles::Add(const std::string& final_name) {
  // A null scratch marks a file written in place, which SyncAll and RenameAll pass over.
  Pending file{ResolveOutput(final_name), nullptr};
  if (file.target.in_place) {
    pending_.push_back(std::move(file));
    return final_name;
  }
  const std::string folder = FolderOf(file.target.target);
  const std::string extension(ExtensionOf(file.target.target));
  // A NUL cannot occur in a path, so it keeps folder and extension apart in the key.
  const std::string cleaned = folder + '\0' + extension;
  if (std::find(cleaned_.begin(), cleaned_.end(), cleaned) == cleaned_.end()) {
    RemoveStaleScratchFiles(folder, [&](std::string_view name) {
      // Every name ends with an empty extension, so without this test a file that has none would
      // match the scratch files of all others.
      return !extension.empty() && name.ends_with(extension);
    });
    cleaned_.push_back(cleaned);
  }
  file.scratch =
      std::make_unique<TemporaryFile>(file.target.target, TemporaryFile::StaleFiles::kKeep);
  TakeOver(file.target, file.scratch->Name());
  std::string name = file.scratch->Name();
  pending_.push_back(std::move(file));
  return name;
}

void CompanionFiles::SyncAll() const {
  for (const Pending& file : pending_) {
    if (!file.scratch) continue;
    // The writer was given only a name, so the file is opened again here to have a descriptor to
    // sync.
    const UniqueFd fd = UniqueFd::Open(file.scratch->Name().c_str(), O_RDONLY);
    if (!fd.IsValid() || sys::Sync(fd.Get()) != 0) throw UnableToWrite(file.target.name, errno);
  }
}

void CompanionFiles::RenameAll() {
  std::vector<std::string> folders;
  size_t renamed = 0;
  for (Pending& file : pending_) {
    if (!file.scratch) continue;
    file.scratch->RenameTo(file.target.target);
    AfterCompanionRename(++renamed);
    const std::string folder = FolderOf(file.target.target);
    // Each folder is noted once: 500 pictures in one folder need a single folder sync.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  pending_.clear();
}

void CompanionFiles::Commit() {
  SyncAll();  // every file on the disk before any takes its name
  RenameAll();
}

void CompanionFiles::CommitWith(FileSink& main) {
  // Until both calls are through, no name has changed, so a failure here leaves the older set
  // whole.
  main.Complete();
  SyncAll();
  const bool renames = std::any_of(pending_.begin(), pending_.end(),
                                   [](const Pending& file) { return file.scratch != nullptr; });
  // When no companion is renamed, the older main output stays until Commit replaces it.
  if (renames) main.RemoveOlder();
  RenameAll();
  main.Commit();
}

}  // namespace tembrix
