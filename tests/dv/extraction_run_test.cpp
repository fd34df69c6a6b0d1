// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/extraction_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/base/file_names.h"
#include "tests/support/fake_frame_reader.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::FakeFrameReader;
using testing::ReadFileBytes;
using testing::SecondsClip;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::Throws;
using ::testing::ThrowsMessage;

// Runs ExtractionRun over frames made in memory and checks the bytes of the list it writes and the
// hand-over that Stop returns. A FakeOpener gives out queued readers, one for each file opened;
// ClipRun bundles it with a scratch folder, a clip of whole seconds and the run, while
// ListedFrames serves the tests that need exact sample times. The usual order is Start, wait on
// Finished, Stop, then read the list, which RunToEnd packs into one call. Tests that look at a run
// midway, or break it off, hold the worker at a Gate or poll the progress.
constexpr DvDateTime kChristmas{3, 12, 25, 14, 30, 5};

// The end of a run as the window sees it: posted from the worker, waited for here.
class Finished {
 public:
  // The callback keeps a pointer to this object, so a run that may still call it has to be stopped
  // before the Finished goes out of scope.
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++count_;
      // Notifying under the lock keeps a waiter inside Wait until this call is over, so the object
      // cannot be destroyed in the middle of it.
      changed_.notify_all();
    };
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    // The predicate also covers a callback that came before the wait began, when no notification
    // would follow, and wake-ups without cause.
    changed_.wait(lock, [this] { return count_ > 0; });
  }
  // Tells one end from none or two, which Wait cannot: it returns for any count above zero.
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// Opens every file as the next of the given readers and remembers the names asked for.
struct FakeOpener {
  // Shared, because std::function needs a copyable target and a vector of unique_ptr is not
  // copyable. It also lets readers added after Opener() was called reach the run, which ClipRun
  // depends on.
  std::shared_ptr<std::vector<std::unique_ptr<FrameReader>>> readers =
      std::make_shared<std::vector<std::unique_ptr<FrameReader>>>();
  std::shared_ptr<std::vector<std::string>> names = std::make_shared<std::vector<std::string>>();

  void Add(std::unique_ptr<FrameReader> reader) { readers->push_back(std::move(reader)); }
  ExtractionRun::SourceOpener Opener() const {
    // The lambda holds its own shares of the queue and the names, not a pointer to the FakeOpener.
    return [readers = readers, names = names](const std::string& name) {
      // Noted before the queue is checked, so a failed open is remembered too.
      names->push_back(name);
      if (readers->empty()) throw CannotOpenSource(name, "No such file or directory");
      auto reader = std::move(readers->front());
      readers->erase(readers->begin());
      return reader;
    };
  }
};

// Frames whose value and sample time the test lists one by one.
class ListedFrames {
 public:
  void Add(const DvDateTime& value, double time) {
    frames_.push_back(testing::DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, value).Build());
    times_.push_back(time);
  }
  void AddUndecodable(double time) {
    frames_.push_back(testing::DvFrameBuilder().Build());
    times_.push_back(time);
  }
  // The lambda keeps `this`, and the frames it hands out point into frames_, so this object must
  // outlive the reader. Add every frame first: the stated frame count is fixed here.
  std::unique_ptr<FrameReader> Reader() const {
    return std::make_unique<FakeFrameReader>(
        [this](int64_t index, FrameBuffer& frame) {
          // False is the end of the source.
          if (index >= static_cast<int64_t>(frames_.size())) return false;
          const auto& bytes = frames_[static_cast<size_t>(index)];
          frame = {bytes.data(), static_cast<int32_t>(bytes.size()),
                   times_[static_cast<size_t>(index)]};
          return true;
        },
        static_cast<int64_t>(frames_.size()));
  }

 private:
  std::vector<std::vector<uint8_t>> frames_;
  std::vector<double> times_;
};

