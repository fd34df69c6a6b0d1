// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a compressed DV frame carries besides its recording date (IEC 61834, SMPTE 314M):
// the camcorder's recording-start flag (REC ST of the AAUX source control pack), the
// SMPTE timecode of the subcode, and the status of its DIF blocks (the STA of each video
// block, the error code in the audio samples). Pure functions of a frame's bytes, like
// DecodeDvDateTime: no state, no allocation, never a byte read at or past `length`.
//
// Layout read (offsets in bytes; a DIF sequence is 150 blocks of 80 bytes, 12000 bytes):
//   block 0             header; byte 3 bit 7 is DSF: 1 for 12 DIF sequences (625/50),
//                       0 for 10 (525/60)
//   blocks 1, 2         subcode SC0, SC1: 6 sync blocks each, the pack of SSYB k at block
//                       offset 6 + 8k
//   blocks 3 to 5       VAUX (not read here)
//   block 6 + 16j       audio block j (0 to 8): ID, AAUX pack at 3 to 7, 72 bytes of
//                       samples at 8 to 79
//   the other 135       video blocks: ID, then byte 3, STA in its high nibble
// The number of sequences read is the one DSF gives, and only as many as lie wholly
// inside the frame. A pack is present when its header byte (PC0) is its type; a missing
// pack is a normal value (unknown), not an error.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tembrix {

// The DIF sequences of a frame that are read: 12 when the header's DSF bit is set, 10
// otherwise, at most as many as lie wholly inside `length` bytes (0 for a null frame).
int DifSequencesRead(const uint8_t* frame, size_t length);

// What the camcorder says of a frame: REC ST, bit 7 of PC2 of the AAUX source control
// pack (0x51), is 0 on the first frames of a recording (dvgrab -autosplit splits there).
enum class RecordingStartMark : uint8_t {
  kUnknown,    // no pack readable, or as many copies say one thing as the other
  kContinues,  // REC ST = 1
  kStarts,     // REC ST = 0
};

// The pack is repeated once in every DIF sequence (audio block 4 of the even sequences,
// audio block 1 of the odd ones). Copies in an audio block whose samples are all the
// error code (see DvFrameDamage) are not counted; the majority of the others decides.
RecordingStartMark ReadRecordingStart(const uint8_t* frame, size_t length);

// The SMPTE timecode of the subcode pack 0x13.
struct DvTimecode {
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t frames = 0;
  bool drop_frame = false;  // 525/60 only: frames 0 and 1 of most minutes are skipped
  bool operator==(const DvTimecode&) const = default;
};

// "hh:mm:ss:ff", with ';' before the frames for drop-frame timecode (ffprobe's way).
std::string DvTimecodeText(const DvTimecode& value);

// The timecode that most of the frame's copies of pack 0x13 give (ties: the one found
// first), over the 12 sync blocks of the two subcode blocks of every sequence read. A
// copy counts when its digits are decimal and in range: hours 0-23, minutes and seconds
// 0-59, frames below 25 (625/50) or 30 (525/60); a pack of four zero bytes is a disabled
// timecode and does not count either. No such copy: nullopt.
std::optional<DvTimecode> ReadTimecode(const uint8_t* frame, size_t length);

// The quantisation of the audio samples, QU in bits 2-0 of PC4 of the AAUX source pack
// (0x50).
enum class DvAudioQuantization : uint8_t {
  kUnknown,  // no source pack readable
  k16Bit,    // QU 0: 16-bit linear, error code 0x8000
  k12Bit,    // QU 1: 12-bit nonlinear, two samples in three bytes, error code 0x800
  kOther,    // QU 2 (20-bit) or reserved: samples not examined
};

// From the first copy of the pack (audio block 3 of the even sequences, audio block 0 of
// the odd ones) that lies in an audio block not wholly in error.
DvAudioQuantization ReadAudioQuantization(const uint8_t* frame, size_t length);

// The 16 values of a video block's STA, as SMPTE 314M's table of them (and dvrescue's
// documentation) reads them.
inline constexpr int kVideoBlockStatuses = 16;

// A short English name of an STA value: "no error", "concealed from the previous frame",
// ...; "reserved" for the values the standard does not define.
const char* VideoBlockStatusName(int status);

// The state of a frame's DIF blocks.
struct DvFrameDamage {
  int32_t video_blocks = 0;  // video blocks read: 135 a sequence
  // Video blocks by their STA; [0] is the blocks without error.
  std::array<int32_t, kVideoBlockStatuses> video_blocks_by_status{};
  int32_t audio_blocks = 0;  // audio blocks read: 9 a sequence
  // Audio blocks whose 72 bytes all hold the error code (MediaInfoLib's count): 36 times
  // 0x8000, or for 12-bit audio 24 times the pair 0x800 0x800 (bytes 80 80 00). A block of
  // 0x8000 words counts whatever the quantisation, as in MediaInfoLib.
  int32_t audio_error_blocks = 0;
  // Sample positions holding the error code, over every position of every audio block
  // read (also those a frame with fewer samples than positions leaves unused): 16-bit
  // words 0x8000 when the quantisation is 16-bit or unknown, 12-bit samples 0x800 when it
  // is 12-bit, none otherwise.
  int32_t audio_error_samples = 0;
  DvAudioQuantization quantization = DvAudioQuantization::kUnknown;

  int32_t DamagedVideoBlocks() const { return video_blocks - video_blocks_by_status[0]; }
  bool operator==(const DvFrameDamage&) const = default;
};

DvFrameDamage ReadFrameDamage(const uint8_t* frame, size_t length);

// Everything above, from one frame.
struct DvFrameMarks {
  RecordingStartMark recording_start = RecordingStartMark::kUnknown;
  std::optional<DvTimecode> timecode;
  bool is_625 = false;  // 12 DIF sequences (DSF): timecode at 25 frames a second
  DvFrameDamage damage;
  bool operator==(const DvFrameMarks&) const = default;
};

DvFrameMarks ReadFrameMarks(const uint8_t* frame, size_t length);

}  // namespace tembrix
