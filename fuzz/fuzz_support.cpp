// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tembrix::fuzz {
namespace {

struct Scratch {
  std::string folder;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tembrix-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` must be writable and holds the real name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
  }
  ~Scratch() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the process.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  // Made on the first call and shared by all later ones.
  static const Scratch scratch;
  return scratch.folder;
}

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  const std::string file_name = ScratchFolder() + "/" + std::string(name);
  // Truncating matters because inputs reuse the same names: no tail of a longer earlier file
  // remains.
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below sees late write errors too.
  out.close();
  if (!out) std::abort();
  return file_name;
}

std::string ReadScratchFile(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a '\n', `end` is npos and substr takes the rest; "a\n\nb" gives "a", "" and "b".
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

void CheckMessage(std::string_view message, size_t max_size) {
  FUZZ_CHECK(message.size() <= max_size);
  for (size_t i = 0; i < message.size(); ++i) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the check below.
    const auto c = static_cast<unsigned char>(message[i]);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    // U+0080 to U+009F are control characters too, encoded as C2 80 to C2 9F.
    if (c == 0xC2 && i + 1 < message.size()) {
      const auto next = static_cast<unsigned char>(message[i + 1]);
      FUZZ_CHECK(next < 0x80 || next > 0x9F);
    }
  }
}

}  // namespace tembrix::fuzz
