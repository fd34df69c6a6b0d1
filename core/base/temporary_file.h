// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file written under a scratch name beside its final name, so that the final name only
// ever holds a complete file.
//
// A scratch name is the final name with ".part-HOST-BOOT-PID-N" after it: the machine's
// host name, the first 8 hex digits of its boot id, the writing process and a counter
// ("tape.dvdt.part-vm-7347b24e-4121-0"). A name too long for the file system has its
// final name's part cut short. Those three tell, also on storage that several machines
// share, whether the writer of a scratch file is gone.

#include <functional>
#include <string>
#include <string_view>

namespace tembrix {

class TemporaryFile {
 public:
  enum class StaleFiles {
    kRemove,  // first removes the stale scratch files of `final_name`
    kKeep,    // the caller looks after them (RemoveStaleScratchFiles)
  };

  // Creates the scratch file, empty, with the permissions a new file gets; raises
  // "Cannot create file %s (reason)" naming `final_name`.
  explicit TemporaryFile(const std::string& final_name, StaleFiles stale = StaleFiles::kRemove);
  // Removes the file unless RenameTo() took it.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Name() const { return name_; }
  // Renames the file over `final_name`; raises "Unable to write to %s (reason)" (the
  // file is then still removed by the destructor).
  void RenameTo(const std::string& final_name);

 private:
  std::string name_;
};

// Removes the scratch files in `folder` that are stale and whose final name (the name's
// last component) `ours` accepts, and tells each through the scratch notice (below): the
// first kNamedStaleFiles by name, the rest in one notice of their number.
// A scratch file is stale when it was written on this host by a process that is gone (it
// ran before the last boot, or its process id is free), or when it is more than a day
// old (from another host, or an older version's "NAME.part-PID-N"). Returns how many
// were removed.
inline constexpr int kNamedStaleFiles = 5;
int RemoveStaleScratchFiles(const std::string& folder,
                            const std::function<bool(std::string_view final_name)>& ours);

// Who hears "removed the stale scratch file %s ...": by default a line on stderr. Set
// once, before any output is written; called from any thread.
using ScratchNotice = void (*)(const std::string& message);
void SetScratchNotice(ScratchNotice notice);

}  // namespace tembrix
