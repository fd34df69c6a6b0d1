// SPDX-License-Identifier: GPL-3.0-or-later
// The record an archive run finds beside a list, which anything may have written: it is
// either refused or read into a record whose text reads back as the same record.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/stamp_record.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix::archive;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = ParseStampRecord(text);
  if (!record) return 0;
  const std::string written = StampRecordText(*record);
  const auto again = ParseStampRecord(written);
  FUZZ_CHECK(again.has_value());
  if (!std::isnan(record->seconds)) FUZZ_CHECK(*again == *record);
  FUZZ_CHECK(StampRecordText(*again) == written);
  return 0;
}
