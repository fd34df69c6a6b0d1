// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording date and time stored inside every compressed DV frame (rec date and rec
// time packs of the VAUX and subcode areas, IEC 61834 / SMPTE 314M).

#include <cstddef>
#include <cstdint>

namespace tembrix {

// year (last two digits, 0 to 99), month, day, hour, minute, second.
// All zeros: no plausible date and time was found.
struct DvDateTime {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  bool operator==(const DvDateTime&) const = default;
};

// Two BCD digits, tens in the high nibble. Nibbles are not validated: 0x1A gives 20.
int32_t BcdToInt(uint8_t b);

// Month 1-12, day 1-31, hour 0-23, minute and second 0-59. The year is not tested and
// the day not checked against the month's length.
bool IsPlausibleDateTime(const DvDateTime& value);

// True when the frame is taken to have 12 DIF sequences (625/50), false for 10 (525/60).
// Only the whole detection byte decides; a frame too short to hold it counts as 10.
bool Is625LineFrame(const uint8_t* frame, size_t length);

// The first bytes of a frame, through the last byte of the first candidate that
// DecodeDvDateTime reads (VA2 packs 11 and 12 of DIF sequence 0).
constexpr size_t kDvFrameHeadSize = 468;

// Decodes a frame from its first `head_length` bytes when they decide it: true, with
// `value` set, when the first candidate lies inside them and is plausible, which is then
// what DecodeDvDateTime of the whole frame gives. False when the rest is needed.
bool DecodeDvDateTimeFromHead(const uint8_t* head, size_t head_length, DvDateTime& value);

// Decodes the recording date and time of one DV frame of `length` bytes: the first
// plausible candidate in a fixed order, or all zeros. Never reads a byte at or past
// `length`; candidates that do not lie wholly inside the frame are skipped.
DvDateTime DecodeDvDateTime(const uint8_t* frame, size_t length);

}  // namespace tembrix
