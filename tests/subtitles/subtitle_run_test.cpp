// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/subtitle_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/base/errors.h"
#include "core/list/list_check.h"
#include "formats/microdvd.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DataFile;
using testing::GoldenFile;
using testing::IsOpenInThisProcess;
using testing::ReadFileBytes;
using testing::SecondsRecords;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Runs a MicroDVD run over `list` (the bytes of a list file) and returns the file made.
std::string MicroDvdOf(std::string_view list, const StampSettings& settings = {},
                       int* subtitles = nullptr) {
  // Every call works in its own directory, so a caller may run it repeatedly, as the table test
  // does, without one list or output meeting another.
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), list);
  MicroDvdFormat format(settings);
  const auto result = RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format);
  // The count is optional: a null `subtitles` skips it, and an exception from the run leaves the
  // caller's int as it was.
  if (subtitles) *subtitles = result.subtitles;
  return ReadFileBytes(dir.File("list.sub"));
}

TEST(RunSubtitles, WorkedExampleMatchesTheGoldenFiles) {
  struct Case {
    UnitOfChange unit;
    const char* golden;
    int subtitles;
  } const cases[] = {
      {UnitOfChange::kSeconds, "worked_example_seconds.sub", 4},
      {UnitOfChange::kMinutes, "worked_example_minutes.sub", 2},
  };
  // One list is run under two units. By seconds it splits into 4 subtitles, by minutes the same
  // records merge into 2, so the difference comes from the unit alone.
  for (const auto& c : cases) {
    TempDir dir;
    StampSettings settings;
    settings.unit_of_change = c.unit;
    MicroDvdFormat format(settings);
    const auto result = RunSubtitles(DataFile("worked_example.dvdt").string(), dir.File("out.sub"),
                                     settings, format);
    EXPECT_EQ(result.subtitles, c.subtitles) << c.golden;
    EXPECT_EQ(ReadFileBytes(dir.File("out.sub")), ReadFileBytes(GoldenFile(c.golden))) << c.golden;
  }
}

TEST(RunSubtitles, ShapesOfListsGiveTheirSubtitles) {
  // Each settings object departs from the defaults in just what its case needs. Under the
  // defaults, which the `{}` cases use, the record `03 06 15 10 15 58` gives two template lines
  // joined by `|`: `10:15:58|2003.06.15`.
  StampSettings no_unit;
  no_unit.unit_of_change = UnitOfChange::kNoSelection;
  StampSettings no_lines;
  no_lines.template_lines.clear();
  StampSettings hours;
  hours.unit_of_change = UnitOfChange::kHours;
  hours.template_lines = {"{H}h"};
  // The expected frames follow two rules. A subtitle followed by another ends one frame before the
  // next one starts, so a start at 100000025 gives an end of 100000024. The last subtitle takes
  // the closing frame as it stands, 100000050. In the hours case, records 1 and 26 share hour 10
  // and merge; frame 51 brings hour 11, so the first subtitle ends at 50.
  struct Case {
    const char* what;
    std::string list;
    StampSettings settings;
    std::string expected;
    int subtitles;
  } const cases[] = {
      {"empty file", "", {}, "", 0},
      {"end-frame line only", "00000100", {}, "", 0},
      {"one record",
       "00000001 03 06 15 10 15 58\r\n00000100",
       {},
       "{1}{100}10:15:58|2003.06.15\r\n",
       1},
      {"no end-frame line: the last record ends the list",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59",
       {},
       "{1}{26}10:15:58|2003.06.15\r\n",
       1},
      {"no unit: one subtitle with the first text",
       "00000001 03 06 15 10 15 58\r\n00000026 04 07 16 11 16 59\r\n00000100", no_unit,
       "{1}{100}10:15:58|2003.06.15\r\n", 1},
      {"template of no lines", "00000001 03 06 15 10 15 58\r\n00000100", no_lines, "{1}{100}\r\n",
       1},
      {"big frame numbers in full",
       "100000000 03 06 15 10 15 58\r\n100000025 03 06 15 10 15 59\r\n100000050",
       {},
       "{100000000}{100000024}10:15:58|2003.06.15\r\n{100000025}{100000050}10:15:59|2003.06.15\r\n",
       2},
      {"spaces and breaks of any kind read the same",
       "  00000001   03 06 15 10 15 58\n00000026 03 06 15 10 15 59\r00000051 03 06 15 11 00 00 "
       "extra\r\n  00000100  ",
       hours, "{1}{50}10h\r\n{51}{100}11h\r\n", 2},
  };
  for (const auto& c : cases) {
    // No case expects -1, so the 0 of the two empty cases has to come from the run and not from
    // the starting value.
    int subtitles = -1;
    EXPECT_EQ(MicroDvdOf(c.list, c.settings, &subtitles), c.expected) << c.what;
    EXPECT_EQ(subtitles, c.subtitles) << c.what;
  }
}

