// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/damaged_files.h"

#include <stdexcept>

#include "tests/support/test_support.h"

namespace tembrix::testing {
namespace {

// Builds functions that spoil chosen bytes of a DV file held in memory. A Damage captures its
// arguments by value and finds its target only when run: those aimed at a structure search for the
// raw bytes of its ID, then read or write the field in the container's byte order, little-endian
// for AVI and big-endian for QuickTime. WriteDamaged runs one Damage on its own copy of the bytes
// and saves the result.
size_t Find(const std::string& bytes, std::string_view what, size_t from = 0) {
  const size_t at = bytes.find(what, from);
  if (at == std::string::npos) throw std::runtime_error("no '" + std::string(what) + "' to damage");
  return at;
}

uint32_t GetLE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // From the last byte down: 10 27 00 00 reads as 0x2710, or 10000. The cast keeps a byte of 0x80
  // or more from being sign-extended over the others.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

void PutLE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

uint32_t GetBE32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

void PutBE32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * (3 - i)));
}

}  // namespace

namespace {

// The place of the idx1 entry of video frame `frame` (0-based).
size_t Idx1VideoEntry(const std::string& bytes, int frame) {
  const size_t idx1 = Find(bytes, "idx1");
  const size_t end = idx1 + 8 + GetLE32(bytes, idx1 + 4);
  int video = 0;
  // An entry is 16 bytes: ID, flags, offset at 8, length at 12. Both limits are needed, as a cut
  // file can end before the declared size.
  for (size_t entry = idx1 + 8; entry + 16 <= end && entry + 16 <= bytes.size(); entry += 16) {
    const std::string_view id(bytes.data() + entry, 4);
    // Other streams' entries are passed over uncounted: with 00dc, 01wb, 00dc, frame 1 is the
    // third entry, at idx1 + 40.
    if (id != "00dc" && id != "00db" && id != "00__") continue;
    if (video++ == frame) return entry;
  }
  throw std::runtime_error("no idx1 entry for that frame");
}

}  // namespace

Damage AviIndexEntryPastTheEnd(int frame) {
  return [frame](std::string& bytes) {
    PutLE32(bytes, Idx1VideoEntry(bytes, frame) + 8, 0x7FFF0000);  // dwChunkOffset
  };
}

Damage AviIndexEntrySize(int frame, uint32_t size) {
  return [frame, size](std::string& bytes) {
    PutLE32(bytes, Idx1VideoEntry(bytes, frame) + 12, size);  // dwChunkLength
  };
}

size_t MatroskaClusterTime(const std::string& bytes, size_t cluster) {
  size_t at = cluster + 4;  // past the ID, then its size (a variable-length integer)
  if (at >= bytes.size()) return std::string::npos;
  // The zero bits ahead of the first set bit give the length: 0x40 means 2 bytes, 0x01 means 8.
  int length = 1;
  while (length <= 8 && (static_cast<uint8_t>(bytes[at]) & (0x80 >> (length - 1))) == 0) ++length;
  at += static_cast<size_t>(length);
  if (bytes.compare(at, 2, "\xBF\x84") == 0) at += 6;  // the cluster's CRC-32
  // The time is found only as the first element after any CRC-32; the bound also covers its size
  // byte and first value byte.
  return at + 2 < bytes.size() && bytes[at] == '\xE7' ? at : std::string::npos;
}

Damage AviIndexEntryOffset(int frame, int32_t by) {
  return [frame, by](std::string& bytes) {
    const size_t at = Idx1VideoEntry(bytes, frame) + 8;
    // A negative step works by unsigned wrap-around: 1000 with -8 gives 992.
    PutLE32(bytes, at, GetLE32(bytes, at) + static_cast<uint32_t>(by));
  };
}

Damage AviIndexEntryOffsetOf(int frame, int other) {
  return [frame, other](std::string& bytes) {
    PutLE32(bytes, Idx1VideoEntry(bytes, frame) + 8,
            GetLE32(bytes, Idx1VideoEntry(bytes, other) + 8));
  };
}

