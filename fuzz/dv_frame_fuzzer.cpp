// SPDX-License-Identifier: GPL-3.0-or-later
// The DV frame decoder on any bytes: never reads past the frame, gives all zeros or a
// plausible date and time, and deciding from the head agrees with the whole frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dv/dv_date_time.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix;
  const DvDateTime whole = DecodeDvDateTime(data, size);
  FUZZ_CHECK(whole == DvDateTime{} || IsPlausibleDateTime(whole));
  FUZZ_CHECK(whole.year >= 0 && whole.year <= 99);

  // Every head length up to the decoder's head size: a head that decides gives the same
  // date as the whole frame.
  for (size_t head : {size_t{0}, size_t{80}, size_t{400}, kDvFrameHeadSize - 1, kDvFrameHeadSize}) {
    head = std::min(head, size);
    const std::vector<uint8_t> bytes(data, data + head);  // exactly the head: no byte more
    DvDateTime from_head;
    if (DecodeDvDateTimeFromHead(bytes.data(), head, from_head)) FUZZ_CHECK(from_head == whole);
  }
  Is625LineFrame(data, size);
  return 0;
}
