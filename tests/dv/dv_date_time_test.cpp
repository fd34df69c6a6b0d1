// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/dv_date_time.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/dv_frame_builder.h"

namespace tembrix {
namespace {

using testing::DvFrameBuilder;
using testing::kFrame525;
using testing::kFrame625;
using testing::PackBytes;

// Builds synthetic DV frames with DvFrameBuilder, puts date and time packs at chosen sequences and
// places, and compares what the decoder returns. The first tests pin the two helpers, number
// conversion and range check, on which the choice of a candidate rests. The later ones pin the
// search order: a main pass over all sequences, then the subcode pairs from sequence 6 on, with
// kNothing when no candidate is plausible. The last group covers the sequence count, short buffers
// and the shortcut that looks at the frame's head alone.
constexpr DvDateTime kNothing{0, 0, 0, 0, 0, 0};
constexpr DvDateTime kChristmas{3, 12, 25, 14, 30, 5};
// Plausible in its own right, so a candidate tried too early shows up as this wrong value and not
// merely as a skipped one.
constexpr DvDateTime kOther{99, 1, 2, 3, 4, 5};

DvDateTime Decode(const std::vector<uint8_t>& frame) {
  return DecodeDvDateTime(frame.data(), frame.size());
}

// The result is high nibble times ten plus low nibble, with no check for digits above 9: 0x1A
// gives 10 + 10 = 20 and 0xFF gives 150 + 15 = 165. Rejecting such values is left to the range
// check.
TEST(BcdToInt, TakesTheNibblesAsTheyAre) {
  const struct {
    uint8_t byte;
    int32_t value;
  } cases[] = {{0x00, 0}, {0x09, 9}, {0x10, 10}, {0x59, 59}, {0x99, 99}, {0x1A, 20}, {0xFF, 165}};
  for (const auto& c : cases) EXPECT_EQ(BcdToInt(c.byte), c.value) << int(c.byte);
}

// The day is only held to 1 to 31, whatever the month. kNothing fails because its month and day
// are 0, which keeps the "nothing found" value distinct from every accepted one.
TEST(IsPlausibleDateTime, TestsRangesButNotTheYearNorTheMonthLength) {
  const struct {
    DvDateTime value;
    bool plausible;
  } cases[] = {
      {{3, 12, 25, 14, 30, 5}, true},    {{-7, 1, 1, 0, 0, 0}, true},  // the year is not tested
      {{165, 12, 31, 23, 59, 59}, true}, {{3, 2, 31, 0, 0, 0}, true},  // 31 February passes
      {{3, 0, 1, 0, 0, 0}, false},       {{3, 13, 1, 0, 0, 0}, false}, {{3, 1, 0, 0, 0, 0}, false},
      {{3, 1, 32, 0, 0, 0}, false},      {{3, 1, 1, 24, 0, 0}, false}, {{3, 1, 1, 0, 60, 0}, false},
      {{3, 1, 1, 0, 0, 60}, false},      {{3, -1, 1, 0, 0, 0}, false},  // negative fields fail
      {{3, 1, 1, -1, 0, 0}, false},      {{3, 1, 1, 0, 0, -1}, false}, {kNothing, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlausibleDateTime(c.value), c.plausible)
        << c.value.year << "-" << c.value.month << "-" << c.value.day << " " << c.value.hour << ":"
        << c.value.minute << ":" << c.value.second;
  }
}

TEST(DecodeDvDateTime, ReadsRecDateAndTimeOfSequenceZeroWhateverTheRestHolds) {
  // The six bytes run day, month, year, second, minute, hour, so 0x25 0x12 0x03 0x05 0x30 0x14
  // reads as 25 December of year 3, 14:30:05.
  const auto frame =
      DvFrameBuilder(kFrame625)
          .Detection(0x20)
          .Packs(0, testing::kVA2Packs11And12, PackBytes{0x25, 0x12, 0x03, 0x05, 0x30, 0x14})
          .Packs(1, testing::kVA0Packs2And3, kOther)
          .Packs(6, testing::kSC0Ssyb1And2, kOther)
          .Build();
  EXPECT_EQ(Decode(frame), kChristmas);
}

// The flag rows need the top three bits of the month, the top two of day and hour, and the top one
// of second and minute dropped: 0xF2 becomes 0x12, 0xE5 becomes 0x25. Year 0xA5 is 105, hence 5.
// Minute 0x1A is 20 and passes, while 0x5A is 60 and fails.
TEST(DecodeDvDateTime, MasksFlagBitsAndAcceptsOddNibbles) {
  const struct {
    const char* what;
    PackBytes bytes;
    DvDateTime expected;
  } cases[] = {
      {"month flag bits", {0x25, 0xF2, 0x03, 0x05, 0x30, 0x14}, {3, 12, 25, 14, 30, 5}},
      {"day flag bits", {0xE5, 0x12, 0x03, 0x05, 0x30, 0x14}, {3, 12, 25, 14, 30, 5}},
      {"time flag bits", {0x25, 0x12, 0x03, 0x85, 0xB0, 0xD4}, {3, 12, 25, 14, 30, 5}},
      {"year is taken mod 100", {0x25, 0x12, 0xA5, 0x05, 0x30, 0x14}, {5, 12, 25, 14, 30, 5}},
      {"year 0xFF", {0x25, 0x12, 0xFF, 0x05, 0x30, 0x14}, {65, 12, 25, 14, 30, 5}},
      {"minute nibble above 9", {0x25, 0x12, 0x03, 0x05, 0x1A, 0x14}, {3, 12, 25, 14, 20, 5}},
      {"31 February", {0x31, 0x02, 0x03, 0x05, 0x30, 0x14}, {3, 2, 31, 14, 30, 5}},
      {"31 April", {0x31, 0x04, 0x03, 0x05, 0x30, 0x14}, {3, 4, 31, 14, 30, 5}},
      {"month 13", {0x25, 0x13, 0x03, 0x05, 0x30, 0x14}, kNothing},
      {"month 0", {0x25, 0x00, 0x03, 0x05, 0x30, 0x14}, kNothing},
      {"day 32", {0x32, 0x12, 0x03, 0x05, 0x30, 0x14}, kNothing},
      {"hour 24", {0x25, 0x12, 0x03, 0x05, 0x30, 0x24}, kNothing},
      {"minute 0x5A is 60", {0x25, 0x12, 0x03, 0x05, 0x5A, 0x14}, kNothing},
      {"second 60", {0x25, 0x12, 0x03, 0x60, 0x30, 0x14}, kNothing},
      {"no pack (0xFF)", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kNothing},
  };
  for (const auto& c : cases) {
    // Only the first candidate is filled, so a rejected one has nothing to fall back to and must
    // end in kNothing.
    const auto frame = DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, c.bytes).Build();
    EXPECT_EQ(Decode(frame), c.expected) << c.what;
  }
}

TEST(DecodeDvDateTime, FallsBackToVA0OfSequenceOne) {
  const auto frame = DvFrameBuilder().Packs(1, testing::kVA0Packs2And3, kChristmas).Build();
  EXPECT_EQ(Decode(frame), kChristmas);
}

TEST(DecodeDvDateTime, MainPassTakesVA2OfEvenAndVA0OfOddSequencesInOrder) {
  // Sequence 2 (VA2) comes before sequence 3 (VA0).
  auto frame = DvFrameBuilder()
                   .Packs(3, testing::kVA0Packs2And3, kOther)
                   .Packs(2, testing::kVA2Packs11And12, kChristmas)
                   .Build();
  // The pairs were placed in the reverse order, so the result depends on the sequence number and
  // not on the order of the Packs calls.
  EXPECT_EQ(Decode(frame), kChristmas);
  // VA0 of an even sequence and VA2 of an odd one are never read.
  frame = DvFrameBuilder()
              .Packs(0, testing::kVA0Packs2And3, kChristmas)
              .Packs(1, testing::kVA2Packs11And12, kChristmas)
              .Build();
  // Both pairs hold a plausible date, so only their places can be the reason for kNothing.
  EXPECT_EQ(Decode(frame), kNothing);
  // The main pass over all sequences comes before any subcode.
  frame = DvFrameBuilder()
              .Packs(6, testing::kSC0Ssyb1And2, kOther)
              .Packs(9, testing::kVA0Packs2And3, kChristmas)
              .Build();
  // Sequence 9 lies behind sequence 6 in the frame, yet its main-pass pair wins over the subcode
  // pair.
  EXPECT_EQ(Decode(frame), kChristmas);
}

// This is the last of the four subcode pairs tried in sequence 6, so the main pass and three other
// pairs must come up empty first.
TEST(DecodeDvDateTime, FallsBackToSubcodeOfSequenceSix) {
  const auto frame = DvFrameBuilder().Packs(6, testing::kSC1Ssyb4And5, kChristmas).Build();
  EXPECT_EQ(Decode(frame), kChristmas);
}

TEST(DecodeDvDateTime, TriesTheFourSubcodePairsOfASequenceBeforeTheNextSequence) {
  const testing::PackPlace places[] = {testing::kSC0Ssyb1And2, testing::kSC0Ssyb4And5,
                                       testing::kSC1Ssyb1And2, testing::kSC1Ssyb4And5};
  // Each round leaves the pairs before `first` empty and fills the later ones with kOther. With
  // first = 1, pair 1 must beat pairs 2 and 3 as well as the filled pair of sequence 7.
  for (size_t first = 0; first < 4; ++first) {
    DvFrameBuilder builder;
    builder.Packs(7, testing::kSC0Ssyb1And2, kOther);  // a later sequence loses
    builder.Packs(6, places[first], kChristmas);
    for (size_t later = first + 1; later < 4; ++later) builder.Packs(6, places[later], kOther);
    EXPECT_EQ(Decode(builder.Build()), kChristmas) << "pair " << first;
  }
}

TEST(DecodeDvDateTime, NeverReadsSubcodeOfSequencesZeroToFive) {
  DvFrameBuilder builder;
  for (int s = 0; s < 6; ++s) {
    builder.Packs(s, testing::kSC0Ssyb1And2, kChristmas)
        .Packs(s, testing::kSC1Ssyb4And5, kChristmas);
  }
  EXPECT_EQ(Decode(builder.Build()), kNothing);
}

// Of the values tried only 0x20 selects twelve sequences; 0x21, one bit away, does not. The frame
// has the 625-line size in every case, so the length alone does not decide.
TEST(DecodeDvDateTime, DetectionByteDecidesTheNumberOfSequences) {
  const struct {
    uint8_t detection;
    bool twelve;
  } cases[] = {{0x20, true}, {0xE0, false}, {0x00, false}, {0x21, false}, {0xFF, false}};
  for (const auto& c : cases) {
    // Pairs only in sequence 11 (main pass) or in sequence 10 (subcode).
    const auto main = DvFrameBuilder(kFrame625)
                          .Detection(c.detection)
                          .Packs(11, testing::kVA0Packs2And3, kChristmas)
                          .Build();
    const auto subcode = DvFrameBuilder(kFrame625)
                             .Detection(c.detection)
                             .Packs(10, testing::kSC1Ssyb1And2, kChristmas)
                             .Build();
    EXPECT_EQ(Is625LineFrame(main.data(), main.size()), c.twelve) << int(c.detection);
    EXPECT_EQ(Decode(main), c.twelve ? kChristmas : kNothing) << int(c.detection);
    EXPECT_EQ(Decode(subcode), c.twelve ? kChristmas : kNothing) << int(c.detection);
  }
}

// A sequence is 12000 bytes, so sequences 0 to 9 fill the 120000 bytes and sequence 10 would begin
// exactly at the end.
TEST(DecodeDvDateTime, Scans12SequencesOnlyAsFarAsTheFrameGoes) {
  // A 120000-byte frame whose detection byte says 12 sequences: the positions of
  // sequences 10 and 11 lie outside and are skipped; those inside are still tried.
  auto frame = DvFrameBuilder(kFrame525).Detection(0x20).Build();
  EXPECT_EQ(Decode(frame), kNothing);
  frame = DvFrameBuilder(kFrame525)
              .Detection(0x20)
              .Packs(9, testing::kSC1Ssyb4And5, kChristmas)
              .Build();
  // Subcode comes after the main pass, so reaching this pair proves that skipping sequences 10 and
  // 11 does not end the search.
  EXPECT_EQ(Decode(frame), kChristmas);
}

TEST(DecodeDvDateTime, ReadsOnlyInsideAShortFrame) {
  // The first candidate's last byte (the hour) is at offset 467.
  const auto whole =
      DvFrameBuilder(kFrame525).Packs(0, testing::kVA2Packs11And12, kChristmas).Build();
  const struct {
    size_t length;
    // At 467 bytes the hour at offset 467 is just outside and the candidate is skipped; at 468 it
    // is just inside.
    DvDateTime expected;
  } cases[] = {{0, kNothing}, {467, kNothing}, {468, kChristmas}, {12246, kChristmas}};
  for (const auto& c : cases) {
    // Copying exactly `length` bytes matters: with a shorter length on the whole frame, a read
    // past the end would still find valid bytes and go unnoticed.
    const std::vector<uint8_t> frame(whole.begin(),
                                     whole.begin() + static_cast<ptrdiff_t>(c.length));
    EXPECT_EQ(Decode(frame), c.expected) << c.length;
    EXPECT_FALSE(Is625LineFrame(frame.data(), frame.size())) << c.length;
  }
  EXPECT_EQ(DecodeDvDateTime(nullptr, 0), kNothing);
}

// The shortcut may answer only if the first candidate is plausible, because then nothing later
// could win. In the last case month 0x13 is 13, so the head must leave the decision to the whole
// frame, where a subcode pair follows.
TEST(DecodeDvDateTimeFromHead, DecidesOnlyWhatTheWholeFrameDecodesTheSame) {
  const struct {
    const char* what;
    std::vector<uint8_t> frame;
    size_t head;
    bool decided;
  } cases[] = {
      {"first candidate plausible",
       DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, kChristmas).Build(), 468, true},
      {"head too short", DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, kChristmas).Build(),
       467, false},
      {"12 sequences",
       DvFrameBuilder(kFrame625)
           .Detection(0x20)
           .Packs(0, testing::kVA2Packs11And12, kChristmas)
           .Build(),
       468, true},
      {"only a later candidate",
       DvFrameBuilder().Packs(1, testing::kVA0Packs2And3, kChristmas).Build(), 468, false},
      {"nothing plausible", DvFrameBuilder().Build(), 468, false},
      {"implausible first",
       DvFrameBuilder()
           .Packs(0, testing::kVA2Packs11And12, PackBytes{0x25, 0x13, 3, 5, 0x30, 0x14})
           .Packs(6, testing::kSC0Ssyb1And2, kOther)
           .Build(),
       468, false},
  };
  for (const auto& c : cases) {
    DvDateTime value;
    EXPECT_EQ(DecodeDvDateTimeFromHead(c.frame.data(), c.head, value), c.decided) << c.what;
    // The output value is compared only after a positive answer; callers should not rely on it
    // otherwise.
    if (c.decided) {
      EXPECT_EQ(value, Decode(c.frame)) << c.what;
    }
  }
  // The hour at offset 467 is the last byte the first candidate needs, so a smaller head could
  // never decide a frame.
  EXPECT_EQ(kDvFrameHeadSize, 468u);
}

TEST(DecodeDvDateTime, GivesZerosWhenNothingIsPlausible) {
  EXPECT_EQ(Decode(DvFrameBuilder(kFrame625).Detection(0x20).Build()), kNothing);
  // With every byte zero, month and day read as 0 and fail the range check.
  EXPECT_EQ(Decode(std::vector<uint8_t>(kFrame525, 0x00)), kNothing);
}

}  // namespace
}  // namespace tembrix
