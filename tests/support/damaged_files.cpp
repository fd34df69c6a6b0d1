// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/damaged_files.h"

#include <stdexcept>

#include "tests/support/test_support.h"

namespace tembrix::testing {
namespace {

// The first match in the raw bytes wins, with no walk through the chunk structure. Callers use the
// returned offset unchecked, so a missing marker has to throw here.
size_t Find(const std::string& bytes, std::string_view what, size_t from = 0) {
  const size_t at = bytes.find(what, from);
  if (at == std::string::npos) throw std::runtime_error("no '" + std::string(what) + "' to damage");
  return at;
}

// Goes from the highest byte down: A0 00 00 00 gives 160. The at() calls throw instead of reading
// past the end.
uint32_t GetLE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

void PutLE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

void PutBE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * (3 - i)));
}

}  // namespace

Damage AviIndexEntryPastTheEnd(int frame) {
  return [frame](std::string& bytes) {
    const size_t idx1 = Find(bytes, "idx1");
    // The size field leaves out the 8 bytes of id and size, so a size of 160 means ten 16-byte
    // entries.
    const size_t end = idx1 + 8 + GetLE32(bytes, idx1 + 4);
    int video = 0;
    // An entry must fit both the declared size and the real bytes, since a cut file can declare
    // more than it holds.
    for (size_t entry = idx1 + 8; entry + 16 <= end && entry + 16 <= bytes.size(); entry += 16) {
      const std::string_view id(bytes.data() + entry, 4);
      // Entries of other streams don't advance the frame count.
      if (id != "00dc" && id != "00db" && id != "00__") continue;
      if (video++ == frame) {
        PutLE32(bytes, entry + 8, 0x7FFF0000);  // dwChunkOffset
        return;
      }
    }
    throw std::runtime_error("no idx1 entry for that frame");
  };
}

Damage AviStreamStart(uint32_t start) {
  return [start](std::string& bytes) {
    // The loop needs no end test: Find throws once no further header follows.
    for (size_t at = Find(bytes, "strh");; at = Find(bytes, "strh", at + 4)) {
      const std::string_view type(bytes.data() + at + 8, 4);
      if (type == "vids" || type == "iavs") {
        // 4+4+4+2+2+4+4+4 = 28 bytes precede the field.
        PutLE32(bytes, at + 8 + 28, start);  // fccType, fccHandler, dwFlags, wPriority,
        return;                              // wLanguage, dwInitialFrames, dwScale, dwRate
      }
    }
  };
}

Damage MovField(std::string_view box, size_t offset, uint32_t value) {
  // The name is copied because the view may be gone when the damage runs.
  return [box = std::string(box), offset, value](std::string& bytes) {
    PutBE32(bytes, Find(bytes, box) + 4 + offset, value);
  };
}

Damage SetByte(size_t at, char value) {
  return [at, value](std::string& bytes) { bytes.at(at) = value; };
}

Damage CutBytes(size_t at, size_t count) {
  return [at, count](std::string& bytes) { bytes.erase(at, count); };
}

Damage InsertBytes(size_t at, size_t count, char value) {
  return [at, count, value](std::string& bytes) { bytes.insert(at, count, value); };
}

// The by-value parameter keeps the caller's bytes intact, and damage that throws leaves the path
// unwritten.
void WriteDamaged(const std::string& path, std::string bytes, const Damage& damage) {
  damage(bytes);
  WriteFileBytes(path, bytes);
}

}  // namespace tembrix::testing
