// SPDX-License-Identifier: GPL-3.0-or-later
// The record an archive run finds beside a list, which anything may have written: it is
// either refused or read into a record whose text reads back as the same record. And any
// record, its texts made of the input's bytes (cut at each 0xFF), reads back from its
// text as it was.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/stamp_record.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tembrix::archive;

StampRecord RecordOf(std::string_view data) {
  std::vector<std::string> texts;
  size_t pos = 0;
  while (true) {
    const size_t cut = data.find('\xff', pos);
    texts.emplace_back(data.substr(pos, cut == std::string_view::npos ? cut : cut - pos));
    if (cut == std::string_view::npos) break;
    pos = cut + 1;
  }
  StampRecord record;
  record.input = {static_cast<int64_t>(data.size()), -static_cast<int64_t>(texts.size())};
  record.frames = static_cast<int64_t>(pos);
  record.recordings = static_cast<int>(texts.size());
  record.seconds = static_cast<double>(data.size()) / 7.0;
  size_t i = 0;
  const auto next = [&]() -> std::string { return i < texts.size() ? texts[i++] : std::string(); };
  record.first = next();
  record.last = next();
  while (i + 1 < texts.size()) {
    std::string name = next();
    std::string digest = next();
    record.outputs.push_back({std::move(name), std::move(digest), static_cast<int64_t>(i)});
    if (i < texts.size()) record.warnings.push_back(next());
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StampRecord made = RecordOf(text);
  FUZZ_CHECK(ParseStampRecord(StampRecordText(made)) == made);

  const auto record = ParseStampRecord(text);
  if (!record) return 0;
  const std::string written = StampRecordText(*record);
  const auto again = ParseStampRecord(written);
  FUZZ_CHECK(again.has_value());
  if (!std::isnan(record->seconds)) FUZZ_CHECK(*again == *record);
  FUZZ_CHECK(StampRecordText(*again) == written);
  return 0;
}
