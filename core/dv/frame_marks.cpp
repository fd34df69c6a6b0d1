// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/frame_marks.h"

#include <cstdio>

#include "core/dv/dv_date_time.h"

namespace tembrix {
namespace {

constexpr size_t kBlockSize = 80;
constexpr size_t kDifSequenceSize = 150 * kBlockSize;  // 12000
constexpr int kSequences525 = 10;
constexpr int kSequences625 = 12;

// Header block (block 0 of sequence 0), byte 3: bit 7 is DSF, 0 for 525/60, 1 for 625/50.
// The system FFmpeg, MediaInfoLib and dvgrab take a frame to be in.
constexpr size_t kHeaderDsfByte = 3;
constexpr uint8_t kDsfMask = 0x80;

// Subcode: blocks 1 and 2; six sync blocks of 8 bytes after the 3-byte block ID, each of
// 2 ID bytes, 1 reserved byte and a 5-byte pack.
constexpr size_t kSubcodeBlocks[] = {1 * kBlockSize, 2 * kBlockSize};
constexpr int kSyncBlocksPerSubcodeBlock = 6;
constexpr size_t kFirstSyncBlockPack = 6;
constexpr size_t kSyncBlockSize = 8;

// Audio: block 6 + 16j of a sequence is audio block j (0 to 8), each followed by 15 video
// blocks; the AAUX pack at block offset 3, the samples at 8 to 79.
constexpr int kAudioBlocksPerSequence = 9;
constexpr size_t kFirstAudioBlock = 6;
constexpr size_t kAudioBlockStride = 16;
constexpr size_t kAauxPack = 3;
constexpr size_t kFirstSample = 8;
constexpr size_t kSampleBytes = kBlockSize - kFirstSample;  // 72

// Video: the 135 blocks of a sequence after block 5 that are not audio blocks; STA is the
// high nibble of byte 3 (the low nibble is QNO, the quantisation number).
constexpr size_t kVideoStaByte = 3;
constexpr int kVideoBlocksPerSequence = 135;

// Pack headers (PC0).
constexpr uint8_t kTimecodePack = 0x13;      // subcode: SMPTE time code
constexpr uint8_t kAudioSourcePack = 0x50;   // AAUX source
constexpr uint8_t kAudioControlPack = 0x51;  // AAUX source control
constexpr size_t kPC1 = 1;
constexpr size_t kPC2 = 2;
constexpr size_t kPC3 = 3;
constexpr size_t kPC4 = 4;

// Where the standard places the AAUX packs: 0x50 to 0x55 in audio blocks 3 to 8 of the
// even sequences and 0 to 5 of the odd ones (FFmpeg's dv_aaux_packs_dist).
constexpr int kAudioSourceBlockEven = 3;
constexpr int kAudioSourceBlockOdd = 0;
constexpr int kAudioControlBlockEven = 4;
constexpr int kAudioControlBlockOdd = 1;

// AAUX source control PC2: bit 7 REC ST (0: a recording starts here), bit 6 REC END,
// bits 5-3 REC MODE, bits 2-0 insert channel.
constexpr uint8_t kRecStartMask = 0x80;
// AAUX source PC4: bit 7 EF (emphasis off), bit 6 TC, bits 5-3 SMP (0 48 kHz, 1 44.1 kHz,
// 2 32 kHz), bits 2-0 QU (0 16-bit linear, 1 12-bit nonlinear, 2 20-bit linear).
constexpr uint8_t kQuantizationMask = 0x07;

// Timecode pack: PC1 bit 7 CF (colour frame), bit 6 DF (drop frame; some other flag in
// 625/50), bits 5-4 tens and 3-0 units of frames; PC2 bit 7 PC (biphase polarity), bits
// 6-4 and 3-0 seconds; PC3 bit 7 BGF0, bits 6-4 and 3-0 minutes; PC4 bits 7-6 BGF2 and
// BGF1, bits 5-4 and 3-0 hours. FFmpeg's DV muxer sets PC, BGF0, BGF1 and BGF2.
constexpr uint8_t kDropFrameMask = 0x40;
constexpr uint8_t kTimecodeFramesMask = 0x3F;
constexpr uint8_t kTimecodeSecondsMask = 0x7F;
constexpr uint8_t kTimecodeMinutesMask = 0x7F;
constexpr uint8_t kTimecodeHoursMask = 0x3F;

// Audio error codes, as FFmpeg's DV demuxer and MediaInfoLib test them: a 16-bit sample
// 0x8000 (bytes 80 00, big-endian), a 12-bit sample 0x800. Two 12-bit samples share
// three bytes a b c: the first is a << 4 | c >> 4, the second b << 4 | (c & 0x0F).
constexpr uint8_t kError16High = 0x80;
constexpr uint8_t kError16Low = 0x00;
constexpr int kError12 = 0x800;

constexpr size_t SequenceOffset(int s) { return static_cast<size_t>(s) * kDifSequenceSize; }

constexpr size_t AudioBlockOffset(int s, int j) {
  return SequenceOffset(s) +
         (kFirstAudioBlock + kAudioBlockStride * static_cast<size_t>(j)) * kBlockSize;
}

bool IsDsf625(const uint8_t* frame, size_t length) {
  return frame != nullptr && kHeaderDsfByte < length && (frame[kHeaderDsfByte] & kDsfMask) != 0;
}

bool IsAll16BitErrors(const uint8_t* samples) {
  for (size_t i = 0; i < kSampleBytes; i += 2) {
    if (samples[i] != kError16High || samples[i + 1] != kError16Low) return false;
  }
  return true;
}

bool IsAll12BitErrors(const uint8_t* samples) {
  for (size_t i = 0; i < kSampleBytes; i += 3) {
    if (samples[i] != 0x80 || samples[i + 1] != 0x80 || samples[i + 2] != 0x00) return false;
  }
  return true;
}

int Count16BitErrors(const uint8_t* samples) {
  int count = 0;
  for (size_t i = 0; i < kSampleBytes; i += 2) {
    count += samples[i] == kError16High && samples[i + 1] == kError16Low;
  }
  return count;
}

int Count12BitErrors(const uint8_t* samples) {
  int count = 0;
  for (size_t i = 0; i < kSampleBytes; i += 3) {
    const int first = samples[i] << 4 | samples[i + 2] >> 4;
    const int second = samples[i + 1] << 4 | (samples[i + 2] & 0x0F);
    count += (first == kError12) + (second == kError12);
  }
  return count;
}

// An audio block wholly in error: its samples are all the error code of the quantisation
// (both codes while it is unknown).
bool IsAudioBlockInError(const uint8_t* block, DvAudioQuantization quantization) {
  const uint8_t* samples = block + kFirstSample;
  if (IsAll16BitErrors(samples)) return true;
  return (quantization == DvAudioQuantization::k12Bit ||
          quantization == DvAudioQuantization::kUnknown) &&
         IsAll12BitErrors(samples);
}

// Two BCD digits under `mask`; -1 when a digit is above 9.
int32_t DecimalDigits(uint8_t byte, uint8_t mask) {
  const uint8_t b = byte & mask;
  if ((b & 0x0F) > 9 || (b >> 4) > 9) return -1;
  return BcdToInt(b);
}

bool ReadTimecodePack(const uint8_t* pack, bool is_625, DvTimecode& value) {
  if (pack[0] != kTimecodePack) return false;
  if (pack[kPC1] == 0 && pack[kPC2] == 0 && pack[kPC3] == 0 && pack[kPC4] == 0) return false;
  const int32_t frames = DecimalDigits(pack[kPC1], kTimecodeFramesMask);
  const int32_t seconds = DecimalDigits(pack[kPC2], kTimecodeSecondsMask);
  const int32_t minutes = DecimalDigits(pack[kPC3], kTimecodeMinutesMask);
  const int32_t hours = DecimalDigits(pack[kPC4], kTimecodeHoursMask);
  const int32_t frames_per_second = is_625 ? 25 : 30;
  if (frames < 0 || frames >= frames_per_second || seconds < 0 || seconds > 59 || minutes < 0 ||
      minutes > 59 || hours < 0 || hours > 23) {
    return false;
  }
  // The flag means drop frame only in 525/60 (FFmpeg ignores it for 25 frames a second).
  value = {hours, minutes, seconds, frames, !is_625 && (pack[kPC1] & kDropFrameMask) != 0};
  return true;
}

}  // namespace

int DifSequencesRead(const uint8_t* frame, size_t length) {
  if (frame == nullptr) return 0;
  const int system = IsDsf625(frame, length) ? kSequences625 : kSequences525;
  const size_t inside = length / kDifSequenceSize;
  return inside < static_cast<size_t>(system) ? static_cast<int>(inside) : system;
}

std::string DvTimecodeText(const DvTimecode& value) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d%c%02d", value.hours, value.minutes,
                value.seconds, value.drop_frame ? ';' : ':', value.frames);
  return text;
}