// The record is from month 06, so the sixth month name is looked up; 15 June 2003 is a Sunday,
// which takes the first weekday name; and hour 10 picks the AM symbol. Only the names this one
// record reaches are set. Each Chinese character comes out as two bytes, not as the UTF-8 of the
// source strings.
TEST(RunSubtitles, WritesNamesInTheChineseCodePage) {
  StampSettings settings;
  settings.template_lines = {"{n}", "{DW} {AM}"};
  settings.month_names = {"一月", "二月", "三月", "四月", "五月", "六月"};
  settings.weekday_names = {"星期日"};
  settings.am_symbol = "上午";
  EXPECT_EQ(MicroDvdOf("00000001 03 06 15 10 15 58\r\n00000100", settings),
            "{1}{100}"
            "\xC1\xF9\xD4\xC2"  // 六月
            "|"
            "\xD0\xC7\xC6\xDA\xC8\xD5"  // 星期日
            " "
            "\xC9\xCF\xCE\xE7"  // 上午
            "\r\n");
}

TEST(RunSubtitles, ErrorInTheThirdSubtitleLeavesTheOlderFile) {
  // These are exactly the two entries the failing run makes before its error. The older file
  // starts with the same bytes, so its extra last line is what tells a kept file from one replaced
  // by partial output.
  const std::string first_two = "{1}{25}10:15:58|2003.06.15\r\n{26}{50}10:15:59|2003.06.15\r\n";
  struct Case {
    const char* what;
    std::string list;
    std::string message;
  } const cases[] = {
      // The second of line 2 is read only to make the third subtitle's text.
      {"text of the third record",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000051 03 06 15 10 16 0x\r\n"
       "00000076 03 06 15 10 16 01\r\n00000100",
       "line 3: '0x' is not a valid integer value"},
      // The frame of line 3 is read first to end the third subtitle.
      {"frame that ends the third",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000051 03 06 15 10 16 00\r\n"
       "0000007x 03 06 15 10 16 01\r\n00000100",
       "line 4: '0000007x' is not a valid integer value"},
      {"end frame of the list",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000051 03 06 15 10 16 00\r\n"
       "end",
       "line 4: 'end' is not a valid integer value"},
      // An empty line is read first to look for the end of the third subtitle.
      {"empty line",
       "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000051 03 06 15 10 16 00\r\n"
       "\r\n00000100",
       "line 4: '' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.File("list.dvdt"), c.list);
    WriteFileBytes(dir.File("list.sub"), first_two + "an older file\r\n");
    StampSettings settings;
    MicroDvdFormat format(settings);
    // The message has to match in full: the path of the list, then the line number counted from 1,
    // then the text that could not be read.
    EXPECT_THAT(
        [&] { RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format); },
        ThrowsMessage<ListLineError>(StrEq(dir.File("list.dvdt") + ": " + c.message)))
        << c.what;
    // The first two entries were made, but the run failed: the older file stays whole.
    EXPECT_EQ(ReadFileBytes(dir.File("list.sub")), first_two + "an older file\r\n") << c.what;
    // The two entries are the list and the older subtitle file. A third would be a scratch file
    // that the failed run left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
  }
}

