// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/burn_in_script.h"

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "core/base/errors.h"
#include "core/base/system_files.h"
#include "core/base/unique_fd.h"

namespace tembrix::media {

namespace fs = std::filesystem;

ScratchScript::ScratchScript(const std::string& script) {
  const std::string folder = sys::TemporaryFolder();
  RemoveOlderScripts(folder);
  file_.emplace(folder + "/tembrix-burn-in.ass");
  std::string name = file_->Name();
  if (!IsSafe(name)) {  // a host name of other characters: a name of its own
    // From here an empty file_ with a path_ set marks the script as this object's own to remove,
    // which the destructor tests.
    file_.reset();
    UniqueFd fd(sys::CreateUniqueFile(folder, "tembrix-burn-in-", ".ass", name));
    if (!fd.IsValid()) throw CannotCreateFile(folder + "/tembrix-burn-in-XXXXXX.ass", errno);
    path_ = name;
    // Close is checked too, since a write error may show only there; the first call to fail ends
    // the test.
    if (!fd.WriteAll(script) || !fd.Close()) throw UnableToWrite(path_, errno);
    return;
  }
  UniqueFd fd(sys::OpenOwnFileAnew(name.c_str()));
  if (!fd.IsValid()) throw CannotCreateFile(name, errno);
  if (!fd.WriteAll(script) || !fd.Close()) throw UnableToWrite(name, errno);
  path_ = name;
}

ScratchScript::~ScratchScript() {
  if (!file_ && !path_.empty()) sys::Remove(path_.c_str());
}

bool ScratchScript::IsSafe(std::string_view name) {
  return name.find_first_not_of(
             "/._-+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
         std::string_view::npos;
}

void ScratchScript::RemoveOlderScripts(const std::string& folder) {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  // With the error code passed in, a folder that cannot be listed ends the loop instead of
  // throwing.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // The name must have 26 characters: 16 of prefix, 6 of any kind and 4 of ending.
    // is_regular_file follows links, so links are ruled out separately.
    if (name.size() != std::string_view("tembrix-burn-in-XXXXXX.ass").size() ||
        !name.starts_with("tembrix-burn-in-") || !name.ends_with(".ass") ||
        !entry->is_regular_file(error) || entry->is_symlink(error)) {
      continue;
    }
    const auto modified = entry->last_write_time(error);
    // The error is tested first because a failed last_write_time returns the smallest time, no
    // real age. A script exactly 24 hours old stays.
    if (!error && now - modified > std::chrono::hours(24)) fs::remove(entry->path(), error);
    error.clear();
  }
}

}  // namespace tembrix::media
