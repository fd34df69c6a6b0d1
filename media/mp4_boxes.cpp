// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp4_boxes.h"

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "core/base/errors.h"

namespace tembrix::media {
namespace {

// Big-endian box sizes and types of an MP4 file.
uint64_t BigEndian(std::string_view bytes) {
  // Each byte shifts the earlier ones up by eight bits, so 00 00 01 08 gives 264. The unsigned
  // cast keeps bytes from 0x80 up from sign-extending over the higher bits.
  uint64_t value = 0;
  for (const char c : bytes) value = value << 8 | static_cast<unsigned char>(c);
  return value;
}

}  // namespace

void DisableSubtitleTrack(const std::string& file, const std::string& shown) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  const auto fail = [&] { return Error(Message(MessageId::kCannotMarkDateTrack, {shown})); };
  uint64_t offset = 0;
  std::string moov;
  // Hops from one top-level box to the next by size, so the index is found before or after the
  // media data. A file without one ends in a failed read.
  while (moov.empty()) {
    std::string head(16, '\0');
    stream.seekg(static_cast<std::streamoff>(offset));
    if (!stream.read(head.data(), 8)) throw fail();
    uint64_t size = BigEndian(std::string_view(head).substr(0, 4));
    // A 32-bit size of 1 means that the real size follows the type as 64 bits.
    if (size == 1 && stream.read(head.data() + 8, 8))
      size = BigEndian(std::string_view(head).substr(8, 8));
    // A size of 0 would keep the loop at the same offset for good.
    if (size < 8) throw fail();
    if (head.compare(4, 4, "moov") == 0) {
      // Limits the allocation below to 1 GiB, whatever size the file states.
      if (size > (uint64_t{1} << 30)) throw fail();
      moov.resize(size);
      stream.seekg(static_cast<std::streamoff>(offset));
      if (!stream.read(moov.data(), static_cast<std::streamsize>(size))) throw fail();
    } else {
      offset += size;
    }
  }
  // The boxes of a type among those in [begin, end) of `moov`.
  const auto children = [&](size_t begin, size_t end, const char* type) {
    std::vector<size_t> found;
    for (size_t at = begin; at + 8 <= end;) {
      const uint64_t size = BigEndian(std::string_view(moov).substr(at, 4));
      if (size < 8 || at + size > end) break;
      if (moov.compare(at + 4, 4, type) == 0) found.push_back(at);
      at += size;
    }
    return found;
  };
  const auto end_of = [&](size_t box) {
    return box + BigEndian(std::string_view(moov).substr(box, 4));
  };
  for (const size_t trak : children(8, moov.size(), "trak")) {
    const auto tkhd = children(trak + 8, end_of(trak), "tkhd");
    const auto mdia = children(trak + 8, end_of(trak), "mdia");
    if (tkhd.empty() || mdia.empty()) continue;
    const auto hdlr = children(mdia[0] + 8, end_of(mdia[0]), "hdlr");
    // hdlr: header, version and flags, pre_defined, then the handler type.
    if (hdlr.empty() || moov.compare(hdlr[0] + 16, 4, "sbtl") != 0) continue;
    // Size and type take 8 bytes, the version 1 and the flags 3, so the last flag byte is at 8 + 3
    // = 11.
    const size_t flags = tkhd[0] + 11;  // the low byte of the version-and-flags word
    // Bit 0 is "track enabled"; the other flags stay, so 0x03 becomes 0x02.
    const char cleared = static_cast<char>(moov[flags] & ~0x01);
    stream.seekp(static_cast<std::streamoff>(offset + flags));
    if (!stream.write(&cleared, 1) || !stream.flush()) throw fail();
  }
}

}  // namespace tembrix::media