TEST(RunSubtitles, AnErrorPastTheWriteBufferLeavesNoFileWhereThereWasNone) {
  // Far more bytes than one write block, then a bad record text.
  const int records = 30000;
  std::string list = SecondsRecords(records);
  list += " \r\n00099999 03 06 15 23 59 5x\r\n00100000";
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), list);
  StampSettings settings;
  settings.template_lines = {"{HH}{MM}{SS}"};
  MicroDvdFormat format(settings);
  EXPECT_THAT([&] { RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format); },
              ThrowsMessage<ListLineError>(StrEq(
                  dir.File("list.dvdt") + ": line 30001: '5x' is not a valid integer value")));
  // Blocks of entries had reached the scratch file; it is gone with them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// An empty first line is not skipped like the spaces around a frame number. It counts as a record
// whose frame is the empty text, so the run fails, whereas a list of no bytes at all, or of the
// end frame alone, succeeds with no subtitles.
TEST(RunSubtitles, EmptyFirstLineIsARecordWithoutFrame) {
  // The list of an extraction that handled no frame: a break, then the end frame.
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), "\r\n00000000");
  StampSettings settings;
  MicroDvdFormat format(settings);
  EXPECT_THAT([&] { RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format); },
              ThrowsMessage<ListLineError>(
                  StrEq(dir.File("list.dvdt") + ": line 1: '' is not a valid integer value")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("list.sub")));
}

TEST(RunSubtitles, ListThatCannotBeOpenedLeavesTheSubtitleFileUntouched) {
  TempDir dir;
  WriteFileBytes(dir.File("old.sub"), "earlier work\r\n");
  StampSettings settings;
  MicroDvdFormat format(settings);
  const std::string missing = dir.File("missing.dvdt");
  // The failure concerns the list as a whole, so the message gives its path without a line number.
  EXPECT_THAT([&] { RunSubtitles(missing, dir.File("old.sub"), settings, format); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + missing)));
  EXPECT_EQ(ReadFileBytes(dir.File("old.sub")), "earlier work\r\n");
}

// A list that holds only an end frame is a successful run with no subtitles. The older file is
// therefore replaced by an empty one, while a run that fails leaves it whole.
TEST(RunSubtitles, OverwritesAnExistingSubtitleFile) {
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), "00000100");
  WriteFileBytes(dir.File("list.sub"), "earlier work\r\n");
  StampSettings settings;
  MicroDvdFormat format(settings);
  RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format);
  EXPECT_EQ(ReadFileBytes(dir.File("list.sub")), "");
}

TEST(RunSubtitles, SubtitleFileThatCannotBeMadeIsReported) {
  TempDir dir;
  // The list has to yield a subtitle: with no bytes to write, `/dev/full` would have nothing to
  // refuse.
  WriteFileBytes(dir.File("list.dvdt"), "00000001 03 06 15 10 15 58\r\n00000100");
  const std::string unmade = dir.File("no/such/folder/list.sub");
  // The two cases fail at different steps. The missing folders are not created for the caller, so
  // making the file fails; `/dev/full` can be opened, and the error comes only with the write.
  // Both messages name the path that was asked for.
  struct Case {
    std::string subtitle_file;
    std::string message;
  } const cases[] = {
      {unmade, "Cannot create file " + unmade + " (No such file or directory)"},
      // Every write to /dev/full fails as on a full disk.
      {"/dev/full", "Unable to write to /dev/full (No space left on device)"},
  };
  for (const auto& c : cases) {
    StampSettings settings;
    MicroDvdFormat format(settings);
    EXPECT_THAT([&] { RunSubtitles(dir.File("list.dvdt"), c.subtitle_file, settings, format); },
                ThrowsMessage<FileError>(StrEq(c.message)));
  }
}

// A format that records what the run hands it, and can fail like a picture that
// cannot be saved.
class RecordingFormat : public SubtitleFormat {
 public:
  int fail_at = 0;  // counter whose entry raises; 0 for none
  bool fail_header = false;

