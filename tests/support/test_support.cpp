// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/base/system_files.h"
#include "core/base/utf8_path.h"

namespace tembrix::testing {
namespace {

// The fallback applies only when the variable is unset; one set to an empty text still counts and
// gives an empty path.
std::filesystem::path EnvPath(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

}  // namespace

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate =
        std::filesystem::temp_directory_path() /
        ("tembrix-test-" + std::to_string(sys::ProcessId()) + "-" + std::to_string(random()));
    // False means the name is already taken, so another random suffix is tried; other errors throw
    // at once, without using up the 100 attempts.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make read-only folders made by a test removable again.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // Runs before the iterator steps into the entry, so a folder without read permission is opened
    // up before its contents are listed.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const { return (path_ / Utf8Path(name)).string(); }

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path DataFile(std::string_view name) {
  return EnvPath("TEMBRIX_TEST_DATA", TEMBRIX_SOURCE_DIR "/tests/data") / name;
}

std::filesystem::path GoldenFile(std::string_view name) {
  return EnvPath("TEMBRIX_TEST_GOLDEN", TEMBRIX_SOURCE_DIR "/tests/golden") / name;
}

// The frame number is i + 1 while the clock is taken from i, so i = 3661 gives "00003662 03 06 15
// 01 01 01". The hour wraps at 24 but the date stays, so times repeat from record 86401 on.
std::string SecondsRecords(int records) {
  std::string list;
  char line[64];
  for (int i = 0; i < records; ++i) {
    std::snprintf(line, sizeof line, "%s%08d 03 06 15 %02d %02d %02d", i ? "\r\n" : "", i + 1,
                  i / 3600 % 24, i / 60 % 60, i % 60);
    list += line;
  }
  return list;
}

// Nothing is special to the shell inside single quotes except the closing quote itself. Each one
// in the text therefore closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s', and an empty text becomes ''.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace tembrix::testing
