// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every long piece of work tells how far it is and learns that it should stop: the
// extraction of a list, a subtitle run, a Matroska copy, a batch of files.
//
// The work writes its figures into a Progress; a front end (the command line's progress
// line, the window's timer) reads them on its own thread at any time and may ask for a
// cancel. No member waits: every figure is one atomic value.
//
// Work made of steps is a Progress made of parts, each with its weight (a batch: its
// files weighted by their size; a file: its list, its subtitle files, its Matroska
// copy). The parts are added before the work starts and before anyone reads; the whole
// then reads as the weighted sum of its parts, and a cancel of the whole reaches every
// part.
//
//   Progress progress;
//   std::thread worker([&] { RunSubtitles(..., &progress); });
//   ... progress.Fraction(), progress.Count() on a timer; progress.Cancel() to stop ...

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tembrix {

class Progress {
 public:
  Progress() = default;
  // A progress of its own that a cancel of `whole` reaches, without counting in it.
  explicit Progress(const Progress* whole) : whole_(whole) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Read from any thread.

  // How much of the work is done, of Total(), in the work's own unit: frames read,
  // record lines covered, bytes copied.
  int64_t Done() const { return done_.load(std::memory_order_relaxed); }
  // The whole work in that unit; 0 while it is not known.
  int64_t Total() const { return total_.load(std::memory_order_relaxed); }
  // What the work has made so far: records written, subtitles written.
  int64_t Count() const { return count_.load(std::memory_order_relaxed); }
  // The work has ended (done, failed or stopped): its fraction is then 1.
  bool IsFinished() const { return finished_.load(std::memory_order_relaxed); }
  // 0 to 1: 1 when finished; with parts, their weighted sum; otherwise Done() of Total()
  // (0 while the total is not known).
  double Fraction() const;

  // Any thread: asks the work (and all its parts) to stop at its next step; the work
  // then raises Cancelled, or ends as its own description says.
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  // This work or a whole it is part of was asked to stop.
  bool IsCancelled() const;

  // Called by the work.
  void SetTotal(int64_t total) { total_.store(total, std::memory_order_relaxed); }
  void SetDone(int64_t done) { done_.store(done, std::memory_order_relaxed); }
  void SetCount(int64_t count) { count_.store(count, std::memory_order_relaxed); }
  void Finish() { finished_.store(true, std::memory_order_relaxed); }

  // Adds a part weighing `weight` (> 0) against the other parts. Only before the work
  // starts and before any other thread reads this object. The part lives as long as
  // this object.
  Progress& AddPart(double weight);
  size_t PartCount() const { return parts_.size(); }
  const Progress& Part(size_t index) const { return *parts_[index].progress; }
  Progress& Part(size_t index) { return *parts_[index].progress; }

 private:
  struct WeightedPart {
    double weight;
    std::unique_ptr<Progress> progress;
  };

  const Progress* whole_ = nullptr;
  std::vector<WeightedPart> parts_;
  double part_weights_ = 0.0;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int64_t> done_{0};
  std::atomic<int64_t> total_{0};
  std::atomic<int64_t> count_{0};
};

}  // namespace tembrix
