// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds compressed DV frames by hand for the decoder and run tests: every byte 0xFF, as
// DV fills pack positions that carry no pack, with rec date and rec time packs placed
// where a test wants them. The bytes are an exactly sized heap block, so the address
// sanitizer reports any read past the frame's end.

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
  std::vector<uint8_t> Build() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace tembrix::testing
