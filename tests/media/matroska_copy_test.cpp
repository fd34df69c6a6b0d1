// SPDX-License-Identifier: GPL-3.0-or-later
// The Matroska copy of `stamp --mkv` on damaged input, checked with ffprobe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/damaged_files.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFixture;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

// A raw NTSC file with three cuts: the demuxer reads it in steps of one frame and rejects
// the frame it finds damaged (FFmpeg's own copy stops there). The copy leaves that frame
// out, says so, and holds the rest.
TEST(MatroskaCopy, AFrameTheDemuxerRejectsIsLeftOutAndTheCopyGoesOn) {
  TempDir dir;
  const std::string input = dir.File("cuts.dv");
  testing::WriteDamaged(input, ReadFileBytes(DvFixture("ntsc.dv")), [](std::string& bytes) {
    testing::CutBytes(70 * 120000 + 5000, 3)(bytes);
    testing::CutBytes(45 * 120000 + 60000, 3)(bytes);
    testing::CutBytes(20 * 120000 + 5000, 3)(bytes);
  });
  std::string out, err;
  ASSERT_EQ(RunCli("stamp --mkv -d " + ShellQuote(dir.Path().string()) + " " + ShellQuote(input),
                   &out, &err),
            0)
      << out << err;
  EXPECT_THAT(err, HasSubstr(input + ": 1 damaged frame left out of the copy"));
  std::string probed;
  ASSERT_EQ(RunCommand("ffprobe -v error -count_packets -show_entries "
                       "stream=codec_type,nb_read_packets -of csv=p=0 " +
                           ShellQuote(dir.File("cuts.mkv")),
                       &probed),
            0)
      << probed;
  // Every frame the demuxer delivers is in the copy (88 steps of a frame in a file 9 bytes
  // short of 89 frames, less the one rejected), with its sound and the date-time track.
  EXPECT_THAT(probed, HasSubstr("video,86"));
  EXPECT_THAT(probed, HasSubstr("audio,"));
  EXPECT_THAT(probed, HasSubstr("subtitle,"));
}

}  // namespace
}  // namespace tembrix