std::string RunToEnd(ExtractionRun& run, const std::string& list,
                     ExtractionHandOver* hand_over = nullptr) {
  Finished finished;
  run.Start("tape.avi", list, finished.Callback());
  EXPECT_TRUE(run.IsRunning());
  finished.Wait();
  // The list is read only after Stop, by when it must be whole, end-frame line included.
  const ExtractionHandOver result = run.Stop();
  EXPECT_FALSE(run.IsRunning());
  if (hand_over) *hand_over = result;
  return ReadFileBytes(list);
}

// The set-up most tests share: a scratch folder and a run whose only source gives the
// first `frames` frames (all of them for -1) of a clip of whole seconds from kChristmas
// on, stating `frame_count` frames.
struct ClipRun {
  ClipRun(int seconds, int64_t frames, int64_t frame_count,
          std::shared_ptr<testing::Gate> gate = nullptr)
      : clip(kChristmas, seconds) {
    Add(frames, frame_count, std::move(gate));
  }
  // One more source, for the next run.
  void Add(int64_t frames, int64_t frame_count, std::shared_ptr<testing::Gate> gate = nullptr) {
    // Works although the run already exists: its opener shares the queue that this reader joins.
    opener.Add(std::make_unique<FakeFrameReader>(clip.Producer(frames), frame_count,
                                                 FrameRate{25, 1}, std::move(gate)));
  }

  // Tests unpack this struct by structured binding, which goes by the order of declaration. A
  // member added or moved here changes what their names stand for or stops them compiling.
  TempDir dir;
  SecondsClip clip;
  FakeOpener opener;
  // Declared last because its initialiser needs opener. It is therefore destroyed first, while the
  // folder and the clip still exist.
  ExtractionRun run{opener.Opener()};
};

// A whole run over the listed frames; the list's bytes.
std::string ExtractListed(const ListedFrames& frames, const std::string& list) {
  FakeOpener opener;
  opener.Add(frames.Reader());
  ExtractionRun run(opener.Opener());
  return RunToEnd(run, list);
}

// At 25 frames a second, second k of the clip, counted from 0, begins at frame 25k + 1, which puts
// the ten records at 1, 26 and so on to 226. The end-frame line carries the last frame number and
// no break after it.
TEST(ExtractionRun, A250FrameClipGivesTenRecordsAndTheEndFrame) {
  {
    ClipRun clip_run(10, 250, 250);
    auto& [dir, clip, opener, run] = clip_run;
    const std::string list = dir.File("tape1.dvdt");
    ExtractionHandOver hand_over;
    EXPECT_EQ(RunToEnd(run, list, &hand_over),
              "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n"
              "00000051 03 12 25 14 30 07\r\n00000076 03 12 25 14 30 08\r\n"
              "00000101 03 12 25 14 30 09\r\n00000126 03 12 25 14 30 10\r\n"
              "00000151 03 12 25 14 30 11\r\n00000176 03 12 25 14 30 12\r\n"
              "00000201 03 12 25 14 30 13\r\n00000226 03 12 25 14 30 14\r\n00000250");
    EXPECT_EQ(hand_over.list_file, list);
    EXPECT_EQ(hand_over.error, nullptr);
    // Taken after the stop, which clears the status but leaves the progress counters readable.
    const ExtractionStatus status = run.Status();
    EXPECT_EQ(run.RunProgress().Count(), 10);
    EXPECT_EQ(run.RunProgress().Done(), 250);
    EXPECT_EQ(run.RunProgress().Total(), 250);
    EXPECT_EQ(status.progress_position, 0);  // reset by the stop
    EXPECT_EQ(status.shown, std::nullopt);
  }
}

