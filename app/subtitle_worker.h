#pragma once
// Runs one subtitle run off the window's thread. The window polls Progress() on its timer
// and gets the end as a queued call; the worker never waits for the window.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix::app {

struct SubtitleRunRequest {
  std::string list_file;
  std::string subtitle_file;
  SubtitleType type = kSubtitleMicroDvd;
  StampSettings stamp;
  ScenaristSettings scenarist;
};

class SubtitleWorker : public QObject {
  Q_OBJECT

 public:
  explicit SubtitleWorker(QObject* parent = nullptr);
  ~SubtitleWorker() override;  // cancels and waits for the run

  // Starts a run on a worker thread. Finished() follows on this object's thread.
  void Start(SubtitleRunRequest request);
  // Asks the run to stop before its next subtitle and waits for it: the entries written
  // stay and the file is closed. Finished() is not emitted for a cancelled run.
  void Cancel();
  bool IsRunning() const { return thread_.joinable(); }

  // Subtitles written so far and the number the list holds (0 while it is not known).
  int64_t Done() const { return done_.load(std::memory_order_relaxed); }
  int64_t Total() const { return total_.load(std::memory_order_relaxed); }

 signals:
  // The run ended by itself: `error` holds the message when it failed, "" otherwise.
  void Finished(const QString& error);

 private:
  void Join();

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<int64_t> done_{0};
  std::atomic<int64_t> total_{0};
};

}  // namespace tembrix::app
