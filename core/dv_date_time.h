#pragma once
// The recording date and time stored inside every compressed DV frame (rec date and rec
// time packs of the VAUX and subcode areas, IEC 61834 / SMPTE 314M).

#include <cstddef>
#include <cstdint>

namespace tembrix {

// year (last two digits, 0 to 99), month, day, hour, minute, second.
// All zeros: no plausible date and time was found.
struct TDVDateTime {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  bool operator==(const TDVDateTime&) const = default;
};

}  // namespace tembrix
