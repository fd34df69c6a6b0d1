// SPDX-License-Identifier: GPL-3.0-or-later
// The DV frame decoder on any bytes: never reads past the frame, gives all zeros or a
// plausible date and time, and deciding from the head agrees with the whole frame. The
// readers of the frame's other marks on the same bytes: never past the frame either, with
// counts that add up and a timecode in range.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dv/dv_date_time.h"
#include "core/dv/frame_marks.h"
#include "core/dv/tape_marks.h"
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

  const DvFrameMarks marks = ReadFrameMarks(data, size);
  const int sequences = DifSequencesRead(data, size);
  FUZZ_CHECK(sequences >= 0 && sequences <= 12 && static_cast<size_t>(sequences) * 12000 <= size);
  const DvFrameDamage& damage = marks.damage;
  FUZZ_CHECK(damage.video_blocks == sequences * 135 && damage.audio_blocks == sequences * 9);
  int32_t by_status = 0;
  for (const int32_t count : damage.video_blocks_by_status) by_status += count;
  FUZZ_CHECK(by_status == damage.video_blocks);
  FUZZ_CHECK(damage.audio_error_blocks >= 0 && damage.audio_error_blocks <= damage.audio_blocks);
  FUZZ_CHECK(damage.audio_error_samples >= 0 &&
             damage.audio_error_samples <= damage.audio_blocks * 48);
  if (marks.timecode) {
    const DvTimecode& tc = *marks.timecode;
    FUZZ_CHECK(tc.hours >= 0 && tc.hours < 24 && tc.minutes >= 0 && tc.minutes < 60);
    FUZZ_CHECK(tc.seconds >= 0 && tc.seconds < 60 && tc.frames >= 0 && tc.frames < 30);
    FUZZ_CHECK(!(marks.is_625 && (tc.drop_frame || tc.frames >= 25)));
  }
  // The same frame twice in a row: its timecode repeats, it starts at most one recording.
  const DvFrameMarks twice[] = {marks, marks};
  const TapeMarks tape = SummarizeTapeMarks(twice);
  FUZZ_CHECK(tape.timecode_breaks.size() == (marks.timecode ? 1u : 0u));
  FUZZ_CHECK(tape.recording_starts.size() ==
             (marks.recording_start == RecordingStartMark::kStarts ? 1u : 0u));
  FUZZ_CHECK(tape.damage.DamagedVideoBlocks() == 2 * int64_t{damage.DamagedVideoBlocks()});
  return 0;
}