// The two dropped frames carry values found nowhere else, 07 and 08, so either one would show up
// as a record if it slipped through.
TEST(ExtractionRun, DropsFramesWhoseSampleTimeDoesNotIncrease) {
  TempDir dir;
  ListedFrames frames;
  frames.Add(kChristmas, 0.0);
  frames.Add({3, 12, 25, 14, 30, 6}, 0.04);
  frames.Add({3, 12, 25, 14, 30, 7}, 0.04);  // equal: dropped
  frames.Add({3, 12, 25, 14, 30, 8}, 0.02);  // earlier: dropped
  frames.Add({3, 12, 25, 14, 30, 6}, 0.08);  // same value as the last record: nothing
  frames.Add({3, 12, 25, 14, 30, 9}, 0.12);
  // Records are numbered by the frames kept: 0.0, 0.04, 0.08 and 0.12 are frames 1 to 4, so the
  // sixth frame of the file is recorded as 4. The end-frame line counts all six frames read.
  EXPECT_EQ(ExtractListed(frames, dir.File("t.dvdt")),
            "00000001 03 12 25 14 30 05\r\n00000002 03 12 25 14 30 06\r\n"
            "00000004 03 12 25 14 30 09\r\n00000006");
}

// FFmpeg's DV muxer without a creation time dates frame N 1970-01-01 00:00:00 plus the
// whole seconds of N's start, on past midnight; the hand-over tells it only when every
// frame read holds that date.
TEST(ExtractionRun, TellsDatesFfmpegsMuxerWroteFromEveryFrameOnly) {
  constexpr DvDateTime kEpoch{70, 1, 1, 0, 0, 0};
  struct Case {
    const char* what;
    bool undecodable_second;  // the second frame holds no date
    DvDateTime last;          // at 86,400 s, after 1970-01-01 23:59:59 at 86,399.96 s
    bool told;
  };
  const Case cases[] = {
      {"the muxer's dates into the next day", false, {70, 1, 2, 0, 0, 0}, true},
      {"a clock that goes back at midnight", false, kEpoch, false},
      {"a frame without a date", true, {70, 1, 2, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ListedFrames frames;
    frames.Add(kEpoch, 0.0);
    if (c.undecodable_second) {
      frames.AddUndecodable(0.04);
    } else {
      // 0.04 s still lies in second 0, so the muxer's date for it is that of the first frame.
      frames.Add(kEpoch, 0.04);
    }
    frames.Add({70, 1, 1, 23, 59, 59}, 86399.96);
    frames.Add(c.last, 86400.0);
    FakeOpener opener;
    opener.Add(frames.Reader());
    ExtractionRun run(opener.Opener());
    ExtractionHandOver hand_over;
    RunToEnd(run, dir.File("t.dvdt"), &hand_over);
    EXPECT_EQ(hand_over.dates_from_ffmpeg_muxer, c.told);
  }
  // A camcorder's date is never taken for the muxer's.
  ClipRun clip_run(3, 75, 75);
  ExtractionHandOver hand_over;
  RunToEnd(clip_run.run, clip_run.dir.File("t.dvdt"), &hand_over);
  EXPECT_FALSE(hand_over.dates_from_ffmpeg_muxer);
}

TEST(ExtractionRun, RecordsAFailureToDecodeAndTheRecoveryAfterIt) {
  TempDir dir;
  ListedFrames frames;
  frames.Add(kChristmas, 0.0);
  frames.AddUndecodable(0.04);
  // The second failure in a row gives no record of its own: like a date, a failure is written down
  // only when it begins.
  frames.AddUndecodable(0.08);
  frames.Add(kChristmas, 0.12);  // the same value as before the failure: a new record
  // The last record and the end-frame line both say 4 because the recovery falls on the last
  // frame.
  EXPECT_EQ(ExtractListed(frames, dir.File("t.dvdt")),
            "00000001 03 12 25 14 30 05\r\n00000002 00 00 00 00 00 00\r\n"
            "00000004 03 12 25 14 30 05\r\n00000004");
}

TEST(ExtractionRun, ReadsTheRestOfAFrameOnlyWhenItsHeadDoesNotDecideIt) {
  TempDir dir;
  // Frames 1-2 are decided by their first pack pair; frame 3 only by sequence 1's;
  // frame 4 by nothing.
  const std::vector<std::vector<uint8_t>> frames = {
      testing::DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, kChristmas).Build(),
      testing::DvFrameBuilder().Packs(0, testing::kVA2Packs11And12, kChristmas).Build(),
      testing::DvFrameBuilder()
          .Packs(1, testing::kVA0Packs2And3, DvDateTime{3, 12, 25, 14, 30, 6})
          .Build(),
      testing::DvFrameBuilder().Build(),
  };
  auto reader = std::make_unique<FakeFrameReader>(
      [&frames](int64_t index, FrameBuffer& frame) {
        if (index >= 4) return false;
        const auto& bytes = frames[static_cast<size_t>(index)];
        // Sample times 0, 0.04, 0.08 and 0.12 rise throughout, so no frame is dropped for its
        // time.
        frame = {bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<double>(index) / 25};
        return true;
      },
      4);
  reader->LoadHeadsOnly();
  // A plain reference, since the owning pointer moves into the opener next. It holds only while
  // the reader lives, and the check after the run depends on that.
  const FakeFrameReader& fake = *reader;
  FakeOpener opener;
  opener.Add(std::move(reader));
  ExtractionRun run(opener.Opener());
  EXPECT_EQ(RunToEnd(run, dir.File("t.dvdt")),
            "00000001 03 12 25 14 30 05\r\n00000003 03 12 25 14 30 06\r\n"
            "00000004 00 00 00 00 00 00\r\n00000004");
  // Frames 3 and 4 need the rest of their bytes; reading it for frames 1 and 2 as well would make
  // this 4.
  EXPECT_EQ(fake.RestsRead(), 2);
}

TEST(ExtractionRun, EveryRunStartsAFreshListWithoutALeadingBreak) {
  ClipRun clip_run(2, 30, 30);
  // The second source is shorter and stays within second 05, so anything left over from the first
  // list would show.
  clip_run.Add(10, 10);
  auto& [dir, clip, opener, run] = clip_run;
  const std::string list = dir.File("t.dvdt");
  EXPECT_EQ(RunToEnd(run, list),
            "00000001 03 12 25 14 30 05\r\n00000026 03 12 25 14 30 06\r\n00000030");
  EXPECT_EQ(RunToEnd(run, list), "00000001 03 12 25 14 30 05\r\n00000010");
}

TEST(ExtractionRun, ShowsTheLatestFrameAndMovesTheProgressOnRecordsOnly) {
  auto gate = std::make_shared<testing::Gate>();
  gate->HoldAt(40);  // after 40 frames: the last one handled is frame 40, second 06
  ClipRun clip_run(3, 75, 75, gate);
  auto& [dir, clip, opener, run] = clip_run;
  Finished finished;
  run.Start("tape.avi", dir.File("t.dvdt"), finished.Callback());
  // From here until the gate opens the worker stands still, so the figures checked below cannot
  // move.
  gate->WaitUntilReached();
  ExtractionStatus status = run.Status();
  EXPECT_EQ(status.shown, (DvDateTime{3, 12, 25, 14, 30, 6}));
  // The position is the frame of the last record, 26, although 40 frames are done.
  EXPECT_EQ(status.progress_position, 26);
  EXPECT_EQ(run.RunProgress().Total(), 75);
  EXPECT_EQ(run.RunProgress().Done(), 40);
  EXPECT_EQ(run.RunProgress().Count(), 2);
  gate->Open();
  finished.Wait();
  run.Stop();
  // The run came to its end by itself and Stop followed; the two together call back once.
  EXPECT_EQ(finished.Count(), 1);
}

TEST(ExtractionRun, StopInMidFileLeavesACompleteList) {
  ClipRun clip_run(50, -1, 1000000);  // seconds 05 to 54, then again
  auto& [dir, clip, opener, run] = clip_run;
  const std::string list = dir.File("t.dvdt");
  Finished finished;
  run.Start("tape.avi", list, finished.Callback());
  while (run.RunProgress().Done() < 100) std::this_thread::yield();
  // The source goes on far beyond the 100 frames waited for, so the stop falls while the worker is
  // still reading.
  run.Stop();
  // Read after Stop, when the count no longer moves; read before, it could lag behind the list.
  const int64_t frames = run.RunProgress().Done();
  const auto lines = DateTimeList::Load(list).Lines();
  ASSERT_GE(lines.size(), 2u);
  // EndFrameLine begins with the line break, two characters that Lines() does not keep.
  EXPECT_EQ(lines.back(), DateTimeListWriter::EndFrameLine(frames).substr(2));
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // Only the eight-digit frame number is compared, as the date passed in is the same for every
    // line.
    EXPECT_EQ(lines[i].substr(0, 8),
              DateTimeListWriter::RecordLine("", static_cast<int64_t>(i) * 25 + 1, kChristmas)
                  .substr(0, 8));
  }
  // The number of seconds begun, rounded up: 100 frames give 124 / 25 = 4 records, 101 give 125 /
  // 25 = 5, the fifth at frame 101.
  EXPECT_EQ(lines.size() - 1, static_cast<size_t>((frames + 24) / 25));
  // A run that is stopped before its end does not call back.
  EXPECT_EQ(finished.Count(), 0);
}

