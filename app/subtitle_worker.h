// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one subtitle job off the window's thread. The window polls the progress on its
// timer and gets the end as a queued call; the worker never waits for the window.

#include <QObject>
#include <QString>
#include <memory>
#include <thread>

#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/subtitle_run.h"

namespace tembrix::app {

class SubtitleWorker : public QObject {
  Q_OBJECT

 public:
  explicit SubtitleWorker(QObject* parent = nullptr);
  ~SubtitleWorker() override;  // cancels and waits for the run

  // Starts the job on a worker thread. Finished() follows on this object's thread.
  void Start(SubtitleJob job);
  // Asks the run to stop before its next subtitle and waits for it: the entries written
  // stay and the file is closed. Finished() is not emitted for a cancelled run.
  void Cancel();
  bool IsRunning() const { return thread_.joinable(); }

  // The running (or last) run's progress; read from any thread.
  const tembrix::Progress& Progress() const { return *progress_; }

 signals:
  // The run ended by itself: `error` holds the message when it failed, "" otherwise;
  // `warning` the warnings of a completed run (video standard, unfinished list,
  // template), one a line, or "".
  void Finished(const QString& error, const QString& warning);

 private:
  void Join();

  std::thread thread_;
  // One per run, shared with the worker: a cancelled run's object outlives the join.
  std::shared_ptr<tembrix::Progress> progress_ = std::make_shared<tembrix::Progress>();
};

}  // namespace tembrix::app
