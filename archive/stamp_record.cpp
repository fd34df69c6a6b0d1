// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/stamp_record.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/system_files.h"
#include "core/base/text_support.h"
#include "core/base/utf8_path.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "tembrix stamp record 1";

// Splits "key value" into its first word and the rest after the space that ends it.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  size_t pos = 0;
  key = NextSpaceWord(line, pos);
  if (pos == line.size()) return false;
  value = line.substr(pos + 1);
  return true;
}

std::optional<int64_t> ParseInt(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

std::optional<InputIdentity> IdentifyInput(const std::string& file_name) {
  sys::FileFacts info;
  if (sys::Facts(file_name.c_str(), info) != 0 || info.kind != sys::FileKind::kRegular)
    return std::nullopt;
  return InputIdentity{info.size, info.changed_ns};
}

std::string SettingsDigest(std::string_view settings) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : settings) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

std::string StampRecordText(const StampRecord& record) {
  char line[128];
  std::string text = std::string(kHeader) + "\n";
  std::snprintf(line, sizeof line, "input-size %" PRId64 "\ninput-modified %" PRId64 "\n",
                record.input.size, record.input.modified_ns);
  text += line;
  std::snprintf(line, sizeof line, "frames %" PRId64 "\nrecordings %d\nseconds %.17g\n",
                record.frames, record.recordings, record.seconds);
  text += line;
  text += "first " + record.first + "\nlast " + record.last + "\n";
  for (const RecordedOutput& output : record.outputs) {
    std::snprintf(line, sizeof line, "output %s %" PRId64 " ", output.digest.c_str(), output.size);
    text += line + output.name + "\n";
  }
  for (std::string warning : record.warnings) {
    std::replace(warning.begin(), warning.end(), '\n', ' ');
    text += "warning " + warning + "\n";
  }
  return text;
}

std::optional<StampRecord> ParseStampRecord(std::string_view text) {
  StampRecord record;
  bool header = false;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    std::string_view key, value;
    if (!SplitLine(line, key, value)) return std::nullopt;
    if (key == "first") {
      record.first = value;
      continue;
    }
    if (key == "last") {
      record.last = value;
      continue;
    }
    if (key == "warning") {
      record.warnings.emplace_back(value);
      continue;
    }
    if (key == "seconds") {
      const std::string copy(value);
      char* end_of_number = nullptr;
      record.seconds = std::strtod(copy.c_str(), &end_of_number);
      if (*end_of_number != '\0') return std::nullopt;
      continue;
    }
    if (key == "output") {
      // output DIGEST SIZE NAME
      std::string_view digest, rest;
      if (!SplitLine(value, digest, rest)) return std::nullopt;
      std::string_view size, name;
      if (!SplitLine(rest, size, name) || name.empty()) return std::nullopt;
      const auto bytes = ParseInt(size);
      if (!bytes) return std::nullopt;
      record.outputs.push_back({std::string(name), std::string(digest), *bytes});
      continue;
    }
    const auto number = ParseInt(value);
    if (!number) return std::nullopt;
    if (key == "input-size") {
      record.input.size = *number;
    } else if (key == "input-modified") {
      record.input.modified_ns = *number;
    } else if (key == "frames") {
      record.frames = *number;
    } else if (key == "recordings") {
      record.recordings = static_cast<int>(*number);
    } else {
      return std::nullopt;
    }
  }
  if (!header) return std::nullopt;
  return record;
}

std::optional<StampRecord> ReadStampRecord(const std::string& file_name) {
  std::error_code error;
  if (!fs::is_regular_file(Utf8Path(file_name), error)) return std::nullopt;
  try {
    return ParseStampRecord(ReadWholeFile(file_name));
  } catch (const Error&) {
    return std::nullopt;
  }
}

void WriteStampRecord(const std::string& file_name, const StampRecord& record) {
  ReplaceFileAtomically(file_name, StampRecordText(record));
}

bool IsUpToDate(const std::string& record_file, const StampRecord& record,
                const InputIdentity& input, const std::vector<WantedOutput>& wanted) {
  if (!(record.input == input)) return false;
  const fs::path folder = Utf8Path(record_file).parent_path();
  for (const WantedOutput& output : wanted) {
    const fs::path path = Utf8Path(output.path);
    if (path.parent_path() != folder) return false;
    const std::string name = path.filename().string();
    const auto recorded = std::find_if(record.outputs.begin(), record.outputs.end(),
                                       [&](const RecordedOutput& r) { return r.name == name; });
    if (recorded == record.outputs.end() || recorded->digest != output.digest) return false;
    const auto present = IdentifyInput(output.path);
    if (!present || present->size != recorded->size) return false;
  }
  return true;
}

}  // namespace tembrix::archive
