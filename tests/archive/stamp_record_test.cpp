// SPDX-License-Identifier: GPL-3.0-or-later
// The record an archive run keeps beside a file's list, and the up-to-date rule over it.
#include "archive/stamp_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/test_support.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The older-version test parses its literal text into this record plus one output, so a value
// changed here has to change there too. The second output's name holds spaces and parentheses and
// the second warning a comma, so a reader that split either one at spaces would not give the
// record back.
StampRecord Sample() {
  StampRecord record;
  record.input = {21600000, 1072362605123456789};
  record.frames = 150;
  record.recordings = 3;
  record.first = "2003-12-25 14:30:05";
  record.last = "2004-01-01 10:00:01";
  record.seconds = 6.0;
  record.outputs = {{"tape.dvdt", "0123456789abcdef", 190},
                    {"tape 2 (copy).mkv", "fedcba9876543210", 21601234}};
  record.warnings = {"1 frame could not be read", "stream 2 (data, tmcd) is left out"};
  return record;
}

TEST(StampRecord, ReadsBackWhatItWrites) {
  TempDir dir;
  const StampRecord record = Sample();
  WriteStampRecord(dir.File("tape.tembrix"), record);
  EXPECT_EQ(ReadStampRecord(dir.File("tape.tembrix")), record);
  // A default record goes through text as well: empty first and last, and no output or warning
  // lines at all.
  EXPECT_EQ(ParseStampRecord(StampRecordText(StampRecord{})), StampRecord{});
}

// Anything malformed gives nullopt for the whole record, never a partly filled one and never an
// exception.
TEST(StampRecord, RefusesWhatIsNoRecord) {
  TempDir dir;
  const std::string good = StampRecordText(Sample());
  // Refused in turn: empty text, an unknown version, a missing header, a word for a number, an
  // unknown key, an output without its size, and a number of 23 digits, more than 64 bits hold.
  // The version 2 cases are escapes: an unknown letter, one hex digit where two are needed, a
  // digit that is not hex, and a backslash with nothing after it. Then come an output without a
  // name and a space before the key.
  const char* bad[] = {"",
                       "tembrix stamp record 3\n",
                       "frames 150\n",
                       "tembrix stamp record 1\nframes many\n",
                       "tembrix stamp record 1\ncolour blue\n",
                       "tembrix stamp record 1\noutput 0123 tape.dvdt\n",
                       "tembrix stamp record 1\ninput-size 99999999999999999999999\n",
                       "tembrix stamp record 2\nfirst a\\q\n",
                       "tembrix stamp record 2\nlast a\\x4\n",
                       "tembrix stamp record 2\nwarning \\xg0\n",
                       "tembrix stamp record 2\noutput d 5 tape\\\n",
                       "tembrix stamp record 2\noutput d 5\n",
                       "tembrix stamp record 2\n first x\n"};
  for (const char* text : bad) EXPECT_EQ(ParseStampRecord(text), std::nullopt) << text;
  // A NUL ends no number.
  for (const std::string key : {"frames", "input-size", "seconds"}) {
    // The NUL is added as a std::string of length one, since inside a literal it would end the
    // text there. A parser that stopped at the NUL would read 15 and miss the bytes after it.
    const std::string text =
        "tembrix stamp record 2\n" + key + " 15" + std::string(1, '\0') + "0\n";
    EXPECT_EQ(ParseStampRecord(text), std::nullopt) << key;
  }
  // The sample itself parses, so the refusals above do not come from a parser that refuses
  // everything.
  EXPECT_NE(ParseStampRecord(good), std::nullopt);
  EXPECT_EQ(ReadStampRecord(dir.File("missing.tembrix")), std::nullopt);
  // A folder can bear a record's name; reading it gives nullopt, the same answer as for a missing
  // file.
  fs::create_directory(dir.Path() / "folder.tembrix");
  EXPECT_EQ(ReadStampRecord(dir.File("folder.tembrix")), std::nullopt);
}

// Every text of a record reads back as it was, whatever bytes it holds: a NUL, a line
// break, a backslash or what looks like an escape, spaces where the line has its fields,
// nothing at all, or more than a line buffer takes.
TEST(StampRecord, EveryTextReadsBackAsItWas) {
  // The explicit length of the first text keeps its NULs: 15 characters are written out and the
  // 16th is the literal's own terminator, so one NUL stands inside and one at the end. In the last
  // text three bytes form a whole UTF-8 character, while \xc3 begins one that the space after it
  // breaks off.
  const std::string texts[] = {
      std::string("01234567\0abcdef", 16),
      "two\nlines",
      "cr\r lf\n crlf\r\n",
      "back\\slash\\",
      "\\x41 is no A, \\\\ no backslash",
      " spaces  between ",
      "",
      std::string(300, 'd'),
      "\x7f\x01\x1f\t",
      "\xe5\xbd\xb1\xc3 (UTF-8 and not)",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    StampRecord record = Sample();
    record.first = text;
    // Doubling puts the end of the text against its own start, and takes the longest one to 600
    // bytes.
    record.last = text + text;
    // The text stands as name and digest together, then as each alone. The digest comes first on
    // its line, so a raw space or an empty digest there would shift the size and the name after
    // it.
    record.outputs.push_back({text, text, 7});
    record.outputs.push_back({"tape.srt", text, 8});
    record.outputs.push_back({text, "0123456789abcdef", 9});
    record.warnings.push_back(text);
    // Eight lines are fixed: the header, input-size, input-modified, frames, recordings, seconds,
    // first and last. With five outputs and three warnings the count below is 16, whatever line
    // breaks the text holds.
    const std::string written = StampRecordText(record);
    EXPECT_EQ(ParseStampRecord(written), record);
    // One line a key: no text breaks its line.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'),
              8 + static_cast<std::ptrdiff_t>(record.outputs.size() + record.warnings.size()));
  }
}

