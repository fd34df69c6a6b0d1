// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/archive_batch.h"

#include "core/base/errors.h"

namespace tembrix::app {

struct ArchiveBatch::Impl {};

ArchiveBatch::ArchiveBatch(const ArchiveChoices&) {
  throw Error("the archive job is not available in this build");
}
ArchiveBatch::~ArchiveBatch() = default;
void ArchiveBatch::Start() {}
ArchiveSnapshot ArchiveBatch::Snapshot() const { return {}; }
void ArchiveBatch::Stop() {}

}  // namespace tembrix::app
