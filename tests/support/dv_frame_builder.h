// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds compressed DV frames by hand for the decoder and run tests: every byte 0xFF, as
// DV fills pack positions that carry no pack, with rec date and rec time packs placed
// where a test wants them, and for the readers of a frame's other marks the header's
// system bit, AAUX source and source control packs, timecode packs, video block statuses
// and audio samples. The bytes are an exactly sized heap block, so the address sanitizer
// reports any read past the frame's end. (All 0xFF, every video block reads as STA 0xF:
// CleanVideo sets them to 0.)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dv/dv_date_time.h"

namespace tembrix::testing {

constexpr size_t kDifSequence = 12000;
constexpr size_t kFrame525 = 10 * kDifSequence;  // 120000 bytes
constexpr size_t kFrame625 = 12 * kDifSequence;  // 144000 bytes
constexpr size_t kDetectionOffset = kDifSequence + 246;

// PC0 offsets, within a DIF sequence, of a rec date pack and the rec time pack after it.
struct PackPlace {
  size_t date;
  size_t time;
};
constexpr PackPlace kVA2Packs11And12{458, 463};
constexpr PackPlace kVA0Packs2And3{253, 258};
constexpr PackPlace kSC0Ssyb1And2{94, 102};
constexpr PackPlace kSC0Ssyb4And5{118, 126};
constexpr PackPlace kSC1Ssyb1And2{174, 182};
constexpr PackPlace kSC1Ssyb4And5{198, 206};

// The raw pack bytes PC2, PC3, PC4 of a rec date and a rec time pack.
struct PackBytes {
  uint8_t day, month, year;      // rec date PC2, PC3, PC4
  uint8_t second, minute, hour;  // rec time PC2, PC3, PC4
};

// Audio block j (0 to 8) of a sequence is block 6 + 16j; the 15 blocks after it are video
// blocks 15j to 15j + 14 of the sequence's 135.
constexpr size_t kDifBlock = 80;
constexpr int kVideoBlocksPerSequence = 135;
constexpr int kAudioBlocksPerSequence = 9;
inline size_t AudioBlockOffset(int sequence, int block) {
  return static_cast<size_t>(sequence) * kDifSequence +
         (6 + 16 * static_cast<size_t>(block)) * kDifBlock;
}
inline size_t VideoBlockOffset(int sequence, int block) {
  return static_cast<size_t>(sequence) * kDifSequence +
         (6 + 16 * static_cast<size_t>(block / 15) + 1 + static_cast<size_t>(block % 15)) *
             kDifBlock;
}
// The audio blocks of the AAUX source (0x50) and source control (0x51) packs: 3 and 4 in
// even sequences, 0 and 1 in odd ones.
inline int AudioSourceBlock(int sequence) { return sequence % 2 == 0 ? 3 : 0; }
inline int AudioControlBlock(int sequence) { return sequence % 2 == 0 ? 4 : 1; }
// The pack of sync block k (0 to 5) of subcode block SC0 (0) or SC1 (1).
inline size_t SubcodePackOffset(int sequence, int subcode_block, int sync_block) {
  return static_cast<size_t>(sequence) * kDifSequence +
         (1 + static_cast<size_t>(subcode_block)) * kDifBlock + 6 +
         8 * static_cast<size_t>(sync_block);
}

inline uint8_t Bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

inline PackBytes BcdBytes(const DvDateTime& v) {
  return {Bcd(v.day), Bcd(v.month), Bcd(v.year), Bcd(v.second), Bcd(v.minute), Bcd(v.hour)};
}

class DvFrameBuilder {
 public:
  explicit DvFrameBuilder(size_t length = kFrame525) : bytes_(length, 0xFF) {}

