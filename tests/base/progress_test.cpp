// SPDX-License-Identifier: GPL-3.0-or-later
// The one progress and cancel of long work: fractions of a whole made of weighted parts,
// and a cancel that reaches every part.
#include "core/base/progress.h"

#include <gtest/gtest.h>

#include <thread>

namespace tembrix {
namespace {

TEST(Progress, IsDoneOfTotalAndOneWhenFinished) {
  const struct {
    int64_t done, total;
    bool finished;
    double fraction;
  } cases[] = {
      {0, 0, false, 0.0},                                                    // total not known yet
      {5, 0, false, 0.0},   {25, 100, false, 0.25}, {150, 100, false, 1.0},  // a source that grew
      {10, 100, true, 1.0},
  };
  for (const auto& c : cases) {
    Progress progress;
    progress.SetTotal(c.total);
    progress.SetDone(c.done);
    if (c.finished) progress.Finish();
    EXPECT_DOUBLE_EQ(progress.Fraction(), c.fraction) << c.done << "/" << c.total;
  }
}

TEST(Progress, AWholeIsTheWeightedSumOfItsParts) {
  Progress batch;
  Progress& big = batch.AddPart(3.0);
  Progress& small = batch.AddPart(1.0);
  Progress& list = big.AddPart(0.15);
  Progress& copy = big.AddPart(0.85);
  EXPECT_EQ(batch.Fraction(), 0.0);
  list.SetTotal(10);
  list.SetDone(10);
  list.Finish();
  EXPECT_DOUBLE_EQ(big.Fraction(), 0.15);
  copy.SetTotal(100);
  copy.SetDone(50);
  EXPECT_DOUBLE_EQ(big.Fraction(), 0.15 + 0.85 * 0.5);
  small.Finish();
  EXPECT_DOUBLE_EQ(batch.Fraction(), (3.0 * (0.15 + 0.85 * 0.5) + 1.0) / 4.0);
  big.Finish();
  EXPECT_DOUBLE_EQ(batch.Fraction(), 1.0);
}

TEST(Progress, ACancelOfTheWholeReachesEveryPartAndNoWholeAbove) {
  Progress batch;
  Progress& file = batch.AddPart(1.0);
  Progress& other = batch.AddPart(1.0);
  Progress& step = file.AddPart(1.0);
  Progress follower(&step);  // counts apart, stops with the step
  step.Cancel();
  EXPECT_TRUE(step.IsCancelled());
  EXPECT_TRUE(follower.IsCancelled());
  EXPECT_FALSE(file.IsCancelled());
  EXPECT_FALSE(batch.IsCancelled());

  std::thread canceller([&] { batch.Cancel(); });  // any thread
  canceller.join();
  EXPECT_TRUE(other.IsCancelled());
  EXPECT_TRUE(file.IsCancelled());
}

}  // namespace
}  // namespace tembrix
