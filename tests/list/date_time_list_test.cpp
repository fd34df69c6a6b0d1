// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/date_time_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/base/errors.h"
#include "core/dv/dv_date_time.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using ::testing::ElementsAre;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;

constexpr DvDateTime kChristmas{3, 12, 25, 14, 30, 5};

TEST(DateTimeListWriter, RecordLinesAreFixedWidthWithTheBreakInFront) {
  const struct {
    const char* separator;
    int64_t frame;
    DvDateTime value;
    const char* bytes;
  } cases[] = {
      {"", 1, kChristmas, "00000001 03 12 25 14 30 05"},
      {"\r\n", 26, {3, 12, 25, 14, 30, 6}, "\r\n00000026 03 12 25 14 30 06"},
      {"\r\n", 12345678, {0, 0, 0, 0, 0, 0}, "\r\n12345678 00 00 00 00 00 00"},
      {"\r\n", 100000000, {99, 1, 2, 3, 4, 5}, "\r\n100000000 99 01 02 03 04 05"},
      {"", 4294967296 + 7, kChristmas, "4294967303 03 12 25 14 30 05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeListWriter::RecordLine(c.separator, c.frame, c.value), c.bytes);
  }
  EXPECT_EQ(DateTimeListWriter::EndFrameLine(250), "\r\n00000250");
  EXPECT_EQ(DateTimeListWriter::EndFrameLine(0), "\r\n00000000");
  EXPECT_EQ(DateTimeListWriter::EndFrameLine(123456789), "\r\n123456789");
}

TEST(DateTimeListWriter, EmptiesTheFileAndWritesEveryPieceThrough) {
  TempDir dir;
  const std::string name = dir.File("tape.dvdt");
  testing::WriteFileBytes(name, "an older list");
  DateTimeListWriter list(name);
  EXPECT_EQ(ReadFileBytes(name), "");
  list.WriteRecord("", 1, kChristmas);
  EXPECT_EQ(ReadFileBytes(name), "00000001 03 12 25 14 30 05");  // visible while open
  list.WriteRecord("\r\n", 26, {3, 12, 25, 14, 30, 6});
  list.WriteEndFrame(250);
  list.Close();
  list.Close();  // harmless
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(ReadFileBytes(name),
            "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000250");
}

TEST(DateTimeListWriter, ARunWithoutFramesWritesOnlyTheEndLine) {
  TempDir dir;
  const std::string name = dir.File("empty.dvdt");
  DateTimeListWriter list(name);
  list.WriteEndFrame(0);
  list.Close();
  EXPECT_EQ(ReadFileBytes(name), "\r\n00000000");
  EXPECT_THAT(LoadDateTimeList(name), ElementsAre("", "00000000"));
}

TEST(DateTimeListWriter, FailuresNameTheFile) {
  TempDir dir;
  const std::string name = dir.File("no/such/folder/tape.dvdt");
  EXPECT_THAT([&] { DateTimeListWriter list(name); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + name)));
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  DateTimeListWriter full("/dev/full");
  EXPECT_THAT([&] { full.WriteRecord("", 1, kChristmas); },
              ThrowsMessage<FileError>(StrEq("Unable to write to /dev/full")));
}

TEST(ListWord, SplitsOnRunsOfSpacesOnly) {
  const std::string_view line = "  00000026   03 12\t25  ";
  EXPECT_EQ(ListWord(line, 1), "00000026");
  EXPECT_EQ(ListWord(line, 2), "03");
  EXPECT_EQ(ListWord(line, 3), "12\t25");  // a tab is part of a word
  EXPECT_EQ(ListWord(line, 4), "");
  EXPECT_EQ(ListWord("", 1), "");
  EXPECT_EQ(ListWord("100000000 03 12 25 14 30 05", 1), "100000000");
}

TEST(RecordStamp, TakesWordsTwoToSevenAsTheyStand) {
  EXPECT_EQ(RecordStamp("00000001 03 12 25 14 30 05"),
            (RecordTexts{"03", "12", "25", "14", "30", "05"}));
  EXPECT_EQ(RecordStamp("  00000001  03 12   25 14 30 05"),
            (RecordTexts{"03", "12", "25", "14", "30", "05"}));
  EXPECT_EQ(RecordStamp("00000001 03 12"), (RecordTexts{"03", "12", "", "", "", ""}));
}

TEST(LoadDateTimeList, ReadsAListWithoutEndLineAndNamesAMissingFile) {
  TempDir dir;
  const std::string name = dir.File("cut.dvdt");
  testing::WriteFileBytes(name, "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06");
  EXPECT_THAT(LoadDateTimeList(name),
              ElementsAre("00000001 03 12 25 14 30 05", "00000026 03 12 25 14 30 06"));
  const std::string missing = dir.File("missing.dvdt");
  EXPECT_THAT([&] { LoadDateTimeList(missing); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + missing)));
}

}  // namespace
}  // namespace tembrix
