// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/tape_reading.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "media/dv_file_reader.h"

namespace tembrix::report {
namespace {

// Reads a DV file in one pass and gathers what the tape report needs. ReadTape takes frames from
// the reader, passes over those without bytes or without a later time, and decodes date, marks and
// audio mode from each of the rest. It fills frames and frame_numbers in step, so one index serves
// both. PositionOf and TimecodeRange search those vectors afterwards and need frame_numbers in
// ascending order.
constexpr size_t kDifSequenceSize = 12000;
constexpr size_t kDifBlockSize = 80;

// The first byte of the AAUX pack of audio block `block` of sequence `sequence`.
size_t AudioPackOffset(int sequence, int block) {
  // A sequence is 150 blocks of 80 bytes. Six blocks precede the first audio block, each audio
  // block comes 16 blocks after the last, and 3 ID bytes precede the pack. Sequence 0, block 3
  // gives 54 * 80 + 3 = 4323; sequence 1, block 0 gives 12000 + 480 + 3 = 12483.
  return static_cast<size_t>(sequence) * kDifSequenceSize +
         (6 + 16 * static_cast<size_t>(block)) * kDifBlockSize + 3;
}

}  // namespace

DvAudioMode ReadAudioMode(const uint8_t* frame, size_t length) {
  DvAudioMode mode;
  const int sequences = DifSequencesRead(frame, length);
  for (int sequence = 0; sequence < sequences; ++sequence) {
    // The source pack: audio block 3 of the even sequences, 0 of the odd ones.
    const uint8_t* pack = frame + AudioPackOffset(sequence, sequence % 2 == 0 ? 3 : 0);
    // Another pack here moves the search to the next sequence, so the first source pack found in
    // the frame decides.
    if (pack[0] != 0x50) continue;
    static constexpr std::array<int32_t, 8> kRates{48000, 44100, 32000, 0, 0, 0, 0, 0};
    static constexpr std::array<int32_t, 8> kBits{16, 12, 20, 0, 0, 0, 0, 0};
    static constexpr std::array<int32_t, 32> kPairs{1, 0, 2, 4};
    // The masks keep each index inside its table. For example, 0x11 gives smp 2 (32000) and qu 1
    // (12 bits); with pairs at 1 the rule below makes that 4 channels.
    const int smp = (pack[4] >> 3) & 0x07;
    const int qu = pack[4] & 0x07;
    int32_t pairs = kPairs[static_cast<size_t>(pack[3] & 0x1F)];
    // 12-bit audio at 32 kHz is two stereo pairs, as FFmpeg's DV demuxer reads it.
    if (pairs == 1 && qu == 1 && smp == 2) pairs = 2;
    mode.present = true;
    mode.sample_rate = kRates[static_cast<size_t>(smp)];
    mode.bits = kBits[static_cast<size_t>(qu)];
    mode.channels = 2 * pairs;
    return mode;
  }
  return mode;
}

std::string AudioModeText(const DvAudioMode& mode) {
  if (!mode.present) return "none";
  std::string text = mode.bits > 0 ? std::to_string(mode.bits) + "-bit" : "reserved quantisation";
  if (mode.sample_rate > 0) {
    text += ' ';
    // Whole division would turn 44100 into 44, so that rate has its own text.
    text += mode.sample_rate == 44100 ? "44.1" : std::to_string(mode.sample_rate / 1000);
    text += " kHz";
  }
  text += mode.channels == 2 ? " stereo" : ", " + std::to_string(mode.channels) + " channels";
  return text;
}

size_t TapeReading::PositionOf(int64_t frame_number) const {
  return static_cast<size_t>(
      std::lower_bound(frame_numbers.begin(), frame_numbers.end(), frame_number) -
      frame_numbers.begin());
}

std::pair<std::optional<DvTimecode>, std::optional<DvTimecode>> TapeReading::TimecodeRange(
    int64_t first_frame, int64_t last_frame) const {
  std::pair<std::optional<DvTimecode>, std::optional<DvTimecode>> range;
  // One past the inclusive last frame makes a half-open range, which also works when last_frame
  // itself was not read.
  const size_t end = PositionOf(last_frame + 1);
  for (size_t p = PositionOf(first_frame); p < end; ++p) {
    if (!frames[p].timecode) continue;
    // Both ends are set at the first timecode found, so they are either both present or both
    // empty.
    if (!range.first) range.first = frames[p].timecode;
    range.second = frames[p].timecode;
  }
  return range;
}

TapeReading ReadTape(const std::string& file_name, Progress* progress) {
  TapeReading tape;
  tape.file_name = file_name;
  std::unique_ptr<FrameReader> reader = media::OpenDvFile(file_name);
  tape.rate = reader->Rate();
  std::error_code size_error;
  const auto size = std::filesystem::file_size(file_name, size_error);
  tape.file_size = size_error ? 0 : static_cast<int64_t>(size);
  const int64_t listed = reader->FrameCount();
  if (progress) progress->SetTotal(listed);
  tape.frames.reserve(static_cast<size_t>(std::max<int64_t>(listed, 0)));
  tape.frame_numbers.reserve(tape.frames.capacity());

  TapeMarksBuilder builder;
  FrameBuffer frame;
  int32_t loaded = 0;
  int64_t position = 0;  // frames read, counting those the stream leaves out before them
  double last_sample_time = -1.0;
  DvDateTime previous_stamp{-1, -1, -1, -1, -1, -1};
  bool have_audio_mode = false;
  bool first = true;
  while (reader->ReadFrame(frame, FrameSource::kWholeFrames, loaded)) {
    const int64_t frame_number = SampleTimeToFrame(frame.sample_time, tape.rate) + 1;
    // Counted before the skip below, so passed-over frames still move the end frame. After
    // position 2, frame number 5 gives 5; a second frame numbered 5 gives 6.
    position = std::max(position + 1, frame_number);
    if (progress) {
      progress->SetDone(position);
      if (progress->IsCancelled()) throw Cancelled();
    }
    // As the extraction run: only frames with bytes and strictly later times count.
    if (last_sample_time >= frame.sample_time || frame.length <= 0) continue;
    last_sample_time = frame.sample_time;
    // The decoders below are given the full length, so the part not yet loaded must be fetched
    // first.
    if (loaded < frame.length) reader->ReadRest(frame, loaded);
    const size_t length = static_cast<size_t>(frame.length);

    const DvDateTime value = DecodeDvDateTime(frame.data, length);
    const DvFrameMarks marks = ReadFrameMarks(frame.data, length);
    if (first) tape.is_625 = marks.is_625;
    // Tried again on each frame until one yields a source pack.
    if (!have_audio_mode) {
      tape.audio = ReadAudioMode(frame.data, length);
      have_audio_mode = tape.audio.present;
    }
    // The builder decides whether a frame starts a recording; a longer list after Add shows that
    // this frame did.
    const size_t starts_before = builder.Marks().recording_starts.size();
    builder.Add(marks);
    if (builder.Marks().recording_starts.size() > starts_before)
      tape.camera_starts.push_back(frame_number);
    tape.frames.push_back(marks);
    tape.frame_numbers.push_back(frame_number);
    // A run of equal stamps makes one record: stamp A on frames 1 to 3 and B on frame 4 give
    // records at 1 and 4 only.
    if (!(value == previous_stamp)) {
      tape.list_bytes += DateTimeListWriter::RecordLine(first ? "" : "\r\n", frame_number, value);
      previous_stamp = value;
    }
    first = false;
  }
  // A returned tape therefore holds at least one frame.
  if (tape.frames.empty()) throw CannotReadSource(file_name, "no frame could be read");
  tape.end_frame = position;
  tape.list_bytes += DateTimeListWriter::EndFrameLine(position);
  tape.marks = builder.Marks();
  tape.problems = reader->Problems();
  return tape;
}

}  // namespace tembrix::report
