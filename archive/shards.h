// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A collection shared out among the tasks of a job array (Slurm arrays, Kubernetes
// Indexed Jobs): each file belongs to one of N shards by the SHA-256 of its path relative
// to the input folder given, so every node of every run agrees, whatever its mount point
// or the order it lists a folder in.

#include <cstdint>
#include <string>
#include <string_view>

namespace tembrix::archive {

struct Shard {
  int index = 0;  // 1 to count
  int count = 0;  // 0: no sharding, every file is ours
  bool operator==(const Shard&) const = default;
};

// "K/N" with 1 <= K <= N <= 100000. Raises tembrix::Error: "'X' is not a shard: give K/N
// with 1 <= K <= N, such as 3/8".
Shard ParseShard(std::string_view text);

// The shard key of a file: its path relative to the folder given as input, or, for a
// file given by itself, its name.
std::string ShardKey(const std::string& file, const std::string& folder_given);

// The shard (1 to count) a key belongs to: the first eight bytes of its SHA-256, big
// endian, modulo count, plus one.
int ShardOf(std::string_view key, int count);

// Whether `key` belongs to `shard` (always, without sharding).
bool InShard(std::string_view key, const Shard& shard);

}  // namespace tembrix::archive
