// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/subtitle_worker.h"

#include <QMetaObject>
#include <QStringList>
#include <exception>

#include "app/messages.h"
#include "core/base/errors.h"
#include "formats/subtitle_formats.h"

namespace tembrix::app {

// Runs a subtitle job on its own thread and brings the outcome back to the thread this object
// lives in. Start gives each run a new progress object, so an earlier Cancel does not carry over;
// the job's count, file name, warnings or error text are copied into a queued call, which emits
// Finished. Cancel flags that same progress object and blocks until the thread has ended.
SubtitleWorker::SubtitleWorker(QObject* parent) : QObject(parent) {}

SubtitleWorker::~SubtitleWorker() { Cancel(); }

void SubtitleWorker::Start(SubtitleJob job) {
  Join();
  progress_ = std::make_shared<tembrix::Progress>();
  thread_ = std::thread([this, job = std::move(job), progress = progress_] {
    QString error;
    QString warning;
    int subtitles = 0;
    QString file;
    try {
      const SubtitleJobResult result = RunSubtitleJob(job, progress.get());
      QStringList warnings;
      if (result.standard_warning) warnings << ShownMessage(*result.standard_warning);
      for (const Message& text : result.warnings) warnings << ShownMessage(text);
      warning = warnings.join(QLatin1Char('\n'));
      subtitles = result.subtitles;
      file = QString::fromStdString(result.subtitle_file);
    } catch (const Cancelled&) {
      return;  // the window is closing: nobody to tell
    } catch (const std::exception& e) {
      error = ShownError(e);
    }
    // Handed to this object's thread; the worker ends without waiting for it.
    QMetaObject::invokeMethod(
        this,
        [this, error, warning, subtitles, file] {
          // Joined before the signal, so IsRunning() is already false when a slot of Finished
          // looks.
          Join();
          emit Finished(error, warning, subtitles, file);
        },
        Qt::QueuedConnection);
  });
}

void SubtitleWorker::Cancel() {
  progress_->Cancel();
  Join();
}

void SubtitleWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tembrix::app