TEST(ExtractionRun, ASecondStopWritesNothingAndHandsTheNamesOverAgain) {
  ClipRun clip_run(1, 5, 5);
  auto& [dir, clip, opener, run] = clip_run;
  const std::string list = dir.File("t.dvdt");
  const std::string bytes = RunToEnd(run, list);
  // RunToEnd has already stopped the run, so this is the second stop; a second end-frame line
  // would change the bytes.
  const ExtractionHandOver again = run.Stop();
  EXPECT_EQ(ReadFileBytes(list), bytes);
  EXPECT_EQ(again.list_file, list);
  EXPECT_EQ(again.error, nullptr);
  EXPECT_FALSE(run.IsRunning());
}

TEST(ExtractionRun, ASourceThatCannotBeOpenedLeavesAnExistingListAlone) {
  TempDir dir;
  const std::string list = dir.File("t.dvdt");
  testing::WriteFileBytes(list, "00000001 03 12 25 14 30 05\r\n00000002");
  FakeOpener opener;  // no readers: every open fails
  ExtractionRun run(opener.Opener());
  // The error comes out of Start itself, on the caller's thread, not through the hand-over. The
  // existing list stays whole only if the source is opened before the list is touched.
  EXPECT_THAT(
      [&] { run.Start("missing.avi", list, nullptr); },
      ThrowsMessage<SourceError>(StrEq("Cannot open file missing.avi: No such file or directory")));
  EXPECT_FALSE(run.IsRunning());
  EXPECT_EQ(ReadFileBytes(list), "00000001 03 12 25 14 30 05\r\n00000002");
}

