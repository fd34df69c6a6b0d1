// SPDX-License-Identifier: GPL-3.0-or-later
// The record an archive run keeps beside a file's list, and the up-to-date rule over it.
#include "archive/stamp_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Builds one filled-in record and uses it to test the text form, then tests the two things a later
// run compares: the settings digest and the input's identity. The last test joins them in
// IsUpToDate, which needs the recorded input, the wanted digests and the files on disk to agree.
// Reading and parsing answer with an empty optional instead of throwing, so a caller must check
// the result before using it.
StampRecord Sample() {
  StampRecord record;
  record.input = {21600000, 1072362605123456789};
  record.frames = 150;
  record.recordings = 3;
  record.first = "2003-12-25 14:30:05";
  record.last = "2004-01-01 10:00:01";
  record.seconds = 6.0;
  // A name with spaces and parentheses, and below it warnings with commas, must survive the
  // line-based text form unchanged.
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
  // A default record has no outputs, warnings or dates, yet its text must still parse back to an
  // equal record.
  EXPECT_EQ(ParseStampRecord(StampRecordText(StampRecord{})), StampRecord{});
}

TEST(StampRecord, RefusesWhatIsNoRecord) {
  TempDir dir;
  const std::string good = StampRecordText(Sample());
  // In order: no text, another number in the header, no header, a word where a number belongs, an
  // unknown key, an output line without its size, and a size too large for 64 bits. One bad line
  // is enough to refuse the whole text.
  const char* bad[] = {"",
                       "tembrix stamp record 2\n",
                       "frames 150\n",
                       "tembrix stamp record 1\nframes many\n",
                       "tembrix stamp record 1\ncolour blue\n",
                       "tembrix stamp record 1\noutput 0123 tape.dvdt\n",
                       "tembrix stamp record 1\ninput-size 99999999999999999999999\n"};
  for (const char* text : bad) EXPECT_EQ(ParseStampRecord(text), std::nullopt) << text;
  // Shows that the refusals above are not a parser refusing everything.
  EXPECT_NE(ParseStampRecord(good), std::nullopt);
  EXPECT_EQ(ReadStampRecord(dir.File("missing.tembrix")), std::nullopt);
  fs::create_directory(dir.Path() / "folder.tembrix");
  EXPECT_EQ(ReadStampRecord(dir.File("folder.tembrix")), std::nullopt);
}

TEST(SettingsDigest, IsSixteenHexDigitsThatChangeWithTheSettings) {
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
  // Seconds and nanoseconds are joined into one count. The LL suffix makes the factor at least 64
  // bits wide, since present-day seconds times 1000000000 overflow 32 bits.
  EXPECT_EQ(identity->modified_ns, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec);
  EXPECT_EQ(IdentifyInput(dir.File("missing")), std::nullopt);
  // A folder has a size and a time too, but gives no identity.
  EXPECT_EQ(IdentifyInput(dir.Path().string()), std::nullopt);
}

TEST(IsUpToDate, OnlyWhenTheInputTheSettingsAndEveryOutputAreAsRecorded) {
  TempDir dir;
  const std::string record_file = dir.File("tape.tembrix");
  testing::WriteFileBytes(dir.File("tape.dvdt"), "list");
  testing::WriteFileBytes(dir.File("tape.sub"), "subtitles");
  StampRecord record;
  record.input = {1000, 42};
  // Sizes 4 and 9 are the lengths of "list" and "subtitles" written above. The names are bare
  // while the wanted ones are full paths, so they are matched through the folder of record_file.
  record.outputs = {{"tape.dvdt", "d1", 4}, {"tape.sub", "d2", 9}};
  const std::vector<WantedOutput> wanted = {{dir.File("tape.dvdt"), "d1"},
                                            {dir.File("tape.sub"), "d2"}};
  EXPECT_TRUE(IsUpToDate(record_file, record, {1000, 42}, wanted));
  // Fewer outputs wanted than made (a format left out this time) is still up to date.
  EXPECT_TRUE(IsUpToDate(record_file, record, {1000, 42}, {wanted[0]}));

  // Each case changes one thing against the call that succeeded, so a failure names the check that
  // was lost.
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
  // Three bytes where the record says 9. The digests still match, so only the size on disk can
  // tell.
  testing::WriteFileBytes(dir.File("tape.sub"), "cut");
  EXPECT_FALSE(IsUpToDate(record_file, record, {1000, 42}, wanted)) << "an output of another size";
  fs::remove(dir.File("tape.sub"));
  EXPECT_FALSE(IsUpToDate(record_file, record, {1000, 42}, wanted)) << "an output gone";
}

}  // namespace
}  // namespace tembrix::archive
