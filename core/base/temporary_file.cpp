// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/base/errors.h"
#include "core/base/unique_fd.h"

namespace tembrix {

TemporaryFile::TemporaryFile(const std::string& final_name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        final_name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (UniqueFd::Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666).IsValid()) {
      name_ = std::move(name);
      return;
    }
    if (errno != EEXIST) break;
  }
  throw CannotCreateFile(final_name);
}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) ::unlink(name_.c_str());
}

void TemporaryFile::RenameTo(const std::string& final_name) {
  if (::rename(name_.c_str(), final_name.c_str()) != 0) throw UnableToWrite(final_name);
  name_.clear();
}

}  // namespace tembrix