DvAudioQuantization ReadAudioQuantization(const uint8_t* frame, size_t length) {
  const int sequences = DifSequencesRead(frame, length);
  for (int s = 0; s < sequences; ++s) {
    const uint8_t* block =
        frame + AudioBlockOffset(s, s % 2 == 0 ? kAudioSourceBlockEven : kAudioSourceBlockOdd);
    if (block[kAauxPack] != kAudioSourcePack) continue;
    if (IsAudioBlockInError(block, DvAudioQuantization::kUnknown)) continue;
    switch (block[kAauxPack + kPC4] & kQuantizationMask) {
      case 0:
        return DvAudioQuantization::k16Bit;
      case 1:
        return DvAudioQuantization::k12Bit;
      default:
        return DvAudioQuantization::kOther;
    }
  }
  return DvAudioQuantization::kUnknown;
}

RecordingStartMark ReadRecordingStart(const uint8_t* frame, size_t length) {
  const int sequences = DifSequencesRead(frame, length);
  if (sequences == 0) return RecordingStartMark::kUnknown;
  const DvAudioQuantization quantization = ReadAudioQuantization(frame, length);
  int starts = 0;
  int continues = 0;
  for (int s = 0; s < sequences; ++s) {
    const uint8_t* block =
        frame + AudioBlockOffset(s, s % 2 == 0 ? kAudioControlBlockEven : kAudioControlBlockOdd);
    if (block[kAauxPack] != kAudioControlPack) continue;
    if (IsAudioBlockInError(block, quantization)) continue;
    if ((block[kAauxPack + kPC2] & kRecStartMask) == 0) {
      ++starts;
    } else {
      ++continues;
    }
  }
  if (starts > continues) return RecordingStartMark::kStarts;
  if (continues > starts) return RecordingStartMark::kContinues;
  return RecordingStartMark::kUnknown;
}

