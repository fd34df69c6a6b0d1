// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/date_time_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/base/errors.h"
#include "core/dv/dv_date_time.h"
#include "core/list/list_check.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using ::testing::ElementsAre;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;

// Checks both ends of the date-time list: DateTimeListWriter, which builds it in a scratch file
// and puts it under its real name on Finish, and DateTimeList, which splits such bytes into lines,
// words and numbers. A record line is a frame word and six date-time words, and a finished list
// ends with a line holding just the end frame. FromBytes takes the bytes as they are and leaves
// the verdict to Shape(), while Load reads a file and throws if it is missing or no list. Lines
// are indexed from 0, but words and line_number count from 1.
constexpr DvDateTime kChristmas{3, 12, 25, 14, 30, 5};

// The separator goes before a line and not after it, so the first record passes an empty one and
// the text never ends in a break. Eight digits is the least width of a frame: 26 is padded to
// 00000026, while 100000000 keeps its nine.
TEST(DateTimeListWriter, RecordLinesAreFixedWidthWithTheBreakInFront) {
  const struct {
    const char* separator;
    // Needs 64 bits: 4294967296 + 7 must come out as 4294967303, where a 32-bit frame would wrap
    // round to 7.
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

TEST(DateTimeListWriter, WritesEveryPieceThroughUnderItsScratchNameAndReplacesTheOlderList) {
  TempDir dir;
  const std::string name = dir.File("tape.dvdt");
  testing::WriteFileBytes(name, "an older list");
  DateTimeListWriter list(name);
  EXPECT_THAT(list.WriteName(), ::testing::StartsWith(name + ".part-"));
  // The constructor has already created the scratch file, still empty.
  EXPECT_EQ(ReadFileBytes(list.WriteName()), "");
  list.WriteRecord("", 1, kChristmas);
  // Readable while open; the older list stays until the new one is finished.
  EXPECT_EQ(ReadFileBytes(list.WriteName()), "00000001 03 12 25 14 30 05");
  EXPECT_EQ(ReadFileBytes(name), "an older list");
  list.WriteRecord("\r\n", 26, {3, 12, 25, 14, 30, 6});
  list.WriteEndFrame(250);
  // Noted before Finish, to look for the file under that name afterwards.
  const std::string scratch = list.WriteName();
  list.Finish();
  list.Finish();  // harmless
  EXPECT_FALSE(list.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_EQ(ReadFileBytes(name),
            "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000250");

  // A second writer on a finished list: Abandon throws its record away and leaves the finished
  // bytes alone.
  DateTimeListWriter dropped(name);
  dropped.WriteRecord("", 1, kChristmas);
  dropped.Abandon();
  EXPECT_EQ(ReadFileBytes(name),
            "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000250");
  // One entry means that tape.dvdt is alone in the folder: neither Finish nor Abandon left a
  // scratch file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The end line brings its own break even when no record came before it. The file then starts with
// an empty line, and readers must take that as a run without frames.
TEST(DateTimeListWriter, ARunWithoutFramesWritesOnlyTheEndLine) {
  TempDir dir;
  const std::string name = dir.File("empty.dvdt");
  DateTimeListWriter list(name);
  list.WriteEndFrame(0);
  list.Finish();
  EXPECT_EQ(ReadFileBytes(name), "\r\n00000000");
  EXPECT_THAT(DateTimeList::Load(name).Lines(), ElementsAre("", "00000000"));
}

TEST(DateTimeListWriter, FailuresNameTheFile) {
  TempDir dir;
  const std::string name = dir.File("no/such/folder/tape.dvdt");
  // The file is created in the constructor, so a bad folder shows up before a record is written.
  EXPECT_THAT([&] { DateTimeListWriter list(name); },
              ThrowsMessage<FileError>(
                  StrEq("Cannot create file " + name + " (No such file or directory)")));
  // On Linux this device takes an open but fails writes with "no space left". Where it is missing
  // the rest of the test is skipped, though the check above has already run.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  DateTimeListWriter full("/dev/full");
  // The error comes from WriteRecord itself, which shows that a record is passed on to the system
  // at once and does not wait in a buffer for Finish.
  EXPECT_THAT(
      [&] { full.WriteRecord("", 1, kChristmas); },
      ThrowsMessage<FileError>(StrEq("Unable to write to /dev/full (No space left on device)")));
}

// Word `n` of a one-line list.
std::string_view WordOf(const DateTimeList& list, int n) { return list.Word(0, n); }

// Leading, trailing and repeated spaces make no empty words, and asking for a word past the last
// gives an empty one instead of failing.
TEST(DateTimeListWord, SplitsOnRunsOfSpacesOnly) {
  const DateTimeList line = DateTimeList::FromBytes("  00000026   03 12\t25  ");
  EXPECT_EQ(WordOf(line, 1), "00000026");
  EXPECT_EQ(WordOf(line, 2), "03");
  EXPECT_EQ(WordOf(line, 3), "12\t25");  // a tab is part of a word
  EXPECT_EQ(WordOf(line, 4), "");
  EXPECT_EQ(WordOf(DateTimeList::FromBytes("\r\n1"), 1), "");
  // Words are found by the spaces and not by fixed columns, so a nine-digit frame doesn't shift
  // the date.
  EXPECT_EQ(WordOf(DateTimeList::FromBytes("100000000 03 12 25 14 30 05"), 1), "100000000");
}

// The words stay text, so "03" keeps its zero. A line that is too short fills the remaining places
// with empty strings.
TEST(DateTimeListTexts, TakesWordsTwoToSevenAsTheyStand) {
  EXPECT_EQ(DateTimeList::FromBytes("00000001 03 12 25 14 30 05").Texts(0),
            (RecordTexts{"03", "12", "25", "14", "30", "05"}));
  EXPECT_EQ(DateTimeList::FromBytes("  00000001  03 12   25 14 30 05").Texts(0),
            (RecordTexts{"03", "12", "25", "14", "30", "05"}));
  EXPECT_EQ(DateTimeList::FromBytes("00000001 03 12").Texts(0),
            (RecordTexts{"03", "12", "", "", "", ""}));
}

// A list cut off before its end-frame line still loads, and its last record is kept as a line like
// the others.
TEST(DateTimeListLoad, ReadsAListWithoutEndLineAndNamesAMissingFile) {
  TempDir dir;
  const std::string name = dir.File("cut.dvdt");
  testing::WriteFileBytes(name, "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06");
  EXPECT_THAT(DateTimeList::Load(name).Lines(),
              ElementsAre("00000001 03 12 25 14 30 05", "00000026 03 12 25 14 30 06"));
  const std::string missing = dir.File("missing.dvdt");
  EXPECT_THAT([&] { DateTimeList::Load(missing); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + missing)));
}

// The first line mostly decides. Seven words make a list even if one is bad, a number alone passes
// if it is the whole file, and an empty first line is a run without frames. A last line that is a
// full record means unfinished. A NUL makes the file binary even when it stands in a later line.
TEST(DateTimeListShape, TellsAListFromOtherFiles) {
  const struct {
    const char* name;
    // A std::string and not a char pointer, because some rows hold NUL bytes and are built with an
    // explicit length; a pointer would end at the first NUL.
    std::string bytes;
    ListShape shape;
  } rows[] = {
      {"a list", "00000001 03 12 25 14 30 05\r\n00000002", ListShape::kList},
      {"nothing at all", "", ListShape::kList},
      {"a run that read no frame", "\r\n00000000", ListShape::kList},
      {"leading spaces", "   00000001 03 12 25 14 30 05\r\n00000002", ListShape::kList},
      {"no end-frame line", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06",
       ListShape::kUnfinished},
      {"one record alone", "00000001 03 12 25 14 30 05", ListShape::kUnfinished},
      {"a bad word further on stays the run's business", "00000001 03 1x 25 14 30 05\r\nend",
       ListShape::kList},
      {"a text", "Dear diary\r\n00000002", ListShape::kNotAList},
      {"an AVI", std::string("RIFF\x10\0\0\0AVI LIST", 16), ListShape::kNotAList},
      {"a NUL in a later line", std::string("00000001 03 12 25 14 30 05\r\n0000\0002", 33),
       ListShape::kNotAList},
      // A control byte in a word of a text list makes a bad word, not binary data.
      {"an escape in a word", "00000001 03 12 25 14 30 05\x1B[2J\r\n00000002", ListShape::kList},
      {"a form feed in line 2", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\f\r\n90",
       ListShape::kList},
      {"a bad frame word in a line of seven", "$0000001 03 12 25 14 30 05\r\n00000002",
       ListShape::kList},
      {"the end-frame line alone", "00000100", ListShape::kList},
      {"a word alone that is no number", "x0000100", ListShape::kNotAList},
      {"a number then more lines", "00000001\r\n00000026 03 12 25 14 30 06\r\n90",
       ListShape::kNotAList},
      {"six words", "00000001 03 12 25 14 30\r\n00000002", ListShape::kNotAList},
      {"eight words", "00000001 03 12 25 14 30 05 06\r\n00000002", ListShape::kNotAList},
      {"a Matroska header without NUL", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01",
       ListShape::kNotAList},
      {"an MP4 box", "\x01\x02\x03\x04ftypisom", ListShape::kNotAList},
      {"seven words of control bytes", "\x01 \x02 \x03 \x04 \x05 \x06 \x07", ListShape::kNotAList},
  };
  for (const auto& row : rows) {
    // FromBytes doesn't throw for bytes that are no list, so the refused shapes can be looked at
    // here too.
    EXPECT_EQ(DateTimeList::FromBytes(row.bytes).Shape(), row.shape) << row.name;
  }
}

TEST(DateTimeListLoad, RefusesAFileThatIsNoList) {
  TempDir dir;
  const std::string name = dir.File("tape.avi");
  // The NUL bytes choose the "binary data" wording, which keeps raw bytes out of the message.
  testing::WriteFileBytes(name, std::string("RIFF\x10\0\0\0AVI LIST", 16));
  EXPECT_THAT([&] { DateTimeList::Load(name); },
              ThrowsMessage<NotADateTimeList>(
                  StrEq(name + " is not a date-time list (line 1: binary data, not text); "
                               "tembrix-cli extract makes one from a DV video")));
  // A text shows its first line, cut and escaped as any word of a file.
  testing::WriteFileBytes(name, std::string(100, 'x') + "\r\n");
  EXPECT_THAT([&] { DateTimeList::Load(name); },
              ThrowsMessage<NotADateTimeList>(
                  StrEq(name + " is not a date-time list (line 1: '" + std::string(64, 'x') +
                        "...'); tembrix-cli extract makes one from a DV video")));
  testing::WriteFileBytes(name, "00000001 03 12 25 14 30 05");
  // Load refuses kNotAList but not kUnfinished; a caller that needs the end-frame line has to ask
  // Shape().
  const DateTimeList unfinished = DateTimeList::Load(name);
  EXPECT_EQ(unfinished.LineCount(), 1u);
  EXPECT_EQ(unfinished.Shape(), ListShape::kUnfinished);
}

TEST(DateTimeList, GivesEachLineItsFrameDateAndWordsAsTheyStand) {
  // The lines end in CR LF, LF and a lone CR by turns, and each of these counts as one break: five
  // lines, of which the last is the end line and the other four are records.
  const DateTimeList list = DateTimeList::FromBytes(
      "00000001 03 12 25 14 30 05\r\n"
      "\r\n"                            // an empty line is a record of empty words
      "+0026 3 1x 25 14 30 05 extra\n"  // words are kept as written; past the 7th ignored
      "00000040 00 00 00 00 00 00\r"
      "00000099");
  ASSERT_EQ(list.LineCount(), 5u);
  EXPECT_EQ(list.RecordCount(), 4u);
  const ListRecord& first = list.Line(0);
  EXPECT_EQ(first.line_number, 1u);
  EXPECT_EQ(first.frame, 1);
  EXPECT_EQ(list.Value(0), kChristmas);
  // One bit for each of the seven words, set if the word is a number: 0x7F is all seven. The empty
  // line below has none set.
  EXPECT_EQ(first.numbers, 0x7F);
  EXPECT_FALSE(first.IsUndated());
  EXPECT_EQ(list.Line(1).numbers, 0);
  EXPECT_EQ(list.Word(1, 1), "");
  const ListRecord& odd = list.Line(2);
  EXPECT_EQ(odd.line_number, 3u);
  // The sign and the zeros don't matter to the number, yet Word() below still returns "+0026" as
  // written.
  EXPECT_EQ(odd.frame, 26);
  EXPECT_TRUE(odd.IsNumber(2));
  EXPECT_FALSE(odd.IsNumber(3));
  EXPECT_EQ(list.Word(2, 1), "+0026");
  EXPECT_EQ(list.Texts(2), (RecordTexts{"3", "1x", "25", "14", "30", "05"}));
  EXPECT_EQ(list.Number(2, 2), 3);
  // Number() throws on a bad word and quotes it, so check IsNumber() first where a bad word is to
  // be tolerated.
  EXPECT_THAT([&] { list.Number(2, 3); },
              ThrowsMessage<ConversionError>(StrEq("'1x' is not a valid integer value")));
  // Six zero words stand for a record without a date; the line still counts as a record with a
  // valid frame.
  EXPECT_TRUE(list.Line(3).IsUndated());
  EXPECT_EQ(list.EndLine().frame, 99);
  EXPECT_EQ(list.EndLine().line_number, 5u);
  EXPECT_EQ(list.Shape(), ListShape::kList);
}

TEST(DateTimeList, TellsWhatItNoticed) {
  const struct {
    const char* name;
    const char* bytes;
    ListShape shape;
    // The index of the first line out of order, or -1 if there is none. Frames 1 and 26 with end
    // frame 10 give 2, the end line itself, and a frame word that is no number counts as a fault
    // at its own line.
    int64_t fault;  // FrameOrderFault
    // Set if the end frame lies below a record's frame, as 10 does below 26. Records that merely
    // go back, 26 then 1 with the end at 50, leave it unset.
    bool past_end;
  } rows[] = {
      {"in order", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000050",
       ListShape::kList, -1, false},
      {"no end-frame line", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06",
       ListShape::kUnfinished, -1, false},
      {"frames going back", "00000026 03 12 25 14 30 05\r\n00000001 03 12 25 14 30 06\r\n00000050",
       ListShape::kList, 1, false},
      {"a frame word that is no number", "00000001 03 12 25 14 30 05\r\nx 03\r\n00000050",
       ListShape::kList, 1, false},
      {"a record past the end", "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n10",
       ListShape::kList, 2, true},
  };
  for (const auto& row : rows) {
    const DateTimeList list = DateTimeList::FromBytes(row.bytes);
    EXPECT_EQ(list.Shape(), row.shape) << row.name;
    EXPECT_EQ(list.FrameOrderFault(), row.fault) << row.name;
    EXPECT_EQ(list.RecordPastEnd(), row.past_end) << row.name;
  }
}

TEST(DateTimeList, KeepsNumbersTooLargeForARecordExactly) {
  // A record keeps small numbers; a hand-edited line's larger ones are kept by the list.
  const DateTimeList list = DateTimeList::FromBytes(
      "00000001 127 -128 0 23 59 59\r\n"
      "00000026 2003 -129 128 -2147483648 2147483647 +05\r\n"
      "00000051 03 x 25 14 300 05\r\n"
      "00000099");
  // 127 and -128 are the limits of a signed byte. The next line steps just over both with 128 and
  // -129, then goes to the limits of 32 bits.
  EXPECT_EQ(list.Value(0), (DvDateTime{127, -128, 0, 23, 59, 59}));
  EXPECT_EQ(list.Value(1), (DvDateTime{2003, -129, 128, INT32_MIN, INT32_MAX, 5}));
  // Value() gives 0 for the word "x" without an error, so it can't be told from a real 0;
  // IsNumber() makes the difference. The 300 on the same line must survive next to it.
  EXPECT_EQ(list.Value(2), (DvDateTime{3, 0, 25, 14, 300, 5}));
  const int32_t second_line[] = {26, 2003, -129, 128, INT32_MIN, INT32_MAX, 5};
  // Word 1 is the frame, so the loop covers it and the six date-time words.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(list.Number(1, n), second_line[n - 1]) << n;
  EXPECT_EQ(list.Number(2, 6), 300);
  EXPECT_EQ(list.Word(1, 6), "2147483647");
  EXPECT_FALSE(list.Line(2).IsNumber(3));
  // A copy with records dropped keeps each line's numbers.
  DateTimeList dropped = list;
  // Dropping frame 1 moves the later lines up by one index. Their large numbers have to move
  // along, or Value(0) would show those of another line.
  dropped.DropRecords([](const ListRecord& record) { return record.frame == 1; });
  EXPECT_EQ(dropped.Value(0), list.Value(1));
  EXPECT_EQ(dropped.Value(1), list.Value(2));
  // The number of the line in the file is kept after a drop, so line_number is no longer always
  // the index plus 1.
  EXPECT_EQ(dropped.Line(0).line_number, 2u);
}

TEST(DateTimeList, FindsTheWordsOfALongLine) {
  // Words far into a line are found as near its start.
  const std::string padding(300, ' ');
  // Together with the padding this goes past what one byte can count: word 2 starts at offset 308,
  // and the last word alone is 400 long.
  const std::string word(400, '7');
  const DateTimeList list =
      DateTimeList::FromBytes("00000001" + padding + "03 12 25 14 30 " + word + "\r\n9");
  EXPECT_EQ(list.Word(0, 1), "00000001");
  EXPECT_EQ(list.Word(0, 2), "03");
  EXPECT_EQ(list.Word(0, 7), word);
  // Four hundred digits overflow an integer, so the word isn't a number, but its text is still
  // returned whole.
  EXPECT_FALSE(list.Line(0).IsNumber(7));
  EXPECT_EQ(list.Texts(0), (RecordTexts{"03", "12", "25", "14", "30", word}));
}

TEST(DateTimeList, ANewDateTimeIsWrittenAsTwoDigitWordsAfterTheFrameWord) {
  // The frame word has an odd form, some words have one digit and there is an eighth word, to show
  // which of these survive the change.
  DateTimeList list = DateTimeList::FromBytes("+0001 3 12 25 14 30 5 extra\r\n00000026");
  list.SetDateTime(0, DvDateTime{4, 1, 2, 3, 4, 5});
  // The frame word stays as typed. What follows is written anew, padded to two digits, and the
  // extra word is gone.
  EXPECT_EQ(list.LineText(0), "+0001 04 01 02 03 04 05");
  EXPECT_EQ(list.Line(0).frame, 1);
  EXPECT_EQ(list.Line(0).line_number, 1u);
  EXPECT_EQ(list.Value(0), (DvDateTime{4, 1, 2, 3, 4, 5}));
  // The new line is four characters shorter than the old one, 23 against 27, and the line after it
  // must still be found.
  EXPECT_EQ(list.LineText(1), "00000026");
}

}  // namespace
}  // namespace tembrix
