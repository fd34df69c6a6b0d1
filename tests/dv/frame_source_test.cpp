// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/frame_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "tests/support/fake_frame_reader.h"

namespace tembrix {
namespace {

using testing::FakeFrameReader;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Checks the conversion from sample time to frame index, then the worker thread on which
// FrameSource pulls frames from a reader and passes them to a handler. A run ends when the stream
// does, when the handler returns false or when a read throws, and each of these calls the finished
// callback; a Stop from outside does not. Handlers write to local variables of the test, which are
// read after Stop because no handler runs from then on.
constexpr FrameRate kPal{25, 1};
constexpr FrameRate kNtsc{30000, 1001};

// Frames whose only content is their index, in the first byte.
FakeFrameReader::Producer Counting(int64_t frames, std::vector<uint8_t>& bytes) {
  // An endless producer (-1) still needs one byte to point at, hence the minimum of 1; all its
  // frames then hold 0.
  bytes.resize(static_cast<size_t>(std::max<int64_t>(frames, 1)));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  // Frames point into the caller's vector, so it must outlive the source and keep its size.
  return [&bytes, frames](int64_t index, FrameBuffer& frame) {
    if (frames >= 0 && index >= frames) return false;
    frame.data = &bytes[static_cast<size_t>(index) % bytes.size()];
    frame.length = 1;
    frame.sample_time = static_cast<double>(index) / 25.0;
    return true;
  };
}

TEST(SampleTimeToFrame, GivesBackEveryFrameIndexExactlyForPalAndNtsc) {
  for (const FrameRate rate : {kPal, kNtsc}) {
    const double frame_seconds = static_cast<double>(rate.den) / static_cast<double>(rate.num);
    auto check = [&](int64_t index) {
      // The start is computed in two ways because they round differently. An NTSC frame time has
      // no exact binary form, and a result just below a whole index must not slip to the frame
      // before.
      const double start = static_cast<double>(index) * static_cast<double>(rate.den) /
                           static_cast<double>(rate.num);
      ASSERT_EQ(SampleTimeToFrame(start, rate), index) << rate.num << " " << index;
      ASSERT_EQ(SampleTimeToFrame(static_cast<double>(index) * frame_seconds, rate), index);
    };
    for (int64_t index = 0; index < 200000; ++index) check(index);
    // Samples the long range in steps of 997 to save time; the steps miss the upper bound, so it
    // is checked separately.
    for (int64_t index = 200000; index <= 10'000'000; index += 997) check(index);
    check(10'000'000);
  }
}

TEST(SampleTimeToFrame, AcceptsStartTimesStoredInMilliseconds) {
  // Matroska keeps times in milliseconds: an NTSC frame start is off by up to 0.5 ms.
  for (int64_t index = 0; index < 100000; ++index) {
    // Frame 1 starts at 33.37 ms and is stored as 33 ms, about 0.989 of a frame, yet must still
    // give 1.
    const double ms = std::round(static_cast<double>(index) * 1001.0 / 30.0);
    ASSERT_EQ(SampleTimeToFrame(ms / 1000.0, kNtsc), index) << index;
  }
  // One frame before the start gives -1; negative times are not raised to 0.
  EXPECT_EQ(SampleTimeToFrame(-0.04, kPal), -1);
}

TEST(FrameSource, DeliversEveryFrameInOrderOnAWorkerThreadThenReportsTheEnd) {
  std::vector<uint8_t> bytes;
  FrameSource source(std::make_unique<FakeFrameReader>(Counting(100, bytes), 100));
  EXPECT_EQ(source.StopPosition(), 100);
  std::vector<int> seen;
  std::thread::id worker;
  std::promise<void> finished;
  source.Run(
      [&](DeliveredFrame& frame) {
        worker = std::this_thread::get_id();
        // Safe without a lock because the test reads the vector only after Stop.
        seen.push_back(frame.Whole().data[0]);
        return true;
      },
      [&] { finished.set_value(); });
  finished.get_future().wait();
  source.Stop();
  EXPECT_NE(worker, std::this_thread::get_id());
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  EXPECT_EQ(source.CurrentPosition(), 100);
  EXPECT_EQ(source.TakeError(), nullptr);
  source.Stop();  // harmless
}

TEST(FrameSource, StopReturnsOnlyWhenNoHandlerRunsOrWill) {
  std::vector<uint8_t> bytes;
  FrameSource source(std::make_unique<FakeFrameReader>(Counting(-1, bytes), 0));
  std::atomic<int64_t> handled{0};
  std::atomic<bool> inside{false};
  std::atomic<bool> finished{false};
  source.Run(
      [&](DeliveredFrame&) {
        inside = true;
        // Keeps the worker inside the handler most of the time, so a Stop that returned too early
        // would be caught.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        handled.fetch_add(1);
        inside = false;
        return true;
      },
      [&] { finished = true; });
  while (handled.load() < 20) std::this_thread::yield();
  source.Stop();
  EXPECT_FALSE(inside.load());
  const int64_t after_stop = handled.load();
  // Long enough for many further calls if the worker were still going.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(handled.load(), after_stop);
  EXPECT_EQ(source.CurrentPosition(), after_stop);
  EXPECT_FALSE(finished.load());  // a stop from outside is not an end of the stream
}

TEST(FrameSource, AHandlerOrAReadFailureEndsTheRun) {
  std::vector<uint8_t> bytes;
  {
    FrameSource source(std::make_unique<FakeFrameReader>(Counting(100, bytes), 100));
    std::promise<void> finished;
    // The tenth frame holds 9 and is refused, but it was delivered, so the position is 10.
    source.Run([](DeliveredFrame& frame) { return frame.Head()[0] < 9; },
               [&] { finished.set_value(); });
    finished.get_future().wait();
    source.Stop();
    EXPECT_EQ(source.CurrentPosition(), 10);
  }
  {
    auto failing = [](int64_t index, FrameBuffer& frame) -> bool {
      if (index == 3) throw CannotReadSource("tape.avi", "Input/output error");
      // Static, because the frame keeps a pointer to it after the producer has returned.
      static const uint8_t byte = 0;
      frame = {&byte, 1, static_cast<double>(index) / 25.0};
      return true;
    };
    FrameSource source(std::make_unique<FakeFrameReader>(failing, 10));
    std::promise<void> finished;
    source.Run([](DeliveredFrame&) { return true; }, [&] { finished.set_value(); });
    finished.get_future().wait();
    source.Stop();
    // Frames 0 to 2 were delivered; the one whose read failed does not count.
    EXPECT_EQ(source.CurrentPosition(), 3);
    // The error arrives as raised on the worker: its kind and its message.
    const std::exception_ptr error = source.TakeError();
    ASSERT_NE(error, nullptr);
    EXPECT_THAT([&] { std::rethrow_exception(error); },
                ThrowsMessage<SourceError>(StrEq("Cannot read file tape.avi: Input/output error")));
    // Taking the error hands it over, so a second call finds none.
    EXPECT_EQ(source.TakeError(), nullptr);
  }
}

TEST(FrameSource, HandsOnTheHeadAskedForAndTheRestOnDemand) {
  const std::vector<uint8_t> bytes(1000, 7);
  auto reader = std::make_unique<FakeFrameReader>(
      [&bytes](int64_t index, FrameBuffer& frame) {
        if (index >= 2) return false;
        frame = {bytes.data(), index == 0 ? 1000 : 100, static_cast<double>(index)};
        return true;
      },
      2);
  reader->LoadHeadsOnly();
  FakeFrameReader& fake = *reader;
  FrameSource source(std::move(reader), 468);
  std::vector<int32_t> heads;
  std::promise<void> finished;
  source.Run(
      [&](DeliveredFrame& frame) {
        // The head length is noted before Whole asks for the rest of the frame.
        heads.push_back(frame.HeadLength());
        EXPECT_EQ(frame.Whole().length, frame.Length());
        return true;
      },
      [&] { finished.set_value(); });
  finished.get_future().wait();
  source.Stop();
  EXPECT_THAT(heads, ::testing::ElementsAre(468, 100));  // a short frame comes whole
  // Whole is called for both frames, but only the 1000-byte one has anything beyond its 468-byte
  // head.
  EXPECT_EQ(fake.RestsRead(), 1);
}

TEST(FrameSource, DestroyingARunningSourceStopsIt) {
  std::vector<uint8_t> bytes;
  std::atomic<int64_t> handled{0};
  {
    FrameSource source(std::make_unique<FakeFrameReader>(Counting(-1, bytes), 0));
    // No finished callback is given, and the endless reader leaves the destructor as the only way
    // to end the run.
    source.Run([&](DeliveredFrame&) { return ++handled, true; }, nullptr);
    while (handled.load() < 5) std::this_thread::yield();
  }
  // The counter and the bytes live outside the block, so a handler call after the destructor would
  // show as a changed count.
  const int64_t after = handled.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(handled.load(), after);
}

}  // namespace
}  // namespace tembrix
