// SPDX-License-Identifier: GPL-3.0-or-later
// Time zones, clip names, clip lists and the claiming of clip names, without a
// subprocess.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <thread>

#include "archive/clip_split.h"
#include "archive/shards.h"
#include "archive/time_zone.h"
#include "core/base/errors.h"
#include "tests/support/test_support.h"

namespace tembrix::archive {
namespace {

using ::testing::ElementsAre;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(TimeZone, ConvertsLocalTimeByOffsetOrZoneDatabase) {
  // The local time is what the camera recorded, utc is the same instant with the offset taken off,
  // and shown is the local time again with its offset written out.
  struct Case {
    const char* zone;
    CivilTime local;
    const char* utc;
    const char* shown;
  };
  // UTC is local time minus the offset: 14:30:05 at +08:00 gives 06:30:05, and midnight at -0530
  // gives 05:30. The +8 row crosses into the previous year. The two Berlin rows in March are one
  // second apart in UTC, 00:59:59 and 01:00:00, though their clock times jump from 01:59:59 to
  // 03:00:00.
  const Case cases[] = {
      {"+08:00",
       {2003, 12, 25, 14, 30, 5},
       "2003-12-25T06:30:05.000000Z",
       "2003-12-25T14:30:05+08:00"},
      {"-0530",
       {2003, 12, 25, 0, 0, 0},
       "2003-12-25T05:30:00.000000Z",
       "2003-12-25T00:00:00-05:30"},
      {"+8", {2003, 1, 1, 7, 0, 0}, "2002-12-31T23:00:00.000000Z", "2003-01-01T07:00:00+08:00"},
      {"UTC", {2003, 6, 1, 12, 0, 0}, "2003-06-01T12:00:00.000000Z", "2003-06-01T12:00:00+00:00"},
      {"Asia/Shanghai",
       {2004, 7, 1, 8, 0, 0},
       "2004-07-01T00:00:00.000000Z",
       "2004-07-01T08:00:00+08:00"},
      // Central Europe: summer time from 2004-03-28 02:00 to 2004-10-31 03:00.
      {"Europe/Berlin",
       {2004, 3, 28, 1, 59, 59},
       "2004-03-28T00:59:59.000000Z",
       "2004-03-28T01:59:59+01:00"},
      {"Europe/Berlin",
       {2004, 3, 28, 3, 0, 0},
       "2004-03-28T01:00:00.000000Z",
       "2004-03-28T03:00:00+02:00"},
      {"Europe/Berlin",
       {2004, 11, 1, 12, 0, 0},
       "2004-11-01T11:00:00.000000Z",
       "2004-11-01T12:00:00+01:00"},
      {"America/New_York",
       {2003, 7, 4, 21, 0, 0},
       "2003-07-05T01:00:00.000000Z",
       "2003-07-04T21:00:00-04:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const RecordingInstant instant = ToInstant(c.local, ParseTimeZone(c.zone));
    EXPECT_EQ(UtcText(instant), c.utc);
    EXPECT_EQ(LocalText(instant), c.shown);
  }
}

TEST(TimeZone, RefusesWhatIsNoZone) {
  // An offset needs its sign, two digits for the minutes and values in range, so 08:00, +08:0 and
  // +08:60 are refused. A zone name has to match exactly: a trailing space is enough to refuse it,
  // and so is a path that leads out of the zone folder.
  for (const char* text : {"", "+25:00", "+08:0", "08:00", "Mars/Base", "../../etc/passwd",
                           "Europe/Berlin ", "+08:60"}) {
    SCOPED_TRACE(text);
    // Two checks in one: the inner catch compares the message, and the outer macro checks the type
    // of the error.
    EXPECT_THROW(
        {
          try {
            ParseTimeZone(text);
          } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "'" + std::string(text) +
                          "' is not a time zone: give an offset like +08:00 or a zone name "
                          "like Asia/Shanghai");
            // Passed on so that the outer macro sees it. Swallowed here, the error would count as
            // not thrown.
            throw;
          }
        },
        Error);
  }
}

TEST(ClipSplit, NamesAClipByItsStart) {
  EXPECT_EQ(ClipBaseName(CivilTime{2003, 12, 25, 14, 30, 5}), "2003-12-25_14-30-05");
  EXPECT_EQ(ClipBaseName(std::nullopt), "undated");
  Recording undated;
  // A recording with no start set has no date, whatever year is given.
  EXPECT_EQ(RecordingStart(undated, 1993), std::nullopt);
  Recording r;
  r.start = {3, 2, 30, 10, 0, 0};  // 30 February
  EXPECT_EQ(RecordingStart(r, 1993), std::nullopt);
  r.start = {92, 2, 28, 10, 0, 0};
  // The two-digit year is placed by the year passed in: 92 with 1993 becomes 2092, as 1992 would
  // lie before it, while with 1990 it becomes 1992.
  EXPECT_EQ(RecordingStart(r, 1993)->year, 2092);
  EXPECT_EQ(RecordingStart(r, 1990)->year, 1992);
}

TEST(ClipSplit, AClipsListCountsItsFramesFromOne) {
  const DateTimeList lines = DateTimeList::FromBytes(
      "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
      "00000051 03 12 25 16 00 00\r\n00000060 00 00 00 00 00 00\r\n"
      "00000061 03 12 25 16 00 00\r\n00000076 03 12 25 16 00 01\r\n00000100\r\n");
  Recording second;
  // Both ends belong to the recording, so 51 to 100 is 50 frames.
  second.first_frame = 51;
  second.last_frame = 100;
  // A frame becomes frame - 51 + 1: 51 gives 1, 60 gives 10, 61 gives 11, 76 gives 26 and the end
  // frame 100 gives 50. The last line holds the end frame alone, with no line break after it.
  EXPECT_EQ(ClipListText(lines, second),
            "00000001 03 12 25 16 00 00\r\n00000010 00 00 00 00 00 00\r\n"
            "00000011 03 12 25 16 00 00\r\n00000026 03 12 25 16 00 01\r\n00000050");
  // A recording that starts between records begins with the record in force there.
  Recording part;
  part.first_frame = 30;
  part.last_frame = 50;
  // Frame 30 lies inside the record that began at 26, so that record is stated again at frame 1.
  // The end is 50 - 30 + 1 = 21.
  EXPECT_EQ(ClipListText(lines, part), "00000001 03 12 25 14 30 06\r\n00000021");
}

TEST(ClipSplit, AClipsListTakesTheWordsAfterTheFrameAsTheReaderFindsThem) {
  // Spaces before the frame word: the reader skips them, and so does the clip's list,
  // which then holds one frame word a line like every list.
  const DateTimeList lines = DateTimeList::FromBytes(
      "  00000001 03 12 25 14 30 05\r\n00000026  03 12 25 14 30 06\r\n00000050\r\n");
  Recording whole;
  whole.first_frame = 1;
  whole.last_frame = 50;
  const std::string clip = ClipListText(lines, whole);
  // Only the spaces before the frame word go. The double space after the second one is kept, as
  // the words after the frame are copied as they stand.
  EXPECT_EQ(clip, "00000001 03 12 25 14 30 05\r\n00000026  03 12 25 14 30 06\r\n00000050");
  const DateTimeList again = DateTimeList::FromBytes(clip);
  ASSERT_EQ(again.LineCount(), 3u);
  // Read back, both lines give their seconds in the right field, so the extra space has not
  // shifted the words.
  EXPECT_EQ(again.Texts(0).second, "05");
  EXPECT_EQ(again.Texts(1).second, "06");
}

TEST(ClipSplit, ClaimsANameOnceAcrossTapesAndAgainForItsOwnTape) {
  TempDir dir;
  const std::string folder = dir.Path().string();
  const ClipOwner a{"1000 aaaa", "/a/tape.avi", {}};
  const ClipOwner b{"2000 bbbb", "/b/tape.avi", {}};
  std::vector<std::string> first, second, again, moved, recaptured;
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", a, first), "2003-12-25_14-30-05");
  // The same second twice on one tape.
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", a, first), "2003-12-25_14-30-05_2");
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", b, second), "2003-12-25_14-30-05_3");
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", a, again), "2003-12-25_14-30-05");
  // The tape in another folder is still the tape, and its claims follow it.
  const ClipOwner a_moved{a.tape, "/c/tape.avi", {}};
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", a_moved, moved), "2003-12-25_14-30-05");
  EXPECT_EQ(ReadFileBytes(folder + "/2003-12-25_14-30-05.tembrix"),
            "clip-of=/c/tape.avi\ntape=1000 aaaa\n");
  // Another tape captured in its place takes its names too, as it always did.
  const ClipOwner c{"3000 cccc", "/c/tape.avi", {}};
  EXPECT_EQ(ClaimClipName(folder, "2003-12-25_14-30-05", c, recaptured), "2003-12-25_14-30-05");
  EXPECT_THROW(ClaimClipName(folder + "/missing", "x", a, again), FileError);
}

// Claims written by an older version hold the tape's path alone: they stay the clips of
// the tape at that path, and of the tape whose record lists them wherever it is now.
TEST(ClipSplit, ReadsTheClaimsOfOlderVersions) {
  TempDir dir;
  const std::string folder = dir.Path().string();
  struct Case {
    const char* held;
    ClipOwner owner;
    const char* name;  // what the owner gets
  };
  const Case cases[] = {
      {"clip-of=/a/tape.avi\n", {"1000 aaaa", "/a/tape.avi", {}}, "x"},
      {"clip-of=/a/my\ntape.avi\n", {"1000 aaaa", "/a/my\ntape.avi", {}}, "x"},
      {"clip-of=/a/tape.avi\n", {"1000 aaaa", "/b/tape.avi", {"x"}}, "x"},
      {"clip-of=/a/tape.avi\n", {"1000 aaaa", "/b/tape.avi", {"y"}}, "x_2"},
      {"clip-of=/a/tape.avi\ntape=2000 bbbb\n", {"1000 aaaa", "/b/tape.avi", {"x"}}, "x_2"},
      {"not a claim\n", {"1000 aaaa", "/a/tape.avi", {"x"}}, "x_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder + "/x.tembrix", c.held);
    std::vector<std::string> taken;
    EXPECT_EQ(ClaimClipName(folder, "x", c.owner, taken), c.name);
    // The claim taken again names the tape as it is known now.
    EXPECT_EQ(ReadFileBytes(folder + "/" + c.name + ".tembrix"),
              "clip-of=" + c.owner.path + "\ntape=" + c.owner.tape + "\n");
  }
}

TEST(ClipSplit, KnowsATapeByItsSizeAndFirstMebibyte) {
  TempDir dir;
  std::string bytes(3 << 20, 'a');
  WriteFileBytes(dir.File("a.dv"), bytes);
  const std::string identity = TapeIdentityText(dir.File("a.dv"));
  // The size and a SHA-256 in lower-case hex (checked by hand: GoogleTest's regular
  // expressions on Windows know no brackets or counts).
  const std::string_view digest = std::string_view(identity).substr(identity.find(' ') + 1);
  EXPECT_TRUE(identity.starts_with("3145728 ") && digest.size() == 64 &&
              digest.find_first_not_of("0123456789abcdef") == std::string_view::npos)
      << identity;
  std::filesystem::rename(dir.File("a.dv"), dir.File("b.dv"));
  EXPECT_EQ(TapeIdentityText(dir.File("b.dv")), identity);
  bytes[1000] = 'b';
  WriteFileBytes(dir.File("c.dv"), bytes);
  EXPECT_NE(TapeIdentityText(dir.File("c.dv")), identity);
  bytes[1000] = 'a';
  bytes.push_back('a');
  WriteFileBytes(dir.File("d.dv"), bytes);
  EXPECT_NE(TapeIdentityText(dir.File("d.dv")), identity);
  EXPECT_THROW(TapeIdentityText(dir.File("missing.dv")), FileError);
}

TEST(ClipSplit, ConcurrentClaimsNeverShareAName) {
  TempDir dir;
  const std::string folder = dir.Path().string();
  constexpr int kTapes = 8;
  std::vector<std::string> names(kTapes);
  std::vector<std::thread> threads;
  for (int i = 0; i < kTapes; ++i) {
    threads.emplace_back([&, i] {
      std::vector<std::string> taken;
      const ClipOwner owner{std::to_string(i) + " 00", "/tape" + std::to_string(i), {}};
      names[static_cast<size_t>(i)] = ClaimClipName(folder, "2003-12-25_14-30-05", owner, taken);
    });
  }
  for (std::thread& t : threads) t.join();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST(Shards, ReadsKOfN) {
  EXPECT_EQ(ParseShard("1/1"), (Shard{1, 1}));
  EXPECT_EQ(ParseShard("3/8"), (Shard{3, 8}));
  // The part counts from 1 up to the number of parts, so 0/3 and 4/3 are refused, as are missing
  // or non-numeric halves and a number of parts that is too large.
  for (const char* text : {"0/3", "4/3", "3", "/3", "3/", "a/b", "1/0", "-1/3", "1/1000000"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseShard(text), Error);
  }
}

// The part follows the SHA-256 of the path within the folder given (as sha256sum gives
// it), not the mount point and not the order of listing.
TEST(Shards, APathFallsInTheShardItsSha256Names) {
  // The same file under two mount points gets the same key, with or without a slash after the
  // folder. With no folder given, the key is the bare file name.
  EXPECT_EQ(ShardKey("/mnt/a/tapes/sub/tape.avi", "/mnt/a/tapes"), "sub/tape.avi");
  EXPECT_EQ(ShardKey("/srv/tapes/sub/tape.avi", "/srv/tapes/"), "sub/tape.avi");
  EXPECT_EQ(ShardKey("/srv/tapes/tape.avi", ""), "tape.avi");
  // sha256("tape.avi") = 32f6cc4de88ac060..., sha256("sub/tape.avi") = 49969f8b0cbc9336...
  EXPECT_EQ(ShardOf("tape.avi", 3), 3);
  // The results agree with taking the first 16 hex digits as a number, modulo the parts, plus 1.
  // The last digit is enough for 8 parts: 0 gives part 1 here, and 6 gives part 7 for the other
  // path.
  EXPECT_EQ(ShardOf("tape.avi", 8), 1);
  EXPECT_EQ(ShardOf("sub/tape.avi", 3), 2);
  EXPECT_EQ(ShardOf("sub/tape.avi", 8), 7);
  // A default shard takes in the path, so a run that names no shard leaves it in.
  EXPECT_TRUE(InShard("tape.avi", {}));
  EXPECT_TRUE(InShard("tape.avi", {3, 3}));
  EXPECT_FALSE(InShard("tape.avi", {1, 3}));
}

}  // namespace
}  // namespace tembrix::archive
