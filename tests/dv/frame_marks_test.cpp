// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/frame_marks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/dv/dv_date_time.h"
#include "core/dv/tape_marks.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"
#include "tests/support/dv_frame_builder.h"
#include "tests/support/marks_printers.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFrameBuilder;
using testing::kFrame525;
using testing::kFrame625;

using Frame = std::vector<uint8_t>;

// Builds DV frames with known contents and checks what the readers take from them: the recording
// start flag, the timecode, the audio quantisation and the damage counts, first one by one and
// then together through ReadFrameMarks. Start, Timecode and Damage pass a whole frame from
// DvFrameBuilder to one reader each. The second half runs the readers on frames encoded by ffmpeg,
// so that the builder and the readers cannot simply share a wrong idea of the layout. The last
// test follows the marks on through SummarizeTapeMarks into FindRecordings, where a flag has to
// cut one recording into two.
RecordingStartMark Start(const Frame& f) { return ReadRecordingStart(f.data(), f.size()); }
std::optional<DvTimecode> Timecode(const Frame& f) { return ReadTimecode(f.data(), f.size()); }
DvFrameDamage Damage(const Frame& f) { return ReadFrameDamage(f.data(), f.size()); }

// The move takes the builder's contents into the returned value before the temporary it was made
// from is gone. Packs are present only where a test plants them, and a test that needs undamaged
// video must ask for CleanVideo.
DvFrameBuilder Pal() { return std::move(DvFrameBuilder(kFrame625).Dsf(true)); }
DvFrameBuilder Ntsc() { return std::move(DvFrameBuilder(kFrame525).Dsf(false)); }

TEST(DifSequencesRead, TakesDsfAndOnlyWholeSequencesInsideTheFrame) {
  const Frame pal = Pal().Build();
  const Frame ntsc = Ntsc().Build();
  // A sequence counts only when all its 12,000 bytes lie inside the length: 2 * 12000 + 11999 =
  // 35,999 bytes give 2. A set DSF does not override that, so 120,000 bytes give 10 and not 12.
  const struct {
    const char* what;
    const uint8_t* frame;
    size_t length;
    int sequences;
  } cases[] = {
      {"625/50", pal.data(), kFrame625, 12},
      {"525/60", ntsc.data(), kFrame525, 10},
      {"DSF set, 120000 bytes", pal.data(), kFrame525, 10},
      {"DSF clear, 144000 bytes", ntsc.data(), kFrame525, 10},
      {"part of a sequence", pal.data(), 2 * 12000 + 11999, 2},
      {"less than a sequence", pal.data(), 11999, 0},
      {"null", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DifSequencesRead(c.frame, c.length), c.sequences) << c.what;
  }
}