  // The header goes ahead of the entries. Throwing here ends the run before any entry is made.
  std::string Header() override {
    if (fail_header) throw FileError("Cannot create file header.bmp");
    return "HEADER\r\n";
  }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    // Counters start at 1, so the default `fail_at` of 0 matches no entry.
    if (counter == fail_at)
      throw FileError("Cannot create file " + std::to_string(counter) + ".bmp");
    // Minute and second are enough to show which record of the list the stamp was taken from.
    return std::to_string(counter) + " " + std::to_string(start_frame) + "-" +
           std::to_string(end_frame) + " " + stamp.minute + ":" + stamp.second + "\r\n";
  }
};

// By the minute, the second subtitle starts at frame 51, so the first spans 1-50 and carries the
// stamp of its first record, 15:58. The header and entries reach the file exactly as the format
// returned them, with nothing added between.
TEST(RunSubtitles, HandsTheFormatCounterFramesAndRecord) {
  TempDir dir;
  StampSettings settings;
  settings.unit_of_change = UnitOfChange::kMinutes;
  RecordingFormat format;
  RunSubtitles(DataFile("worked_example.dvdt").string(), dir.File("out.sst"), settings, format);
  EXPECT_EQ(ReadFileBytes(dir.File("out.sst")), "HEADER\r\n1 1-50 15:58\r\n2 51-100 16:00\r\n");
}

TEST(RunSubtitles, FormatErrorsEndTheRunAndLeaveTheOlderFile) {
  StampSettings settings;
  {
    TempDir dir;
    RecordingFormat format;
    // The default unit splits this list into 4 subtitles, so the third entry is reached after two
    // good ones. By the minute there would be only 2, and nothing would fail.
    format.fail_at = 3;
    EXPECT_THAT(
        [&] {
          RunSubtitles(DataFile("worked_example.dvdt").string(), dir.File("out.sst"), settings,
                       format);
        },
        ThrowsMessage<FileError>(StrEq("Cannot create file 3.bmp")));
    // There was no file before, so none may appear, although two entries had been made.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.sst")));
  }
  {
    TempDir dir;
    WriteFileBytes(dir.File("out.sst"), "an older script");
    RecordingFormat format;
    format.fail_header = true;
    EXPECT_THAT(
        [&] {
          RunSubtitles(DataFile("worked_example.dvdt").string(), dir.File("out.sst"), settings,
                       format);
        },
        ThrowsMessage<FileError>(StrEq("Cannot create file header.bmp")));
    EXPECT_EQ(ReadFileBytes(dir.File("out.sst")), "an older script");
  }
}

// MicroDVD entries, with a hook called on the run's thread once an entry is made and
// before it is written.
class HookedMicroDvd : public MicroDvdFormat {
 public:
  HookedMicroDvd(const StampSettings& settings, std::function<void(int32_t counter)> hook)
      : MicroDvdFormat(settings), hook_(std::move(hook)) {}
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    // The entry is built before the hook runs and returned after it. A hook that cancels or blocks
    // thus acts while this entry is complete but not yet handed to the run.
    std::string entry = MicroDvdFormat::Entry(counter, start_frame, end_frame, stamp);
    hook_(counter);
    return entry;
  }

 private:
  // Called for every entry, so it must not be empty. The tests' hooks capture locals by reference,
  // which have to outlive the run.
  std::function<void(int32_t)> hook_;
};

