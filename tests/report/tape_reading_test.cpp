// SPDX-License-Identifier: GPL-3.0-or-later
// The report's one pass over a video's frames: the list it makes is the one `extract`
// writes (also where frames are missing from the stream), the camcorder's starts come as
// list frame numbers, and the audio mode is read from the AAUX source pack.
#include "report/tape_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "report/tape_report.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/dv_frame_builder.h"
#include "tests/support/marked_tape.h"
#include "tests/support/test_support.h"

namespace tembrix::report {
namespace {

using testing::ReadFileBytes;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;

// Runs the command-line `extract` on the video and returns the bytes it wrote, so that ReadTape is
// checked against the program's own output and not against a stored copy. The list goes to a fixed
// name in the caller's directory, which must therefore still exist during the call.
std::string ExtractedList(const std::string& video, const TempDir& dir) {
  const std::string list = dir.File("extracted.dvdt");
  std::string out;
  // EXPECT and not ASSERT: gtest's fatal assertions only compile in functions returning void.
  // After a failed run the code goes on to read the list, so a mismatch in the caller may follow
  // from this one.
  EXPECT_EQ(RunCli("extract " + ShellQuote(video) + " -o " + ShellQuote(list) + " --quiet", &out),
            0)
      << out;
  return ReadFileBytes(list);
}

TEST(ReadTape, MakesTheListExtractWritesAndTheMarksOfEveryFrame) {
  TempDir dir;
  const std::string tape = dir.File("tape.dv");
  testing::MakeMarkedTape(tape);
  const TapeReading reading = ReadTape(tape);
  EXPECT_EQ(reading.list_bytes, ExtractedList(tape, dir));
  EXPECT_EQ(reading.end_frame, 250);
  // Fatal, because the checks below index as far as frames[209].
  ASSERT_EQ(reading.frames.size(), 250u);
  EXPECT_EQ(reading.frame_numbers.front(), 1);
  EXPECT_EQ(reading.frame_numbers.back(), 250);
  // These starts are list frame numbers, counted from 1. The marks hold the same two starts one
  // lower, as positions counted from 0: frame 76 is at 75, frame 151 at 150, which PositionOf(151)
  // confirms.
  EXPECT_EQ(reading.camera_starts, (std::vector<int64_t>{76, 151}));
  EXPECT_EQ(reading.marks.recording_starts, (std::vector<int64_t>{75, 150}));
  EXPECT_TRUE(reading.is_625);
  EXPECT_EQ(reading.frames[99].damage.DamagedVideoBlocks(), 6);
  EXPECT_EQ(reading.frames[199].damage.video_blocks_by_status[2], 3);
  EXPECT_EQ(reading.frames[209].damage.audio_error_samples, 36);
  // The sum over the tape: 6 blocks in list frame 100 and 3 in frame 200. The 36 audio samples of
  // frame 210 are not part of it.
  EXPECT_EQ(reading.marks.damage.DamagedVideoBlocks(), 9);
  EXPECT_EQ(reading.audio, (DvAudioMode{true, 48000, 16, 2}));
  EXPECT_EQ(reading.PositionOf(151), 150u);
}

TEST(ReadTape, FramesMissingFromTheStreamKeepTheirNumbers) {
  // pal_gap.avi: pal.dv's 75 frames with an empty chunk for frame 31, a frame the capture
  // dropped: 76 frames, 75 of them read.
  TempDir dir;
  const std::string video = testing::DvFixture("pal_gap.avi");
  const TapeReading reading = ReadTape(video);
  EXPECT_EQ(reading.list_bytes, ExtractedList(video, dir));
  // The end counts the dropped frame, while `frames` holds only those read, so number and position
  // drift apart after the gap.
  EXPECT_EQ(reading.end_frame, 76);
  EXPECT_EQ(reading.frames.size(), 75u);
  // A missing number gives the position of the next frame that was read: frames 1 to 30 fill
  // positions 0 to 29, so 31 leads to position 30, which holds frame 32.
  EXPECT_EQ(reading.PositionOf(31), 30u);
  EXPECT_EQ(reading.frame_numbers[30], 32);
}

TEST(MakeTapeReport, TellsAnNtscTapeAndComparesItsList) {
  // ntsc.dv: 89 frames from 2019-02-28 23:59:58, over midnight into March: one recording.
  const std::string video = testing::DvFixture("ntsc.dv");
  TempDir dir;
  const std::string list = dir.File("ntsc.dvdt");
  testing::WriteFileBytes(list, ReadTape(video).list_bytes);
  const TapeReport report = MakeTapeReport(ReadTape(video), list);
  EXPECT_EQ(report.standard, "NTSC");
  EXPECT_EQ(report.rate, (FrameRate{30000, 1001}));
  EXPECT_EQ(report.aspect, "4:3");
  EXPECT_EQ(report.frames, 89);
  EXPECT_TRUE(report.list.Matches());
  // Fatal, because the next line binds a reference to the first element.
  ASSERT_EQ(report.recordings.size(), 1u);
  const RecordingReport& only = report.recordings[0];
  EXPECT_EQ(only.recording.first_frame, 1);
  EXPECT_EQ(only.recording.last_frame, 89);
  EXPECT_EQ(only.recording.start, (DvDateTime{19, 2, 28, 23, 59, 58}));
  EXPECT_EQ(only.recording.end, (DvDateTime{19, 3, 1, 0, 0, 0}));
  ASSERT_TRUE(only.thumbnail);
  EXPECT_EQ(only.thumbnail->width, 160);
  // The height follows the shown shape, not the stored 720 x 480: 160 * 480 / 640 = 120, where the
  // stored width would give about 107.
  EXPECT_EQ(only.thumbnail->height, 120);  // 640 x 480 shown
  // Without the list beside it: nothing compared.
  EXPECT_FALSE(MakeTapeReport(ReadTape(video), "").list.Matches());
  EXPECT_FALSE(MakeTapeReport(ReadTape(video), "", {.thumbnails = false}).recordings[0].thumbnail);
}

TEST(ReadTape, NamesAFileThatIsNoVideo) {
  TempDir dir;
  const std::string file = dir.File("notes.dv");
  testing::WriteFileBytes(file, "not a video");
  // Caught by hand and not with EXPECT_THROW, since the message has to be searched for the file's
  // name.
  try {
    ReadTape(file);
    ADD_FAILURE() << "no error";
  } catch (const SourceError& error) {
    EXPECT_NE(std::string(error.what()).find("notes.dv"), std::string::npos) << error.what();
  }
}

TEST(ReadAudioMode, ReadsTheSourcePackOfSequenceZero) {
  struct Case {
    // The last two bytes of the five-byte pack, the only ones that vary between the cases.
    uint8_t pc3, pc4;
    DvAudioMode mode;
    const char* text;
  };
  const Case cases[] = {
      {0xE0, 0x80, {true, 48000, 16, 2}, "16-bit 48 kHz stereo"},
      {0xE0, 0x88, {true, 44100, 16, 2}, "16-bit 44.1 kHz stereo"},
      {0xE0, 0x91, {true, 32000, 12, 4}, "12-bit 32 kHz, 4 channels"},
      {0xE2, 0x90, {true, 32000, 16, 4}, "16-bit 32 kHz, 4 channels"},
  };
  for (const Case& c : cases) {
    const auto frame =
        testing::DvFrameBuilder(testing::kFrame625)
            .Dsf(true)
            .AauxPack(0, testing::AudioSourceBlock(0), {0x50, 0xD8, 0x00, c.pc3, c.pc4})
            .Build();
    const DvAudioMode mode = ReadAudioMode(frame.data(), frame.size());
    EXPECT_EQ(mode, c.mode) << c.text;
    EXPECT_EQ(AudioModeText(mode), c.text);
  }
  // A frame built without the pack still reads without error: the mode is marked as not present
  // and its text is "none".
  const auto silent = testing::DvFrameBuilder(testing::kFrame625).Dsf(true).Build();
  EXPECT_FALSE(ReadAudioMode(silent.data(), silent.size()).present);
  EXPECT_EQ(AudioModeText(ReadAudioMode(silent.data(), silent.size())), "none");
  EXPECT_FALSE(ReadAudioMode(silent.data(), 1000).present);  // no whole sequence
}

}  // namespace
}  // namespace tembrix::report