TEST(ReadRecordingStart, TakesTheMajorityOfTheSourceControlPacks) {
  // The first `starting` sequences say that a recording starts, the next `continuing` ones that it
  // goes on, and the remaining ones have no pack. The two together must not exceed the ten
  // sequences of a 525/60 frame.
  const auto split = [](int starting, int continuing) {
    DvFrameBuilder b = Ntsc();
    for (int s = 0; s < starting; ++s) b.RecStart(s, true);
    for (int s = starting; s < starting + continuing; ++s) b.RecStart(s, false);
    return b.Build();
  };
  // The majority is taken among the packs found, not among the sequences, so a single copy decides
  // when the other nine are missing. A tie decides nothing and gives kUnknown, the same as no pack
  // at all.
  const struct {
    const char* what;
    Frame frame;
    RecordingStartMark expected;
  } cases[] = {
      {"no pack", Ntsc().Build(), RecordingStartMark::kUnknown},
      {"all ten start", split(10, 0), RecordingStartMark::kStarts},
      {"all ten continue", split(0, 10), RecordingStartMark::kContinues},
      {"six to four", split(6, 4), RecordingStartMark::kStarts},
      {"four to six", split(4, 6), RecordingStartMark::kContinues},
      {"five to five", split(5, 5), RecordingStartMark::kUnknown},
      {"one copy left", split(1, 0), RecordingStartMark::kStarts},
      {"all twelve of 625/50 start", Pal().RecStartEverywhere(true).Build(),
       RecordingStartMark::kStarts},
      // Audio block 4 of an odd sequence is not where the pack lies.
      {"pack in the wrong audio block",
       Ntsc().AauxPack(1, 4, {0x51, 0x1C, 0x4F, 0xA0, 0xFF}).Build(), RecordingStartMark::kUnknown},
      {"another pack in its place", Ntsc().AauxPack(0, 4, {0x52, 0x1C, 0x4F, 0xA0, 0xFF}).Build(),
       RecordingStartMark::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(Start(c.frame), c.expected) << c.what;
}

TEST(ReadRecordingStart, LeavesOutPacksOfAudioBlocksInError) {
  // Three sequences say a recording starts, but their audio blocks carrying the pack hold
  // nothing but the error code; the two good copies say it goes on.
  DvFrameBuilder b16 = Ntsc();
  DvFrameBuilder b12 = Ntsc();
  DvFrameBuilder b12_read_as_16 = Ntsc();
  // The two 12-bit builders get the same error bytes below and differ only in the quantisation
  // stated here, 1 for 12-bit and 0 for 16-bit. The first builder gets no source pack and is still
  // judged by the 16-bit code.
  for (int s = 0; s < 10; ++s) b12.AudioSource(s, 1);
  for (int s = 0; s < 10; ++s) b12_read_as_16.AudioSource(s, 0);
  for (int s = 0; s < 3; ++s) {
    // 36 samples of two bytes fill the 72 sample bytes of the block, so nothing but the error code
    // is left in it.
    b16.RecStart(s, true).Samples16(s, testing::AudioControlBlock(s), 0, 36, 0x8000);
    for (DvFrameBuilder* b : {&b12, &b12_read_as_16}) {
      b->RecStart(s, true);
      // 48 samples of 12 bits make up the same 72 bytes.
      for (int i = 0; i < 48; ++i) b->Sample12(s, testing::AudioControlBlock(s), i, 0x800);
    }
  }
  // Two copies against three on purpose: counted blindly the vote would be three to two for a
  // start, and with the blocks in error left out it is two to none for going on.
  for (int s = 3; s < 5; ++s) {
    for (DvFrameBuilder* b : {&b16, &b12, &b12_read_as_16}) b->RecStart(s, false);
  }
  EXPECT_EQ(Start(b16.Build()), RecordingStartMark::kContinues);
  EXPECT_EQ(Start(b12.Build()), RecordingStartMark::kContinues);
  // In 16-bit audio the bytes 80 80 00 are ordinary samples: the three copies count.
  EXPECT_EQ(Start(b12_read_as_16.Build()), RecordingStartMark::kStarts);
  // One error sample does not make the block an error.
  DvFrameBuilder one = Ntsc();
  // One sample of 36, at index 5, holds the code; the other 35 keep the block and its pack in the
  // vote.
  one.RecStart(0, true).Samples16(0, testing::AudioControlBlock(0), 5, 1, 0x8000);
  EXPECT_EQ(Start(one.Build()), RecordingStartMark::kStarts);
}

TEST(ReadTimecode, DecodesThePackWithItsFlagsMasked) {
  // The four pack bytes hold frame, second, minute and hour in this order, as two decimal digits
  // of four bits each, with flags in the top bits. With every flag set, 0xD9 gives 0x19 for frame
  // 19 and 0x59 for second and minute 59, and 0xE3 gives 0x23 for hour 23. The ranges are checked
  // after masking, and the limit for the frame number depends on the system: 25 is too high in
  // 625/50, 30 in 525/60.
  const struct {
    const char* what;
    Frame frame;
    std::optional<DvTimecode> expected;
    const char* text;
  } cases[] = {
      {"none", Pal().Build(), std::nullopt, ""},
      {"PAL", Pal().Timecode(0, 0, 0, 1, 2, 3, 4).Build(), DvTimecode{1, 2, 3, 4, false},
       "01:02:03:04"},
      {"NTSC drop frame", Ntsc().Timecode(0, 0, 0, 0, 1, 0, 2, true).Build(),
       DvTimecode{0, 1, 0, 2, true}, "00:01:00;02"},
      {"the flag is no drop frame at 25 frames a second",
       Pal().Timecode(0, 0, 0, 0, 1, 0, 2, true).Build(), DvTimecode{0, 1, 0, 2, false},
       "00:01:00:02"},
      {"every flag bit set", Pal().TimecodePack(0, 0, 0, {0xD9, 0xD9, 0xD9, 0xE3}).Build(),
       DvTimecode{23, 59, 59, 19, false}, "23:59:59:19"},
      {"last sync block of SC1 of the last sequence", Pal().Timecode(11, 1, 5, 12, 0, 0, 0).Build(),
       DvTimecode{12, 0, 0, 0, false}, "12:00:00:00"},
      {"frame 29 in 525/60", Ntsc().Timecode(0, 0, 0, 0, 0, 0, 29).Build(),
       DvTimecode{0, 0, 0, 29, false}, "00:00:00:29"},
      {"frame 25 in 625/50", Pal().Timecode(0, 0, 0, 0, 0, 0, 25).Build(), std::nullopt, ""},
      {"frame 30 in 525/60", Ntsc().Timecode(0, 0, 0, 0, 0, 0, 30).Build(), std::nullopt, ""},
      {"hour 24", Pal().Timecode(0, 0, 0, 24, 0, 0, 0).Build(), std::nullopt, ""},
      {"second 60", Pal().Timecode(0, 0, 0, 0, 0, 60, 0).Build(), std::nullopt, ""},
      {"a digit above 9", Pal().TimecodePack(0, 0, 0, {0x00, 0x1A, 0x00, 0x00}).Build(),
       std::nullopt, ""},
      {"four zero bytes: disabled", Pal().TimecodePack(0, 0, 0, {0, 0, 0, 0}).Build(), std::nullopt,
       ""},
      {"0xFF bytes under the header", Pal().TimecodePack(0, 0, 0, {0xFF, 0xFF, 0xFF, 0xFF}).Build(),
       std::nullopt, ""},
      {"a rec time pack is not timecode",
       Pal().Byte(testing::SubcodePackOffset(0, 0, 0), 0x63).Build(), std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto value = Timecode(c.frame);
    EXPECT_EQ(value, c.expected) << c.what;
    // The text is compared only for a value that decoded; the empty strings in the table merely
    // fill the column.
    if (value) {
      EXPECT_EQ(DvTimecodeText(*value), c.text) << c.what;
    }
  }
}

TEST(ReadTimecode, TakesTheValueMostCopiesGiveAndTheFirstOnATie) {
  // The order of finding: sequences, then SC0 before SC1, then sync blocks 0 to 5.
  const Frame majority = Pal()
                             .Timecode(0, 0, 0, 1, 0, 0, 0)
                             .Timecode(0, 1, 3, 2, 0, 0, 0)
                             .Timecode(4, 0, 2, 2, 0, 0, 0)
                             .Timecode(9, 1, 0, 2, 0, 0, 0)
                             .Timecode(1, 0, 0, 1, 0, 0, 0)
                             .Build();
  // Three copies against two: hour 2 wins although the first copy found, in sequence 0, says hour
  // 1.
  EXPECT_EQ(Timecode(majority), (DvTimecode{2, 0, 0, 0, false}));
  // Planted out of order, so that the order of the builder calls cannot pass for the order of
  // finding.
  const Frame tie = Pal()
                        .Timecode(3, 0, 0, 5, 0, 0, 0)
                        .Timecode(2, 1, 4, 6, 0, 0, 0)
                        .Timecode(2, 0, 1, 7, 0, 0, 0)  // found first: sequence 2, SC0
                        .Timecode(5, 0, 0, 7, 0, 0, 0)
                        .Timecode(6, 0, 0, 6, 0, 0, 0)
                        .Build();
  // Hours 6 and 7 have two copies each and hour 5 has one. Hour 7 wins because its copy in SC0 of
  // sequence 2 is found before the copy of hour 6 in SC1 of the same sequence.
  EXPECT_EQ(Timecode(tie), (DvTimecode{7, 0, 0, 0, false}));
  // Copies that do not decode do not vote.
  const Frame garbled = Pal()
                            .TimecodePack(0, 0, 0, {0x3F, 0x7F, 0x7F, 0x3F})
                            .TimecodePack(0, 0, 1, {0x3F, 0x7F, 0x7F, 0x3F})
                            .Timecode(7, 1, 2, 3, 4, 5, 6)
                            .Build();
  // The two garbled copies agree with each other and would outvote the single good one if bytes
  // were counted before decoding. Their low digits are 0xF, which is no decimal digit.
  EXPECT_EQ(Timecode(garbled), (DvTimecode{3, 4, 5, 6, false}));
}

TEST(ReadTimecode, ReadsOnlyTheSequencesInsideTheFrame) {
  const Frame whole = Pal().Timecode(1, 0, 0, 1, 2, 3, 4).Build();
  // One byte short of two sequences: the pack in sequence 1 may be there in full, but its sequence
  // is not whole and so is not read.
  const Frame one_sequence(whole.begin(), whole.begin() + 23999);
  EXPECT_EQ(Timecode(one_sequence), std::nullopt);
  const Frame two_sequences(whole.begin(), whole.begin() + 24000);
  EXPECT_EQ(Timecode(two_sequences), (DvTimecode{1, 2, 3, 4, false}));
}

TEST(ReadAudioQuantization, ReadsTheFirstSourcePackOfAGoodBlock) {
  // The second argument of AudioSource is the quantisation code: 0 for 16-bit, 1 for 12-bit, and 2
  // falls under kOther. In the last case all 36 samples of the block that carries the first pack
  // are error codes, so the 12-bit statement in it is passed over and the copy in sequence 1
  // decides.
  const struct {
    const char* what;
    Frame frame;
    DvAudioQuantization expected;
  } cases[] = {
      {"no pack", Pal().Build(), DvAudioQuantization::kUnknown},
      {"16-bit", Pal().AudioSource(0, 0).Build(), DvAudioQuantization::k16Bit},
      {"12-bit", Pal().AudioSource(0, 1).Build(), DvAudioQuantization::k12Bit},
      {"20-bit", Pal().AudioSource(0, 2).Build(), DvAudioQuantization::kOther},
      {"odd sequence", Pal().AudioSource(5, 1).Build(), DvAudioQuantization::k12Bit},
      {"first copy in an error block",
       Pal().AudioSource(0, 1).Samples16(0, 3, 0, 36, 0x8000).AudioSource(1, 0).Build(),
       DvAudioQuantization::k16Bit},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAudioQuantization(c.frame.data(), c.frame.size()), c.expected) << c.what;
  }
}

TEST(VideoBlockStatusName, NamesTheDefinedValues) {
  EXPECT_STREQ(VideoBlockStatusName(0x0), "no error");
  EXPECT_STREQ(VideoBlockStatusName(0x2), "concealed from the previous frame");
  EXPECT_STREQ(VideoBlockStatusName(0x7), "error code in the block, not concealed");
  EXPECT_STREQ(VideoBlockStatusName(0xF), "error of unknown position");
  // The values 0x4, 0x6, 0xA, 0xC and 0xE are not in this list, and the checks above do not cover
  // them either.
  for (int reserved : {0x1, 0x3, 0x5, 0x8, 0x9, 0xB, 0xD}) {
    EXPECT_STREQ(VideoBlockStatusName(reserved), "reserved") << reserved;
  }
}

TEST(ReadFrameDamage, CountsVideoBlocksByTheirStatus) {
  const DvFrameDamage clean = Damage(Pal().CleanVideo().Build());
  // Twelve sequences of 135 video blocks; the 108 audio blocks below are nine for each sequence.
  EXPECT_EQ(clean.video_blocks, 1620);
  EXPECT_EQ(clean.video_blocks_by_status[0], 1620);
  EXPECT_EQ(clean.DamagedVideoBlocks(), 0);
  EXPECT_EQ(clean.audio_blocks, 108);
  EXPECT_EQ(clean.audio_error_blocks, 0);
  EXPECT_EQ(clean.audio_error_samples, 0);

  // The first and last video block of a sequence, and some between.
  DvFrameBuilder planted = Pal().CleanVideo();
  planted.VideoStatus(0, 0, 0x2).VideoStatus(3, 134, 0x7).VideoStatus(11, 70, 0xA);
  // Five neighbouring blocks, which with the three above make eight damaged ones and leave 1620 -
  // 8 = 1612 with status 0.
  for (int v = 14; v < 19; ++v) planted.VideoStatus(6, v, 0xF);
  // Byte 3 of the other blocks is no status: an AAUX pack header, a subcode or VAUX byte.
  planted.Byte(testing::AudioBlockOffset(2, 5) + 3, 0x70).Byte(12000 + 80 + 3, 0x70);
  const DvFrameDamage damage = Damage(planted.Build());
  EXPECT_EQ(damage.video_blocks, 1620);
  EXPECT_EQ(damage.DamagedVideoBlocks(), 8);
  std::array<int32_t, kVideoBlockStatuses> expected{};
  expected[0x0] = 1612;
  expected[0x2] = 1;
  expected[0x7] = 1;
  expected[0xA] = 1;
  expected[0xF] = 5;
  EXPECT_EQ(damage.video_blocks_by_status, expected);

  // A frame whose bytes are all 0xFF reads as STA 0xF throughout.
  EXPECT_EQ(Damage(Ntsc().Build()).video_blocks_by_status[0xF], 1350);
}

TEST(ReadFrameDamage, CountsTheClogRateOfARealHead) {
  // 810 of 1350 video blocks concealed, every second and third of each sequence's five.
  DvFrameBuilder b = Ntsc().CleanVideo();
  int planted = 0;
  for (int s = 0; s < 10; ++s) {
    for (int v = 0; v < 135; ++v) {
      // Three of every five blocks: 81 of the 135 in a sequence, 810 over ten sequences.
      if (v % 5 < 3) {
        // Two different codes take turns, so the total is right only if both count as damage.
        b.VideoStatus(s, v, v % 2 == 0 ? 0xA : 0x2);
        ++planted;
      }
    }
  }
  // Checks the planting itself first, so that a slip in the loop is not taken for a fault of the
  // reader.
  ASSERT_EQ(planted, 810);
  const DvFrameDamage damage = Damage(b.Build());
  EXPECT_EQ(damage.video_blocks, 1350);
  EXPECT_EQ(damage.DamagedVideoBlocks(), 810);
  EXPECT_EQ(damage.video_blocks_by_status[0xA] + damage.video_blocks_by_status[0x2], 810);
}

TEST(ReadFrameDamage, CountsAudioErrorSamplesByTheQuantisation) {
  // The arguments of Samples16 are sequence, audio block, first sample, number of samples and
  // value. The builder is taken by value, so each case in the table plants into a copy of its own.
  const auto plant16 = [](DvFrameBuilder b) {
    // Five samples of one block, a whole block, and the first and last of a third.
    return b.Samples16(2, 7, 10, 5, 0x8000)
        .Samples16(4, 0, 0, 36, 0x8000)
        .Samples16(11, 8, 0, 1, 0x8000)
        .Samples16(11, 8, 35, 1, 0x8000)
        .Samples16(3, 3, 0, 36, 0x8001)  // next to the code is a sample
        .Build();
  };
  // Samples 0, 1 and 47 of one block and all 48 of another make 51 error samples; 0x801 is next to
  // the code and must not count.
  const auto plant12 = [](DvFrameBuilder b) {
    for (int i : {0, 1, 47}) b.Sample12(1, 2, i, 0x800);
    for (int i = 0; i < 48; ++i) b.Sample12(9, 6, i, 0x800);
    b.Sample12(10, 0, 4, 0x801);
    return b.Build();
  };
  // A block is in error only when it holds nothing but the code, so partly hit blocks add samples
  // and no block. For 16-bit audio that is 5 + 36 + 1 + 1 = 43 samples and one block. The 12
  // samples of the last mixed case come from the fully planted block alone, one in each 6 of its
  // 72 bytes; the three single samples add none.
  const struct {
    const char* what;
    Frame frame;
    DvAudioQuantization quantization;
    int32_t error_samples;
    int32_t error_blocks;
  } cases[] = {
      {"16-bit", plant16(Pal().AudioSource(0, 0)), DvAudioQuantization::k16Bit, 43, 1},
      {"no source pack: 16-bit", plant16(Pal()), DvAudioQuantization::kUnknown, 43, 1},
      // The 0x8000 block is an error block whatever the quantisation (MediaInfoLib). Read
      // as 12-bit samples, the words 80 00 80 00 80 00 hold one 0x800 (00 80 00) by chance:
      // 12 in the whole block, 2 in the five samples, 1 at the last sample of a block.
      {"16-bit codes in 12-bit audio", plant16(Pal().AudioSource(0, 1)),
       DvAudioQuantization::k12Bit, 15, 1},
      {"20-bit: no samples examined", plant16(Pal().AudioSource(0, 2)), DvAudioQuantization::kOther,
       0, 1},
      {"12-bit", plant12(Pal().AudioSource(0, 1)), DvAudioQuantization::k12Bit, 51, 1},
      // Read as 16-bit words, the 12-bit codes 80 80 00 hold a few 0x8000 words by chance
      // (bytes 2-3 of every 6), but no block of them only.
      {"12-bit codes in 16-bit audio", plant12(Pal().AudioSource(0, 0)),
       DvAudioQuantization::k16Bit, 12, 0},
      {"nothing planted", Pal().AudioSource(0, 0).Build(), DvAudioQuantization::k16Bit, 0, 0},
  };
  for (const auto& c : cases) {
    const DvFrameDamage damage = Damage(c.frame);
    EXPECT_EQ(damage.quantization, c.quantization) << c.what;
    EXPECT_EQ(damage.audio_error_samples, c.error_samples) << c.what;
    EXPECT_EQ(damage.audio_error_blocks, c.error_blocks) << c.what;
  }
}

TEST(ReadFrameMarks, ReadsOnlyInsideAShortFrame) {
  // Everything planted in the last sequence: a frame cut anywhere before it loses it.
  const Frame whole = Pal()
                          .CleanVideo()
                          .AudioSource(11, 0)
                          .RecStart(11, true)
                          .Timecode(11, 1, 5, 1, 2, 3, 4)
                          .VideoStatus(11, 134, 0x7)
                          .Samples16(11, 8, 0, 36, 0x8000)
                          .Build();
  // The uncut frame comes first, to prove that the marks can be read at all; without that the
  // empty results below would say little.
  const DvFrameMarks all = ReadFrameMarks(whole.data(), whole.size());
  EXPECT_EQ(all.recording_start, RecordingStartMark::kStarts);
  EXPECT_EQ(all.timecode, (DvTimecode{1, 2, 3, 4, false}));
  EXPECT_TRUE(all.is_625);
  EXPECT_EQ(all.damage.DamagedVideoBlocks(), 1);
  EXPECT_EQ(all.damage.audio_error_samples, 36);
  // The longest cut lacks a single byte, which still costs the whole last sequence and with it
  // every mark planted.
  for (const size_t length :
       {size_t{0}, size_t{3}, size_t{4}, size_t{11999}, size_t{12000}, size_t{143999}}) {
    // A copy of exactly the cut length, so that a read past the end leaves the allocation and a
    // memory checker can see it.
    const Frame cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
    const DvFrameMarks marks = ReadFrameMarks(cut.data(), cut.size());
    EXPECT_EQ(marks.recording_start, RecordingStartMark::kUnknown) << length;
    EXPECT_EQ(marks.timecode, std::nullopt) << length;
    EXPECT_EQ(marks.damage.DamagedVideoBlocks(), 0) << length;
    EXPECT_EQ(marks.damage.audio_error_samples, 0) << length;
    // The division comes first and drops the remainder: 143999 / 12000 is 11, and 11 * 135 gives
    // 1485 blocks.
    EXPECT_EQ(marks.damage.video_blocks, static_cast<int32_t>(length / 12000 * 135)) << length;
  }
  // No frame at all gives the default marks and must not be dereferenced.
  EXPECT_EQ(ReadFrameMarks(nullptr, 0), DvFrameMarks{});
}

// Frames written by FFmpeg's own DV encoder and muxer, which set their own packs: REC ST 1
// (no start) in a source control pack beside each audio source pack when there is audio,
// no AAUX pack without audio, the timecode asked for in every subcode pack, STA 0.
class FfmpegFrames : public ::testing::Test {
 protected:
  // Splits a raw DV file into frames of `size` bytes.
  static std::vector<Frame> Frames(const std::string& path, size_t size) {
    const std::string bytes = testing::ReadFileBytes(path);
    // The loop below would quietly leave out a last partial frame, so a remainder is reported
    // here.
    EXPECT_EQ(bytes.size() % size, 0u) << path;
    std::vector<Frame> frames;
    for (size_t at = 0; at + size <= bytes.size(); at += size) {
      frames.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(at),
                          bytes.begin() + static_cast<ptrdiff_t>(at + size));
    }
    return frames;
  }
  std::string Make(const std::string& name, const std::string& arguments) {
    const std::string path = dir_.File(name);
    // The arguments reach the shell as they are, so a caller has to quote what the shell would
    // interpret, such as the semicolon of a drop-frame timecode. `-nostdin` keeps ffmpeg off the
    // terminal, `-y` lets it overwrite without asking, and `-f dv` sets the format whatever the
    // file is called.
    testing::Shell("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " -f dv " +
                   testing::ShellQuote(path));
    return path;
  }
  // The timecode FFmpeg's DV demuxer reads from the first frame.
  static std::string FfprobeTimecode(const std::string& path) {
    // The options after `default` leave out the section wrapper and the key, so the output is the
    // bare value and a line end, which is cut off below.
    std::string text = testing::Shell(
        "ffprobe -v error -show_entries format_tags=timecode -of default=nw=1:nk=1 " +
        testing::ShellQuote(path));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  static std::vector<DvFrameMarks> Marks(const std::vector<Frame>& frames) {
    std::vector<DvFrameMarks> marks;
    // One entry for each frame and in the same order, so an index into the marks is also the index
    // of the frame.
    for (const Frame& f : frames) marks.push_back(ReadFrameMarks(f.data(), f.size()));
    return marks;
  }
  // The SCT of a block, from its ID: 0 header, 1 subcode, 2 VAUX, 3 audio, 4 video.
  static int SectionType(const Frame& frame, size_t block) { return frame[block * 80] >> 5; }

  // Starts with a space because it is put straight behind the arguments of the video input.
  static constexpr const char* kAudio =
      " -f lavfi -i sine=frequency=1000:sample_rate=48000 -c:a pcm_s16le -ac 2";
  testing::TempDir dir_;
};

TEST_F(FfmpegFrames, PalWithAudioAndTimecode) {
  const std::string path =
      Make("pal.dv", "-f lavfi -i testsrc=size=720x576:rate=25" + std::string(kAudio) +
                         " -t 1 -pix_fmt yuv420p -timecode 01:02:03:04");
  const auto frames = Frames(path, kFrame625);
  ASSERT_EQ(frames.size(), 25u);
  const auto marks = Marks(frames);
  for (size_t n = 0; n < marks.size(); ++n) {
    // Counted in frames from 01:02:03:00. For n = 21 this is 25, which gives second 3 + 1 = 4 and
    // frame 0; the last one, n = 24, gives 28 and so 01:02:04:03.
    const int32_t frame = 4 + static_cast<int32_t>(n);  // from 01:02:03:04 to 01:02:04:03
    EXPECT_EQ(marks[n].recording_start, RecordingStartMark::kContinues) << n;
    EXPECT_EQ(marks[n].timecode, (DvTimecode{1, 2, 3 + frame / 25, frame % 25, false})) << n;
    EXPECT_TRUE(marks[n].is_625);
    EXPECT_EQ(marks[n].damage.quantization, DvAudioQuantization::k16Bit) << n;
  }
  // A second opinion from a reader that shares no code with this one.
  EXPECT_EQ(DvTimecodeText(*marks[0].timecode), FfprobeTimecode(path));
  const TapeMarks tape = SummarizeTapeMarks(marks);
  EXPECT_TRUE(tape.recording_starts.empty());
  EXPECT_TRUE(tape.timecode_breaks.empty());
  // Counts the frames whose flag could be read, whichever way it points: all 25 here, although
  // none of them starts a recording.
  EXPECT_EQ(tape.frames_with_start_flag, 25);
  EXPECT_EQ(tape.damage.video_blocks, 25 * 1620);
  EXPECT_EQ(tape.damage.DamagedVideoBlocks(), 0);
  EXPECT_EQ(tape.damage.audio_error_samples, 0);
  EXPECT_EQ(tape.damage.audio_error_blocks, 0);
}

TEST_F(FfmpegFrames, NtscDropFrameTimecodeRunsOnOverTheDroppedNumbers) {
  const std::string path =
      Make("ntsc.dv", "-f lavfi -i testsrc=size=720x480:rate=30000/1001" + std::string(kAudio) +
                          " -t 0.2 -pix_fmt yuv411p -timecode '00:00:59;28'");
  const auto frames = Frames(path, kFrame525);
  // The duration of 0.2 s is no whole number of frames at this rate, so only the four needed below
  // are required.
  ASSERT_GE(frames.size(), 4u);
  const auto marks = Marks(frames);
  // Drop-frame counting leaves out numbers 00 and 01 at the start of a minute, except every tenth
  // minute, so 00:00:59;29 is followed by 00:01:00;02.
  const DvTimecode expected[] = {
      {0, 0, 59, 28, true}, {0, 0, 59, 29, true}, {0, 1, 0, 2, true}, {0, 1, 0, 3, true}};
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_FALSE(marks[n].is_625);
    EXPECT_EQ(marks[n].timecode, expected[n]) << n;
    EXPECT_EQ(marks[n].recording_start, RecordingStartMark::kContinues) << n;
  }
  EXPECT_EQ(DvTimecodeText(*marks[0].timecode), FfprobeTimecode(path));
  // The jump in the numbers is the regular count and must not be reported as a break.
  EXPECT_TRUE(SummarizeTapeMarks(marks).timecode_breaks.empty());
}

TEST_F(FfmpegFrames, WithoutAudioTheFlagIsUnknown) {
  const std::string path =
      Make("silent.dv", "-f lavfi -i testsrc=size=720x576:rate=25 -t 0.12 -pix_fmt yuv420p");
  const auto marks = Marks(Frames(path, kFrame625));
  // 0.12 s at 25 frames a second.
  ASSERT_EQ(marks.size(), 3u);
  // The first frame must read as 00:00:00:00 and not as no timecode. Four zero bytes would mean
  // none, so the test also relies on ffmpeg setting at least one flag bit there.
  for (size_t n = 0; n < marks.size(); ++n) {
    EXPECT_EQ(marks[n].recording_start, RecordingStartMark::kUnknown) << n;
    EXPECT_EQ(marks[n].damage.quantization, DvAudioQuantization::kUnknown) << n;
    EXPECT_EQ(marks[n].damage.audio_error_samples, 0) << n;
    // FFmpeg's timecode starts at 00:00:00:00 unless told otherwise.
    EXPECT_EQ(marks[n].timecode, (DvTimecode{0, 0, 0, static_cast<int32_t>(n), false})) << n;
  }
  // Frames with an unknown flag are not counted.
  EXPECT_EQ(SummarizeTapeMarks(marks).frames_with_start_flag, 0);
}

TEST_F(FfmpegFrames, BlocksFoundByTheirIdsAreTheOnesRead) {
  // The writer's block IDs tell each block's kind: planting by them, not by the reader's
  // layout, checks the layout against the writer.
  const std::string path = Make("pal.dv", "-f lavfi -i testsrc=size=720x576:rate=25" +
                                              std::string(kAudio) + " -t 0.2 -pix_fmt yuv420p");
  Frame frame = Frames(path, kFrame625).at(1);
  int video = 0;
  int audio = 0;
  int control_packs = 0;
  // Goes through all 1800 blocks of 80 bytes, 150 in each of the 12 sequences.
  for (size_t block = 0; block < kFrame625 / 80; ++block) {
    uint8_t* b = frame.data() + block * 80;
    switch (SectionType(frame, block)) {
      case 4:
        // Only the upper half of the byte is the status; the lower half is left as ffmpeg wrote
        // it.
        b[3] = static_cast<uint8_t>(0xE0 | (b[3] & 0x0F));
        ++video;
        break;
      case 3:
        if (b[3] == 0x51) {
          // The flag works the other way round: a cleared bit says that a recording starts.
          b[5] &= 0x7F;  // REC ST 0
          ++control_packs;
        }
        // Bytes 0 to 2 are the block ID and 3 to 7 the pack; the samples fill bytes 8 to 79, which
        // is 36 words of 0x8000.
        for (size_t i = 8; i < 80; i += 2) {
          b[i] = 0x80;
          b[i + 1] = 0x00;
        }
        ++audio;
        break;
      default:
        break;
    }
  }
  // Assertions, because the counts checked below mean something only if the IDs led to every video
  // and audio block.
  ASSERT_EQ(video, 1620);
  ASSERT_EQ(audio, 108);
  // One source control pack for each of the twelve sequences.
  EXPECT_EQ(control_packs, 12);
  const DvFrameMarks marks = ReadFrameMarks(frame.data(), frame.size());
  EXPECT_EQ(marks.damage.video_blocks_by_status[0xE], 1620);
  EXPECT_EQ(marks.damage.DamagedVideoBlocks(), 1620);
  EXPECT_EQ(marks.damage.audio_error_blocks, 108);
  EXPECT_EQ(marks.damage.audio_error_samples, 108 * 36);
  // Every copy of the flag now lies in an audio block in error: none is counted.
  EXPECT_EQ(marks.recording_start, RecordingStartMark::kUnknown);
  // The same flag with the samples left alone.
  Frame flagged = Frames(path, kFrame625).at(1);
  for (size_t block = 0; block < kFrame625 / 80; ++block) {
    uint8_t* b = flagged.data() + block * 80;
    if (SectionType(flagged, block) == 3 && b[3] == 0x51) b[5] &= 0x7F;
  }
  // All twelve copies say start and their blocks are good, so the unknown result above comes from
  // the damaged samples and not from the flag.
  EXPECT_EQ(ReadRecordingStart(flagged.data(), flagged.size()), RecordingStartMark::kStarts);
}

TEST_F(FfmpegFrames, AFlagInsideSteadyDatesCutsTheRecordings) {
  // Six seconds of one take; the camcorder stopped and started again within a second, so
  // the dates run on and only the flag, on frames 76 to 78 (list numbers), tells.
  const std::string path =
      Make("tape.dv", "-f lavfi -i testsrc=size=720x576:rate=25" + std::string(kAudio) +
                          " -t 6 -pix_fmt yuv420p -metadata creation_time=2003-12-25T14:30:05Z");
  auto frames = Frames(path, kFrame625);
  ASSERT_EQ(frames.size(), 150u);
  // Indices from 0, so these are the frames with list numbers 76 to 78.
  for (const size_t n : {size_t{75}, size_t{76}, size_t{77}}) {
    for (size_t block = 0; block < kFrame625 / 80; ++block) {
      uint8_t* b = frames[n].data() + block * 80;
      if (SectionType(frames[n], block) == 3 && b[3] == 0x51) b[5] &= 0x7F;
    }
  }
  const TapeMarks tape = SummarizeTapeMarks(Marks(frames));
  // Three flagged frames in a row are one start, placed at the first of them and counted from 0.
  ASSERT_EQ(tape.recording_starts, (std::vector<int64_t>{75}));

  // The list the extraction run writes: a record at each change of the date, then the
  // end frame.
  std::string list;
  // No frame decodes to this value, so the first frame gives a record whatever its date is.
  DvDateTime last{-1, -1, -1, -1, -1, -1};
  for (size_t n = 0; n < frames.size(); ++n) {
    const DvDateTime value = DecodeDvDateTime(frames[n].data(), frames[n].size());
    if (value == last) continue;
    // Room to spare: with two-digit fields a line takes 2 + 8 + 6 * 3 = 28 characters and the
    // terminator.
    char line[40];
    // The break goes before each record but the first, so that the end-frame line can close the
    // list without one after it. List numbers start at 1, hence n + 1.
    std::snprintf(line, sizeof line, "%s%08zu %02d %02d %02d %02d %02d %02d",
                  list.empty() ? "" : "\r\n", n + 1, value.year, value.month, value.day, value.hour,
                  value.minute, value.second);
    list += line;
    last = value;
  }
  list += "\r\n00000150";
  const DateTimeList lines = DateTimeList::FromBytes(list);
  const RecordingOptions options{.rate = kPalFrameRate};
  ASSERT_EQ(FindRecordings(lines, options).size(), 1u);  // the dates alone: one recording

  std::vector<int64_t> flags;
  // Marks count frames from 0 and lists from 1, so start 75 becomes frame 76. Passed on unchanged
  // it would cut one frame too early.
  for (const int64_t start : tape.recording_starts) flags.push_back(start + 1);
  const auto recordings = FindRecordings(lines, options, flags);
  ASSERT_EQ(recordings.size(), 2u);
  // The flagged frame opens the second recording, and the first one ends on the frame before it.
  // With the clip starting at 14:30:05, frame 75 lies 74 / 25 = 2 whole seconds in, at 14:30:07,
  // frame 76 lies 3 in, at 14:30:08, and frame 150 lies 5 in, at 14:30:10.
  EXPECT_EQ(recordings[0].first_frame, 1);
  EXPECT_EQ(recordings[0].last_frame, 75);
  EXPECT_EQ(RecordingDateTimeText(recordings[0].end), "2003-12-25 14:30:07");
  EXPECT_EQ(recordings[1].first_frame, 76);
  EXPECT_EQ(recordings[1].last_frame, 150);
  // The reason for the cut has to be the flag, since the dates run on without a gap across it.
  EXPECT_EQ(recordings[1].cut, RecordingCut::kCameraStart);
  EXPECT_EQ(RecordingDateTimeText(recordings[1].start), "2003-12-25 14:30:08");
  EXPECT_EQ(RecordingDateTimeText(recordings[1].end), "2003-12-25 14:30:10");
}

}  // namespace
}  // namespace tembrix