Damage AviIndexOffsetsZero(int first, int count) {
  return [first, count](std::string& bytes) {
    const size_t idx1 = Find(bytes, "idx1");
    for (int i = first; i < first + count; ++i)
      PutLE32(bytes, idx1 + 8 + 16 * static_cast<size_t>(i) + 8, 0);
  };
}

Damage AviFrameBytes(int frame, size_t into, int count) {
  return [frame, into, count](std::string& bytes) {
    // idx1 offsets count from the "movi" fourcc, as FFmpeg and our type-1 writer write them.
    const size_t chunk = Find(bytes, "movi") + GetLE32(bytes, Idx1VideoEntry(bytes, frame) + 8);
    // Past the chunk's ID and size, 8 bytes. Neither that size nor idx1 is updated, so the chunks
    // after this one lie count bytes off their indexed places.
    const size_t at = chunk + 8 + into;
    if (count > 0) {
      bytes.insert(at, static_cast<size_t>(count), '\x55');
    } else {
      bytes.erase(at, static_cast<size_t>(-count));
    }
  };
}

Damage MatroskaClusterTimeByte(int cluster, size_t byte, char value) {
  return [cluster, byte, value](std::string& bytes) {
    size_t at = Find(bytes, "\x1F\x43\xB6\x75");
    for (int i = 0; i < cluster; ++i) at = Find(bytes, "\x1F\x43\xB6\x75", at + 4);
    const size_t time = MatroskaClusterTime(bytes, at);
    // The low bits of the size byte give the length of the time: 0x82 allows bytes 0 and 1, while
    // 2 throws.
    if (time == std::string::npos || (static_cast<uint8_t>(bytes.at(time + 1)) & 0x0F) <= byte)
      throw std::runtime_error("the cluster time is shorter");
    bytes.at(time + 2 + byte) = value;
  };
}

Damage AviStreamStart(uint32_t start) {
  return [start](std::string& bytes) {
    for (size_t at = Find(bytes, "strh");; at = Find(bytes, "strh", at + 4)) {
      const std::string_view type(bytes.data() + at + 8, 4);
      if (type == "vids" || type == "iavs") {
        PutLE32(bytes, at + 8 + 28, start);  // fccType, fccHandler, dwFlags, wPriority,
        return;                              // wLanguage, dwInitialFrames, dwScale, dwRate
      }
    }
  };
}

Damage MovField(std::string_view box, size_t offset, uint32_t value) {
  // The name is copied because the view's characters may be gone by the time the damage runs.
  return [box = std::string(box), offset, value](std::string& bytes) {
    PutBE32(bytes, Find(bytes, box) + 4 + offset, value);
  };
}

Damage MovChunkOffset(int chunk, uint32_t offset) {
  return [chunk, offset](std::string& bytes) {
    const size_t stco = Find(bytes, "stco");  // then version and flags, the count, the offsets
    // The cast turns a negative chunk into a huge number, so it is refused as well. The offset of
    // chunk 2 lies at stco + 20.
    if (static_cast<uint32_t>(chunk) >= GetBE32(bytes, stco + 8))
      throw std::runtime_error("no such chunk to damage");
    PutBE32(bytes, stco + 12 + 4 * static_cast<size_t>(chunk), offset);
  };
}

Damage SetByte(size_t at, char value) {
  return [at, value](std::string& bytes) { bytes.at(at) = value; };
}

Damage CutBytes(size_t at, size_t count) {
  // A count reaching past the end cuts just what is left.
  return [at, count](std::string& bytes) { bytes.erase(at, count); };
}

Damage InsertBytes(size_t at, size_t count, char value) {
  return [at, count, value](std::string& bytes) { bytes.insert(at, count, value); };
}

void WriteDamaged(const std::string& path, std::string bytes, const Damage& damage) {
  // A throw here comes before the write, so nothing is written to the path.
  damage(bytes);
  WriteFileBytes(path, bytes);
}

}  // namespace tembrix::testing
