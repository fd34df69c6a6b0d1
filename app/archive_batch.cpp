// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/archive_batch.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "archive/archive_plan.h"
#include "archive/archive_run.h"

namespace tembrix::app {

// The run is made on a thread of its own: opening up a folder reads the start of each of
// its files, which the window does not wait for.
struct ArchiveBatch::Impl {
  // Filled by the constructor, before the starter exists, and left alone after that; this is why
  // the starter and Warnings() can both read it without a lock.
  archive::ArchivePlan plan;
  std::thread starter;
  std::unique_ptr<archive::ArchiveRun> run;  // set by the starter before `ready`
  std::atomic<bool> ready{false};            // the run exists and has started
  std::atomic<bool> failed{false};           // the run could not be made: `error`
  // Set by Stop(). The starter looks at it once, between making the run and starting it.
  std::atomic<bool> stop{false};
  // Written before `failed` is set and read only after `failed` is seen.
  Message error;

  // Does nothing when Start() was never called or the thread has been joined already, so it can be
  // called again.
  void Join() {
    if (starter.joinable()) starter.join();
  }
};

namespace {

archive::ArchivePlan PlanOf(const ArchiveChoices& choices) {
  archive::ArchivePlan plan;
  plan.inputs = choices.inputs;
  plan.out_dir = choices.out_dir;
  plan.formats = choices.formats;
  plan.mkv.write = choices.mkv;
  plan.mkv.subtitles_default = choices.mkv_subtitles_default;
  plan.mkv.language = choices.mkv_language;
  plan.stamp = choices.stamp;
  plan.scenarist = choices.scenarist;
  plan.tv_type = choices.tv_type;
  plan.mp4.write = choices.mp4;
  // A burn-in needs an MP4 to draw into, so it is dropped without one even if the choice is set.
  plan.mp4.burn_in = choices.mp4 && choices.burn_in;
  plan.mp4.preset = choices.encoder_preset;
  plan.split = choices.split;
  // An empty zone leaves the plan's own default in place; any other text, "unknown" included, goes
  // through the parser, which may raise.
  if (!choices.time_zone.empty()) plan.time_zone = archive::ParseTimeZone(choices.time_zone);
  plan.force = choices.force;
  plan.subfolders = choices.subfolders;
  return plan;
}

// A file still waiting once the whole run has finished will never get its turn, so `finished`
// turns kWaiting into kNotStarted; the other states map one to one.
ArchiveState StateOf(archive::FileState state, bool finished) {
  switch (state) {
    case archive::FileState::kWaiting:
      return finished ? ArchiveState::kNotStarted : ArchiveState::kWaiting;
    case archive::FileState::kRunning:
      return ArchiveState::kRunning;
    case archive::FileState::kDone:
      return ArchiveState::kDone;
    case archive::FileState::kUpToDate:
      return ArchiveState::kUpToDate;
    case archive::FileState::kSkipped:
      return ArchiveState::kSkipped;
    case archive::FileState::kFailed:
      return ArchiveState::kFailed;
    case archive::FileState::kStopped:
      return ArchiveState::kStopped;
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new state lacks its case.
  return ArchiveState::kFailed;
}

}  // namespace

ArchiveBatch::ArchiveBatch(const ArchiveChoices& choices) : impl_(std::make_unique<Impl>()) {
  impl_->plan = PlanOf(choices);    // raises Error for a zone that is none
  archive::CheckPlan(impl_->plan);  // what can be told at once, before anything is read
}

ArchiveBatch::~ArchiveBatch() { Stop(); }

std::vector<Message> ArchiveBatch::Warnings() const { return archive::PlanWarnings(impl_->plan); }

void ArchiveBatch::Start() {
  // A batch starts once: a second call, while the starter runs or after it has published the run,
  // changes nothing.
  if (impl_->starter.joinable() || impl_->ready.load()) return;
  // The thread holds a plain pointer to Impl, which stays valid because the destructor joins the
  // thread before impl_ is freed.
  Impl* impl = impl_.get();
  impl->starter = std::thread([impl] {
    try {
      auto run = std::make_unique<archive::ArchiveRun>(impl->plan);
      // If Stop() came while the folders were being read, the run is published without being
      // started, and Stop() then finds it after joining.
      if (!impl->stop.load()) run->Start();
      impl->run = std::move(run);
      // The release store comes after `run` is assigned, so a reader that sees `ready` also sees
      // the complete run.
      impl->ready.store(true, std::memory_order_release);
    } catch (const Error& e) {
      impl->error = e.message();
      impl->failed.store(true, std::memory_order_release);
    } catch (const std::exception& e) {
      // An exception that left the thread's function would end the program, so this one too is
      // kept as a message for Snapshot().
      impl->error = Message::Verbatim(e.what());
      impl->failed.store(true, std::memory_order_release);
    }
  });
}

ArchiveSnapshot ArchiveBatch::Snapshot() const {
  ArchiveSnapshot snapshot;
  if (impl_->failed.load(std::memory_order_acquire)) {
    // A batch that could not be made counts as finished, with no rows, so that a caller polling
    // for the end gets there.
    snapshot.finished = true;
    snapshot.error = impl_->error;
    return snapshot;
  }
  // The acquire load pairs with the starter's release store; `run` must not be touched before it
  // returns true.
  if (!impl_->ready.load(std::memory_order_acquire)) return snapshot;  // still planning
  const archive::ArchiveRun& run = *impl_->run;
  // Finished first: rows read after it are the final ones.
  snapshot.finished = run.IsFinished();
  // Set to exactly 1 at the end, whatever fraction the run reports for files that failed or were
  // stopped.
  snapshot.progress = snapshot.finished ? 1.0 : run.BatchProgress().Fraction();
  snapshot.other_files = run.OtherFiles();
  // Strings and lists are moved out of these rows below, so they have to be this call's own copy
  // and not the run's.
  for (archive::FileRow& row : run.Rows()) {
    ArchiveRow shown;
    shown.input = std::move(row.input);
    shown.state = StateOf(row.state, snapshot.finished);
    shown.progress = row.progress;
    shown.frames = row.facts.frames;
    shown.recordings = row.facts.recordings;
    shown.first = std::move(row.facts.first);
    shown.last = std::move(row.facts.last);
    shown.reason = std::move(row.facts.reason);
    shown.outputs = std::move(row.facts.outputs);
    shown.warnings = std::move(row.facts.warnings);
    snapshot.rows.push_back(std::move(shown));
  }
  return snapshot;
}

void ArchiveBatch::Stop() {
  // Set before the join, so that a starter still reading folders sees it and does not start the
  // workers. The join still waits for that reading to end.
  impl_->stop.store(true);
  impl_->Join();
  // Null when Start() was never called or the run could not be made. An explicit Stop() followed
  // by the destructor comes here twice, so Cancel() and Wait() are then called again on an ended
  // run.
  if (impl_->run) {
    impl_->run->Cancel();
    impl_->run->Wait();
  }
}

}  // namespace tembrix::app