TEST(ExtractionRun, AListThatCannotBeCreatedDoesNotStartTheRun) {
  ClipRun clip_run(1, 5, 5);
  auto& [dir, clip, opener, run] = clip_run;
  // Parent folders are not created for the list.
  const std::string list = dir.File("no/such/folder/t.dvdt");
  auto& started = run;  // clang 14 captures no structured binding
  EXPECT_THAT([&] { started.Start("tape.avi", list, nullptr); },
              ThrowsMessage<FileError>(
                  StrEq("Cannot create file " + list + " (No such file or directory)")));
  EXPECT_FALSE(run.IsRunning());
  // The source could be opened, yet no frame is read from it.
  EXPECT_EQ(run.RunProgress().Done(), 0);
}

TEST(ExtractionRun, AFailedWriteEndsTheRunAndIsReported) {
  // Linux's /dev/full can be opened for writing but fails each write with "No space left on
  // device".
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ClipRun clip_run(4, 100, 100);
  ExtractionRun& run = clip_run.run;
  Finished finished;
  run.Start("tape.avi", "/dev/full", finished.Callback());
  finished.Wait();  // the run ends by itself at the first record
  const ExtractionHandOver hand_over = run.Stop();
  // An assertion, since rethrowing a null exception_ptr below would be undefined behaviour.
  ASSERT_NE(hand_over.error, nullptr);
  EXPECT_THAT(
      [&] { std::rethrow_exception(hand_over.error); },
      ThrowsMessage<FileError>(StrEq("Unable to write to /dev/full (No space left on device)")));
  // One frame of 100: the failure has to show at the first record, so a record must not wait in a
  // buffer for later ones.
  EXPECT_EQ(run.RunProgress().Done(), 1);
  EXPECT_FALSE(run.IsRunning());
}

