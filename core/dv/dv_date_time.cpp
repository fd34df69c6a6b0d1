// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/dv_date_time.h"

namespace tembrix {
namespace {

// A DV frame is 10 (525/60) or 12 (625/50) DIF sequences of 150 blocks of 80 bytes.
constexpr size_t kDifSequenceSize = 12000;
constexpr int kSequences525 = 10;
constexpr int kSequences625 = 12;

// System detection: PC3 of VAUX pack 0 (the VAUX source pack) in VA0 of DIF sequence 1.
// Its bit 5 is the 50/60 flag, but only the whole byte 0x20 is taken for 625/50.
constexpr size_t kDetectionByte = 1 * kDifSequenceSize + 246;
constexpr uint8_t kDetection625 = 0x20;

// Pack bytes read, relative to the pack's PC0 (the pack header, never read itself).
constexpr size_t kPC2 = 2;
constexpr size_t kPC3 = 3;
constexpr size_t kPC4 = 4;

// A rec date pack (PC0 0x62) and the rec time pack (PC0 0x63) read with it, as offsets
// of their PC0 within a DIF sequence.
struct PackPair {
  size_t date;
  size_t time;
};

// Main pass, one pair per sequence.
constexpr PackPair kRecDateTimeVA2 = {458, 463};  // even sequences: VA2 packs 11, 12
constexpr PackPair kRecDateTimeVA0 = {253, 258};  // odd sequences: VA0 packs 2, 3

// Fallback pass over the subcode blocks of sequences 6 and on, in this order.
constexpr int kFirstSubcodeSequence = 6;
constexpr PackPair kRecDateTimeSubcode[] = {
    {94, 102},   // SC0, SSYB 1 and 2
    {118, 126},  // SC0, SSYB 4 and 5
    {174, 182},  // SC1, SSYB 1 and 2
    {198, 206},  // SC1, SSYB 4 and 5
};

// Flag bits above the BCD digits are ignored.
constexpr uint8_t kDayMask = 0x3F;     // rec date PC2
constexpr uint8_t kMonthMask = 0x1F;   // rec date PC3; PC4, the year, has no mask
constexpr uint8_t kSecondMask = 0x7F;  // rec time PC2
constexpr uint8_t kMinuteMask = 0x7F;  // rec time PC3
constexpr uint8_t kHourMask = 0x3F;    // rec time PC4

bool InRange(int32_t value, uint32_t low, uint32_t high) {
  // One unsigned test: negative values wrap to large ones and fail.
  return static_cast<uint32_t>(value) - low <= high - low;
}

// Reads the pair of sequence `s` into `result` when all its bytes lie inside the frame
// and the value is plausible.
bool ReadCandidate(const uint8_t* frame, size_t length, int s, PackPair pair, DvDateTime& result) {
  const size_t base = static_cast<size_t>(s) * kDifSequenceSize;
  // The time pack comes after the date pack, so its PC4 is the last byte read.
  if (base + pair.time + kPC4 >= length) return false;
  const uint8_t* date = frame + base + pair.date;
  const uint8_t* time = frame + base + pair.time;
  const DvDateTime value{
      BcdToInt(date[kPC4]) % 100,         BcdToInt(date[kPC3] & kMonthMask),
      BcdToInt(date[kPC2] & kDayMask),    BcdToInt(time[kPC4] & kHourMask),
      BcdToInt(time[kPC3] & kMinuteMask), BcdToInt(time[kPC2] & kSecondMask),
  };
  if (!IsPlausibleDateTime(value)) return false;
  result = value;
  return true;
}

}  // namespace

int32_t BcdToInt(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

bool IsPlausibleDateTime(const DvDateTime& value) {
  return InRange(value.month, 1, 12) && InRange(value.day, 1, 31) && InRange(value.hour, 0, 23) &&
         InRange(value.minute, 0, 59) && InRange(value.second, 0, 59);
}

bool Is625LineFrame(const uint8_t* frame, size_t length) {
  return kDetectionByte < length && frame[kDetectionByte] == kDetection625;
}

static_assert(kDvFrameHeadSize == kRecDateTimeVA2.time + kPC4 + 1);

bool DecodeDvDateTimeFromHead(const uint8_t* head, size_t head_length, DvDateTime& value) {
  // The first candidate comes first whatever the number of sequences.
  return head != nullptr && ReadCandidate(head, head_length, 0, kRecDateTimeVA2, value);
}

DvDateTime DecodeDvDateTime(const uint8_t* frame, size_t length) {
  DvDateTime result;
  if (frame == nullptr) return result;
  const int sequences = Is625LineFrame(frame, length) ? kSequences625 : kSequences525;
  for (int s = 0; s < sequences; ++s) {
    const PackPair pair = s % 2 == 0 ? kRecDateTimeVA2 : kRecDateTimeVA0;
    if (ReadCandidate(frame, length, s, pair, result)) return result;
  }
  for (int s = kFirstSubcodeSequence; s < sequences; ++s) {
    for (const PackPair pair : kRecDateTimeSubcode) {
      if (ReadCandidate(frame, length, s, pair, result)) return result;
    }
  }
  return DvDateTime{};
}

}  // namespace tembrix
