// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file written under a scratch name beside its final name, so that the final name only
// ever holds a complete file.

#include <string>

namespace tembrix {

class TemporaryFile {
 public:
  // Creates "<final_name>.part-<pid>-<n>", empty, with the permissions a new file gets;
  // raises "Cannot create file %s" naming `final_name`.
  explicit TemporaryFile(const std::string& final_name);
  // Removes the file unless RenameTo() took it.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Name() const { return name_; }
  // Renames the file over `final_name`; raises "Unable to write to %s" (the file is then
  // still removed by the destructor).
  void RenameTo(const std::string& final_name);

 private:
  std::string name_;
};

}  // namespace tembrix
