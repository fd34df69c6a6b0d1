// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file the MP4 writer's burn-in script is drawn from.

#include <optional>
#include <string>
#include <string_view>

#include "core/base/temporary_file.h"

namespace tembrix::media {

// The burn-in script in a scratch file of the temporary folder, since the ass filter
// reads a file; libass reads it whole when the filter starts, so it is removed as soon
// as the filter graph is made (or when that fails). Its name is made of safe characters
// only (the folder of TMPDIR only when it has no others), and it reaches the filter as an
// option's value, never through a graph description, whose parser gives ':', ',', '['
// and quotes a meaning. It is a scratch name like any other ("tembrix-burn-in.ass.part-
// HOST-BOOT-PID-N"), so the next run removes a script that a killed one left; older
// versions named it "tembrix-burn-in-XXXXXX.ass", which goes once more than a day old.
class ScratchScript {
 public:
  explicit ScratchScript(const std::string& script);
  ~ScratchScript();
  ScratchScript(const ScratchScript&) = delete;
  ScratchScript& operator=(const ScratchScript&) = delete;
  const std::string& Path() const { return path_; }

 private:
  static bool IsSafe(std::string_view name);
  // The scripts of older versions more than a day old: a run that young may still be
  // drawing from its script.
  static void RemoveOlderScripts(const std::string& folder);

  std::optional<TemporaryFile> file_;  // removes the script when it goes
  std::string path_;
};

}  // namespace tembrix::media
