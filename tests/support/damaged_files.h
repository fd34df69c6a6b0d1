// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Damage done to the bytes of a DV file, as damaged captures and copies have it: for the
// tests of the reader on hostile input. Each function raises std::runtime_error when the
// file lacks the structure it damages.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tembrix::testing {

using Damage = std::function<void(std::string& bytes)>;

// The idx1 entry of the video frame `frame` (0-based) points far past the end of the file.
Damage AviIndexEntryPastTheEnd(int frame);
// The idx1 entry of the video frame `frame` (0-based) gets the size `size`.
Damage AviIndexEntrySize(int frame, uint32_t size);
// The idx1 entry of the video frame `frame` (0-based) points `by` bytes further on.
Damage AviIndexEntryOffset(int frame, int32_t by);
// The idx1 entry of the video frame `frame` points where that of frame `other` does.
Damage AviIndexEntryOffsetOf(int frame, int other);
// The idx1 entries `first` to `first + count - 1` (of every stream) get the offset 0.
Damage AviIndexOffsetsZero(int first, int count);
// `count` bytes added (`count` > 0) or cut (< 0) `into` bytes into the data of the AVI
// video frame `frame`, as its idx1 entry places it.
Damage AviFrameBytes(int frame, size_t into, int count);
// The place of the Timestamp element (E7) of the Matroska cluster whose ID is at
// `cluster`, or npos.
size_t MatroskaClusterTime(const std::string& bytes, size_t cluster);
// Byte `byte` of the time of Matroska cluster `cluster` (0-based) becomes `value`.
Damage MatroskaClusterTimeByte(int cluster, size_t byte, char value);
// The video stream header ("strh" of "vids" or "iavs") gets the start delay `start` (dwStart).
Damage AviStreamStart(uint32_t start);
// The big-endian 32-bit field `offset` bytes into the body of the first box `box` (its
// version and flags count) becomes `value`: "mdhd" 12 is the media time scale, "stts" 12
// the duration of the first run of samples.
Damage MovField(std::string_view box, size_t offset, uint32_t value);
// The "stco" offset of QuickTime chunk `chunk` (0-based; FFmpeg writes a DV frame a chunk)
// becomes `offset`.
Damage MovChunkOffset(int chunk, uint32_t offset);
Damage SetByte(size_t at, char value);
Damage CutBytes(size_t at, size_t count);
Damage InsertBytes(size_t at, size_t count, char value = '\x55');

// Writes `bytes` damaged by `damage` to `path`.
void WriteDamaged(const std::string& path, std::string bytes, const Damage& damage);

}  // namespace tembrix::testing
