// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/shards.h"

#include <array>
#include <filesystem>
#include <optional>

#include "core/base/errors.h"
#include "core/base/utf8_path.h"
#include "media/digest.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

// Six digits at most keep the value within 999999, so the int cannot overflow. Signs and spaces
// are refused; leading zeros pass, "003" being 3.
std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Shard ParseShard(std::string_view text) {
  // Without a slash the first part is the whole text and the count stays empty; in "3/8/2" the
  // second part, "8/2", is no number. Both are refused below.
  const size_t slash = text.find('/');
  const auto index = Number(text.substr(0, slash));
  const auto count =
      slash == std::string_view::npos ? std::nullopt : Number(text.substr(slash + 1));
  if (!index || !count || *index < 1 || *index > *count || *count > 100000) {
    throw Error(Message(MessageId::kNotAShard, {text}));
  }
  return {*index, *count};
}

std::string ShardKey(const std::string& file, const std::string& folder_given) {
  if (folder_given.empty()) return Utf8Path(file).filename().string();
  return Utf8Path(file).lexically_relative(Utf8Path(folder_given)).generic_string();
}

int ShardOf(std::string_view key, int count) {
  const std::array<uint8_t, 32> digest = media::Sha256(key);
  uint64_t head = 0;
  // Shifting byte by byte gives the same number whatever the machine's byte order. A head of 260
  // with 8 shards gives 260 % 8 + 1 = 5.
  for (int i = 0; i < 8; ++i) head = head << 8 | digest[static_cast<size_t>(i)];
  return static_cast<int>(head % static_cast<uint64_t>(count)) + 1;
}

bool InShard(std::string_view key, const Shard& shard) {
  // The count is tested first, since ShardOf would divide by zero without sharding.
  return shard.count <= 0 || ShardOf(key, shard.count) == shard.index;
}

}  // namespace tembrix::archive
