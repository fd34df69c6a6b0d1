// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/marked_tape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/dv_frame_builder.h"
#include "tests/support/test_support.h"

namespace tembrix::testing {
namespace {

// A 625-line frame is 144000 bytes, or 12 sequences of 12000, so the loops below cover a whole PAL
// frame.
constexpr int kSequences = 12;

// `path` is shell-quoted, but `start` and `timecode` go into the command as they are, so they must
// hold no characters special to the shell.
void Make(const std::string& path, const std::string& start, const std::string& timecode,
          double seconds) {
  Shell(
      "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=720x576:rate=25 "
      "-f lavfi -i sine=frequency=1000:sample_rate=48000 -c:a pcm_s16le -ac 2 -t " +
      std::to_string(seconds) + " -pix_fmt yuv420p -metadata creation_time=" + start +
      " -timecode " + timecode + " -f dv " + ShellQuote(path));
}

// Sets REC ST of every source control pack of the frame.
void SetRecordingStart(uint8_t* frame, bool starts) {
  for (int s = 0; s < kSequences; ++s) {
    uint8_t* pack = frame + AudioBlockOffset(s, AudioControlBlock(s)) + 3;
    // Only a block that really carries a source control pack is patched; other bytes stay as they
    // were.
    if (pack[0] != 0x51) continue;
    // The flag is inverted: a clear top bit means a recording starts, so 0xCF becomes 0x4F.
    pack[2] = static_cast<uint8_t>(starts ? pack[2] & 0x7F : pack[2] | 0x80);
  }
}

// Rewrites every timecode pack of the frame, its flag bits kept.
void SetTimecode(uint8_t* frame, int64_t frame_number) {
  // Plain 25 fps counting without dropped numbers: 180049 gives frame 24, second 1, minute 0, hour
  // 2. Hours are not wrapped at 24.
  const int frames = static_cast<int>(frame_number % 25);
  const int seconds = static_cast<int>(frame_number / 25 % 60);
  const int minutes = static_cast<int>(frame_number / 1500 % 60);
  const int hours = static_cast<int>(frame_number / 90000);
  for (int s = 0; s < kSequences; ++s) {
    for (int block = 0; block < 2; ++block) {
      for (int sync = 0; sync < 6; ++sync) {
        uint8_t* pack = frame + SubcodePackOffset(s, block, sync);
        if (pack[0] != 0x13) continue;
        // Frames and hours need two bits for their tens, seconds and minutes three, hence the
        // different masks.
        pack[1] = static_cast<uint8_t>((pack[1] & 0xC0) | Bcd(frames));
        pack[2] = static_cast<uint8_t>((pack[2] & 0x80) | Bcd(seconds));
        pack[3] = static_cast<uint8_t>((pack[3] & 0x80) | Bcd(minutes));
        pack[4] = static_cast<uint8_t>((pack[4] & 0xC0) | Bcd(hours));
      }
    }
  }
}

void SetVideoStatus(uint8_t* frame, int sequence, int block, int status) {
  uint8_t& byte = frame[VideoBlockOffset(sequence, block) + 3];
  byte = static_cast<uint8_t>(status << 4 | (byte & 0x0F));
}

}  // namespace

void MakeMarkedTape(const std::string& path) {
  const std::string first = path + ".1.dv";
  const std::string second = path + ".2.dv";
  Make(first, "2003-12-25T14:30:05", "01:00:00:00", 6);
  Make(second, "2004-01-01T10:00:00", "02:00:00:00", 4);
  std::string bytes = ReadFileBytes(first) + ReadFileBytes(second);
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  // On a mismatch this returns from the function before `path` is written; it also keeps the
  // pointers from `frame` inside the buffer.
  ASSERT_EQ(bytes.size(), 250 * kFrame625);
  // Frame numbers count from 1. The pointers lead into `bytes`, which must not be resized while
  // they are used.
  const auto frame = [&bytes](int number) {
    return reinterpret_cast<uint8_t*>(bytes.data()) + static_cast<size_t>(number - 1) * kFrame625;
  };
  for (int n = 1; n <= 250; ++n) {
    // Every frame is set, so flags already in the two stretches do not survive.
    SetRecordingStart(frame(n), (n >= 76 && n <= 78) || (n >= 151 && n <= 153));
  }
  // Timecode of the second stretch from frame 201 on: one frame behind.
  for (int n = 201; n <= 250; ++n) SetTimecode(frame(n), 2 * 90000 + (n - 151) - 1);
  for (int block = 0; block < 5; ++block) SetVideoStatus(frame(100), 0, block, 7);
  SetVideoStatus(frame(100), 3, 20, 0xF);
  for (int block = 10; block < 13; ++block) SetVideoStatus(frame(200), 5, block, 2);
  // Samples begin after the block's 3 ID bytes and 5-byte pack.
  uint8_t* audio = frame(210) + AudioBlockOffset(1, 2) + 8;
  for (int i = 0; i < 36; ++i) {
    audio[2 * i] = 0x80;
    audio[2 * i + 1] = 0x00;
  }
  WriteFileBytes(path, bytes);
}

}  // namespace tembrix::testing