// Records written by older versions hold their texts raw, without escapes.
TEST(StampRecord, ReadsTheRecordsOfOlderVersions) {
  // In the third output line extra spaces before the digest and the size are skipped, but just one
  // space parts the size from the name. The second one therefore belongs to the name, and the
  // backslashes stay as they are, since version 1 has no escapes.
  const std::string older =
      "tembrix stamp record 1\ninput-size 21600000\ninput-modified 1072362605123456789\n"
      "frames 150\nrecordings 3\nseconds 6.000000\nfirst 2003-12-25 14:30:05\n"
      "last 2004-01-01 10:00:01\noutput 0123456789abcdef 190 tape.dvdt\n"
      "output fedcba9876543210 21601234 tape 2 (copy).mkv\n"
      "output  00ff  12  back\\x41slash\\.srt\n"
      "warning 1 frame could not be read\nwarning stream 2 (data, tmcd) is left out\n";
  StampRecord expected = Sample();
  expected.outputs.push_back({" back\\x41slash\\.srt", "00ff", 12});
  const auto record = ParseStampRecord(older);
  // Stops the test here on a failed parse, as the next line dereferences the optional.
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, expected);
  // Written again, it is a record of this version that says the same.
  const std::string written = StampRecordText(*record);
  EXPECT_THAT(written, ::testing::StartsWith("tembrix stamp record 2\n"));
  // Digest and size now have single spaces before them, the name keeps its leading space, and each
  // of its backslashes is doubled so that version 2 does not read \x41 as an escape.
  EXPECT_THAT(written, ::testing::HasSubstr("output 00ff 12  back\\\\x41slash\\\\.srt\n"));
  EXPECT_EQ(ParseStampRecord(written), expected);
}

TEST(SettingsDigest, IsSixteenHexDigitsThatChangeWithTheSettings) {
  // Known values pin the algorithm itself: a different hash would no longer match digests already
  // written into records. Empty input mixes in no byte, so the starting value comes out unchanged.
  EXPECT_EQ(SettingsDigest(""), "cbf29ce484222325");  // FNV-1a's offset basis
  EXPECT_EQ(SettingsDigest("a"), "af63dc4c8601ec8c");
  EXPECT_NE(SettingsDigest("template={HH}:{MM}"), SettingsDigest("template={HH}:{MM}:{SS}"));
}

TEST(IdentifyInput, IsTheSizeAndModificationTimeOfARegularFile) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("a"), "12345");
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("a").c_str(), &info), 0);
  const auto identity = IdentifyInput(dir.File("a"));
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->size, 5);
  // Whole seconds and nanoseconds make one count; the LL factor keeps the product in 64 bits. The
  // sample's 1072362605123456789 is 1072362605 s and 123456789 ns.
  EXPECT_EQ(identity->modified_ns, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec);
  EXPECT_EQ(IdentifyInput(dir.File("missing")), std::nullopt);
  // A folder has a size and a time too, but it is no input.
  EXPECT_EQ(IdentifyInput(dir.Path().string()), std::nullopt);
}

TEST(IsUpToDate, OnlyWhenTheInputTheSettingsAndEveryOutputAreAsRecorded) {
  TempDir dir;
  const std::string record_file = dir.File("tape.tembrix");
  testing::WriteFileBytes(dir.File("tape.dvdt"), "list");
  testing::WriteFileBytes(dir.File("tape.sub"), "subtitles");
  StampRecord record;
  // The input's identity is passed in by the caller, so no input file has to exist here. The sizes
  // of the outputs are checked on disk: "list" is 4 bytes and "subtitles" 9.
  record.input = {1000, 42};
  // The record holds bare names, the wanted outputs full paths; a name counts as lying in the
  // record file's own folder.
  record.outputs = {{"tape.dvdt", "d1", 4}, {"tape.sub", "d2", 9}};
  const std::vector<WantedOutput> wanted = {{dir.File("tape.dvdt"), "d1"},
                                            {dir.File("tape.sub"), "d2"}};
  EXPECT_TRUE(IsUpToDate(record_file, record, {1000, 42}, wanted));
  // Fewer outputs wanted than made (a format left out this time) is still up to date.
  EXPECT_TRUE(IsUpToDate(record_file, record, {1000, 42}, {wanted[0]}));

  // Each row differs from the accepted call in one respect, so a failure names the check that was
  // lost. The last row keeps name and digest and changes only the folder.
  const struct {
    const char* name;
    InputIdentity input;
    std::vector<WantedOutput> wanted;
  } changed[] = {
      {"the input grew", {1001, 42}, wanted},
      {"the input was modified, same size", {1000, 43}, wanted},
      {"another template", {1000, 42}, {wanted[0], {dir.File("tape.sub"), "d3"}}},
      {"an output never made", {1000, 42}, {wanted[0], {dir.File("tape.srt"), "d4"}}},
      {"an output in another folder", {1000, 42}, {{dir.File("out/tape.dvdt"), "d1"}}},
  };
  for (const auto& c : changed) {
    EXPECT_FALSE(IsUpToDate(record_file, record, c.input, c.wanted)) << c.name;
  }
  // The files are altered only after the table has run, since its rows must fail for their own
  // reason and not for a damaged output. "cut" is 3 bytes where the record says 9.
  testing::WriteFileBytes(dir.File("tape.sub"), "cut");
  EXPECT_FALSE(IsUpToDate(record_file, record, {1000, 42}, wanted)) << "an output of another size";
  fs::remove(dir.File("tape.sub"));
  EXPECT_FALSE(IsUpToDate(record_file, record, {1000, 42}, wanted)) << "an output gone";
}

}  // namespace
}  // namespace tembrix::archive