  DvFrameBuilder& Detection(uint8_t value) {
    bytes_.at(kDetectionOffset) = value;
    return *this;
  }
  DvFrameBuilder& Packs(int sequence, PackPlace place, const PackBytes& b) {
    const size_t base = static_cast<size_t>(sequence) * kDifSequence;
    bytes_.at(base + place.date) = 0x62;
    bytes_.at(base + place.date + 2) = b.day;
    bytes_.at(base + place.date + 3) = b.month;
    bytes_.at(base + place.date + 4) = b.year;
    bytes_.at(base + place.time) = 0x63;
    bytes_.at(base + place.time + 2) = b.second;
    bytes_.at(base + place.time + 3) = b.minute;
    bytes_.at(base + place.time + 4) = b.hour;
    return *this;
  }
  DvFrameBuilder& Packs(int sequence, PackPlace place, const DvDateTime& value) {
    return Packs(sequence, place, BcdBytes(value));
  }
  // Header block byte 3 as FFmpeg writes it: DSF set (0xBF) for 625/50, clear (0x3F).
  DvFrameBuilder& Dsf(bool is_625) {
    bytes_.at(3) = is_625 ? 0xBF : 0x3F;
    return *this;
  }
  // STA 0 in every video block of every sequence of the frame.
  DvFrameBuilder& CleanVideo() {
    for (int s = 0; s < static_cast<int>(bytes_.size() / kDifSequence); ++s) {
      for (int v = 0; v < kVideoBlocksPerSequence; ++v) VideoStatus(s, v, 0);
    }
    return *this;
  }
  // STA of video block `block` (0 to 134) of a sequence; QNO, the low nibble, kept.
  DvFrameBuilder& VideoStatus(int sequence, int block, int status) {
    uint8_t& byte = bytes_.at(VideoBlockOffset(sequence, block) + 3);
    byte = static_cast<uint8_t>(status << 4 | (byte & 0x0F));
    return *this;
  }
  // An AAUX pack at its audio block's offset 3.
  DvFrameBuilder& AauxPack(int sequence, int block, const uint8_t (&pack)[5]) {
    for (size_t i = 0; i < 5; ++i) bytes_.at(AudioBlockOffset(sequence, block) + 3 + i) = pack[i];
    return *this;
  }
  // The AAUX source control pack of a sequence as FFmpeg's muxer writes it, with REC ST 0
  // (a recording starts) or 1.
  DvFrameBuilder& RecStart(int sequence, bool starts) {
    const uint8_t pc2 = starts ? 0x4F : 0xCF;
    return AauxPack(sequence, AudioControlBlock(sequence), {0x51, 0x1C, pc2, 0xA0, 0xFF});
  }
  DvFrameBuilder& RecStartEverywhere(bool starts) {
    for (int s = 0; s < static_cast<int>(bytes_.size() / kDifSequence); ++s) RecStart(s, starts);
    return *this;
  }
  // The AAUX source pack of a sequence with quantisation QU (0 16-bit, 1 12-bit).
  DvFrameBuilder& AudioSource(int sequence, int quantization) {
    const uint8_t pc4 = static_cast<uint8_t>(0x80 | quantization);
    return AauxPack(sequence, AudioSourceBlock(sequence), {0x50, 0xD8, 0x00, 0xE0, pc4});
  }
  // A timecode pack (0x13) with the raw bytes PC1 to PC4.
  DvFrameBuilder& TimecodePack(int sequence, int subcode_block, int sync_block,
                               const uint8_t (&pc)[4]) {
    const size_t at = SubcodePackOffset(sequence, subcode_block, sync_block);
    bytes_.at(at) = 0x13;
    for (size_t i = 0; i < 4; ++i) bytes_.at(at + 1 + i) = pc[i];
    return *this;
  }
  // hh:mm:ss:ff in BCD, with the flag bits FFmpeg's muxer sets (PC, BGF0 to BGF2).
  DvFrameBuilder& Timecode(int sequence, int subcode_block, int sync_block, int hours, int minutes,
                           int seconds, int frames, bool drop_frame = false) {
    const uint8_t pc1 = static_cast<uint8_t>((drop_frame ? 0x40 : 0x00) | Bcd(frames));
    return TimecodePack(
        sequence, subcode_block, sync_block,
        {pc1, static_cast<uint8_t>(0x80 | Bcd(seconds)), static_cast<uint8_t>(0x80 | Bcd(minutes)),
         static_cast<uint8_t>(0xC0 | Bcd(hours))});
  }
  // 16-bit samples `first` to `first + count - 1` (0 to 35) of an audio block, big-endian.
  DvFrameBuilder& Samples16(int sequence, int block, int first, int count, uint16_t value) {
    for (int i = first; i < first + count; ++i) {
      const size_t at = AudioBlockOffset(sequence, block) + 8 + 2 * static_cast<size_t>(i);
      bytes_.at(at) = static_cast<uint8_t>(value >> 8);
      bytes_.at(at + 1) = static_cast<uint8_t>(value & 0xFF);
    }
    return *this;
  }
  // 12-bit sample `index` (0 to 47) of an audio block: samples 2n and 2n + 1 share bytes
  // 3n to 3n + 2 (a b c: a << 4 | c >> 4 and b << 4 | c & 0x0F).
  DvFrameBuilder& Sample12(int sequence, int block, int index, uint16_t value) {
    const size_t at = AudioBlockOffset(sequence, block) + 8 + 3 * static_cast<size_t>(index / 2);
    uint8_t& low_nibbles = bytes_.at(at + 2);
    if (index % 2 == 0) {
      bytes_.at(at) = static_cast<uint8_t>(value >> 4);
      low_nibbles = static_cast<uint8_t>((value & 0x0F) << 4 | (low_nibbles & 0x0F));
    } else {
      bytes_.at(at + 1) = static_cast<uint8_t>(value >> 4);
      low_nibbles = static_cast<uint8_t>((low_nibbles & 0xF0) | (value & 0x0F));
    }
    return *this;
  }
  DvFrameBuilder& Byte(size_t offset, uint8_t value) {
    bytes_.at(offset) = value;
    return *this;
  }
  std::vector<uint8_t> Build() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tembrix::testing