TEST(RunSubtitles, CancelFromAnotherThreadKeepsTheEarlierEntriesInAClosedFile) {
  // Far more than one write block before the cancel, and more to come after it.
  const int records = 30000;
  const int cancel_at = 20000;
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"), SecondsRecords(records) + "\r\n00030000");
  StampSettings settings;
  Progress progress;
  HookedMicroDvd format(settings, [&](int32_t counter) {
    // Joining inside the hook makes the cancel certain to have happened before entry 20000 is
    // returned. That entry is still written, and the run stops before the next one.
    if (counter == cancel_at) std::thread([&] { progress.Cancel(); }).join();
  });
  EXPECT_THROW(
      RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format, &progress),
      Cancelled);

  // Exactly the first entries of a full run, each complete, and the file closed.
  const std::string full = MicroDvdOf(ReadFileBytes(dir.File("list.dvdt")), settings);
  size_t end = 0;
  // Each entry holds a single `\r\n`, since its text lines are joined by `|`. Every step moves
  // just past the next break, so after 20000 steps `end` is the length of the first 20000 entries.
  for (int i = 0; i < cancel_at; ++i) end = full.find("\r\n", end) + 2;
  // Cancelling differs from an error: the entries made so far are kept under the final name.
  EXPECT_EQ(ReadFileBytes(dir.File("list.sub")), full.substr(0, end));
  EXPECT_FALSE(IsOpenInThisProcess(dir.File("list.sub")));
  // By the second each record makes its own subtitle, so subtitles made and records done are the
  // same number. The total counts the 30000 records without the end-frame line.
  EXPECT_EQ(progress.Count(), cancel_at);
  EXPECT_EQ(progress.Done(), cancel_at);
  EXPECT_EQ(progress.Total(), records);
}

// A cancel set before the run starts does not prevent the file: the header is written, then the
// run stops ahead of the first entry.
TEST(RunSubtitles, CancelBeforeTheFirstSubtitleLeavesTheHeaderAlone) {
  TempDir dir;
  StampSettings settings;
  RecordingFormat format;
  Progress progress;
  progress.Cancel();
  EXPECT_THROW(RunSubtitles(DataFile("worked_example.dvdt").string(), dir.File("out.sst"), settings,
                            format, &progress),
               Cancelled);
  EXPECT_EQ(ReadFileBytes(dir.File("out.sst")), "HEADER\r\n");
  EXPECT_FALSE(IsOpenInThisProcess(dir.File("out.sst")));
  EXPECT_EQ(progress.Count(), 0);
}

TEST(RunSubtitles, ProgressIsReadFromAnotherThreadWhileTheRunGoesOn) {
  // By the minute: subtitles of records {0, 1}, {2, 3}, {4}, {5}.
  TempDir dir;
  WriteFileBytes(dir.File("list.dvdt"),
                 "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                 "00000051 03 06 15 10 16 00\r\n00000076 03 06 15 10 16 01\r\n"
                 "00000101 03 06 15 10 17 00\r\n00000126 03 06 15 10 18 00\r\n00000150");
  StampSettings settings;
  settings.unit_of_change = UnitOfChange::kMinutes;
  Progress progress;
  // The two promises hold both threads at a known point: `third_made` tells the test that the
  // worker is inside the third entry, and `go_on` keeps it there while the progress is read.
  std::promise<void> third_made;
  std::promise<void> go_on;
  HookedMicroDvd format(settings, [&](int32_t counter) {
    // A promise can be set only once, so the other entries must pass straight through.
    if (counter != 3) return;
    third_made.set_value();
    go_on.get_future().wait();
  });
  std::thread worker([&] {
    RunSubtitles(dir.File("list.dvdt"), dir.File("list.sub"), settings, format, &progress);
  });
  third_made.get_future().wait();
  // The third entry is made but not yet counted. Finished are two subtitles covering records {0,
  // 1} and {2, 3}, hence 2 and 4 out of 6 records.
  EXPECT_EQ(progress.Count(), 2);
  EXPECT_EQ(progress.Done(), 4);
  EXPECT_EQ(progress.Total(), 6);
  EXPECT_FALSE(progress.IsCancelled());
  // This must come before the join, or both threads would wait for ever. The checks above are
  // EXPECT, not ASSERT, because returning early would skip the release and destroy a thread that
  // is still joinable.
  go_on.set_value();
  worker.join();
  EXPECT_EQ(progress.Count(), 4);
  EXPECT_EQ(progress.Done(), 6);
}

}  // namespace
}  // namespace tembrix