TEST(ExtractionRun, AReadFailureIsReportedAndLeavesTheOlderList) {
  TempDir dir;
  const SecondsClip clip(kChristmas, 2);
  auto producer = clip.Producer(50);
  FakeOpener opener;
  opener.Add(std::make_unique<FakeFrameReader>(
      [producer](int64_t index, FrameBuffer& frame) {
        // Index 30 is the 31st frame, so the records of frames 1 and 26 come before the failure.
        if (index == 30) throw CannotReadSource("tape.avi", "Input/output error");
        return producer(index, frame);
      },
      50));
  ExtractionRun run(opener.Opener());
  const std::string list = dir.File("t.dvdt");
  testing::WriteFileBytes(list, "an older list");
  ExtractionHandOver hand_over;
  // The records read before the failure do not replace the older list.
  EXPECT_EQ(RunToEnd(run, list, &hand_over), "an older list");
  // One entry, the older list: no half-written file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
  ASSERT_NE(hand_over.error, nullptr);
  EXPECT_THAT([&] { std::rethrow_exception(hand_over.error); },
              ThrowsMessage<SourceError>(StrEq("Cannot read file tape.avi: Input/output error")));
}

TEST(ExtractionRun, ClosingDuringARunWithoutStoppingItLeavesTheOlderList) {
  TempDir dir;
  const SecondsClip clip(kChristmas, 3);
  auto gate = std::make_shared<testing::Gate>();
  gate->HoldAt(30);
  FakeOpener opener;
  opener.Add(std::make_unique<FakeFrameReader>(clip.Producer(75), 75, FrameRate{25, 1}, gate));
  const std::string list = dir.File("t.dvdt");
  testing::WriteFileBytes(list, "an older list");
  // Declared outside the block so that it can be joined after the run is destroyed.
  std::thread open_later;
  {
    ExtractionRun run(opener.Opener());
    run.Start("tape.avi", list, nullptr);
    gate->WaitUntilReached();
    // The gate needs another thread to open it, because this one is busy destroying the run, whose
    // worker is still held. The pause lets the destructor begin first.
    open_later = std::thread([gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      gate->Open();
    });
  }  // destroyed while running
  open_later.join();
  // A list without its end-frame line never takes the name: it would pass for a whole
  // one.
  EXPECT_EQ(ReadFileBytes(list), "an older list");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(ExtractionRun, OpensTheFileNameWithoutEnclosingQuotes) {
  ClipRun clip_run(1, 1, 1);
  auto& [dir, clip, opener, run] = clip_run;
  Finished finished;
  // The outer quotes go, and each doubled quote inside becomes a single one.
  run.Start(R"("my ""best"" tape.avi")", dir.File("t.dvdt"), finished.Callback());
  finished.Wait();
  run.Stop();
  EXPECT_THAT(*opener.names, ::testing::ElementsAre(R"(my "best" tape.avi)"));
}

}  // namespace
}  // namespace tembrix