std::optional<DvTimecode> ReadTimecode(const uint8_t* frame, size_t length) {
  const int sequences = DifSequencesRead(frame, length);
  const bool is_625 = IsDsf625(frame, length);
  // The distinct values found, in the order found, with their counts. Twelve sync blocks
  // of twelve sequences are at most 144 copies; more distinct values than slots are not
  // counted (a frame that garbled cannot give a majority anyway).
  constexpr int kSlots = 16;
  DvTimecode values[kSlots];
  int counts[kSlots] = {};
  int distinct = 0;
  for (int s = 0; s < sequences; ++s) {
    for (const size_t subcode : kSubcodeBlocks) {
      for (int k = 0; k < kSyncBlocksPerSubcodeBlock; ++k) {
        const uint8_t* pack = frame + SequenceOffset(s) + subcode + kFirstSyncBlockPack +
                              kSyncBlockSize * static_cast<size_t>(k);
        DvTimecode value;
        if (!ReadTimecodePack(pack, is_625, value)) continue;
        int slot = 0;
        while (slot < distinct && !(values[slot] == value)) ++slot;
        if (slot == distinct) {
          if (distinct == kSlots) continue;
          values[distinct++] = value;
        }
        ++counts[slot];
      }
    }
  }
  if (distinct == 0) return std::nullopt;
  int best = 0;
  for (int slot = 1; slot < distinct; ++slot) {
    if (counts[slot] > counts[best]) best = slot;  // a tie keeps the one found first
  }
  return values[best];
}

const char* VideoBlockStatusName(int status) {
  switch (status) {
    case 0x0:
      return "no error";
    case 0x2:
      return "concealed from the previous frame";
    case 0x4:
      return "concealed from the next frame";
    case 0x6:
      return "concealed, method not given";
    case 0x7:
      return "error code in the block, not concealed";
    case 0xA:
      return "concealed from the previous frame, continuity not guaranteed";
    case 0xC:
      return "concealed from the next frame, continuity not guaranteed";
    case 0xE:
      return "concealed, method not given, continuity not guaranteed";
    case 0xF:
      return "error of unknown position";
    default:
      return "reserved";
  }
}

DvFrameDamage ReadFrameDamage(const uint8_t* frame, size_t length) {
  DvFrameDamage damage;
  const int sequences = DifSequencesRead(frame, length);
  if (sequences == 0) return damage;
  damage.quantization = ReadAudioQuantization(frame, length);
  for (int s = 0; s < sequences; ++s) {
    for (int j = 0; j < kAudioBlocksPerSequence; ++j) {
      const uint8_t* block = frame + AudioBlockOffset(s, j);
      damage.audio_error_blocks += IsAudioBlockInError(block, damage.quantization);
      switch (damage.quantization) {
        case DvAudioQuantization::kUnknown:
        case DvAudioQuantization::k16Bit:
          damage.audio_error_samples += Count16BitErrors(block + kFirstSample);
          break;
        case DvAudioQuantization::k12Bit:
          damage.audio_error_samples += Count12BitErrors(block + kFirstSample);
          break;
        case DvAudioQuantization::kOther:
          break;
      }
      // The 15 video blocks after this audio block.
      for (size_t v = 1; v < kAudioBlockStride; ++v) {
        const uint8_t status = block[v * kBlockSize + kVideoStaByte] >> 4;
        ++damage.video_blocks_by_status[status];
      }
    }
  }
  damage.audio_blocks = sequences * kAudioBlocksPerSequence;
  damage.video_blocks = sequences * kVideoBlocksPerSequence;
  return damage;
}

DvFrameMarks ReadFrameMarks(const uint8_t* frame, size_t length) {
  DvFrameMarks marks;
  marks.recording_start = ReadRecordingStart(frame, length);
  marks.timecode = ReadTimecode(frame, length);
  marks.is_625 = IsDsf625(frame, length);
  marks.damage = ReadFrameDamage(frame, length);
  return marks;
}

}  // namespace tembrix
