#include "app/subtitle_worker.h"

#include <QMetaObject>
#include <exception>

#include "core/base/errors.h"
#include "core/subtitles/microdvd_format.h"
#include "core/subtitles/subtitle_run.h"
#include "pictures/scenarist_format.h"

namespace tembrix::app {
namespace {

// Passes the entries on, counting them, and ends the run before the next subtitle once
// cancelled.
class CountingFormat : public SubtitleFormat {
 public:
  CountingFormat(SubtitleFormat& inner, const std::atomic<bool>& cancel,
                 std::atomic<int64_t>& done)
      : inner_(inner), cancel_(cancel), done_(done) {}
  std::string Header() override { return inner_.Header(); }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const TsDateTimeStamp& stamp) override {
    if (cancel_.load(std::memory_order_relaxed)) throw Cancelled();
    std::string entry = inner_.Entry(counter, start_frame, end_frame, stamp);
    done_.store(counter, std::memory_order_relaxed);
    return entry;
  }

 private:
  SubtitleFormat& inner_;
  const std::atomic<bool>& cancel_;
  std::atomic<int64_t>& done_;
};

}  // namespace

SubtitleWorker::SubtitleWorker(QObject* parent) : QObject(parent) {}

SubtitleWorker::~SubtitleWorker() { Cancel(); }

void SubtitleWorker::Start(SubtitleRunRequest request) {
  Join();
  cancel_.store(false);
  done_.store(0);
  total_.store(0);
  thread_ = std::thread([this, request = std::move(request)] {
    QString error;
    bool cancelled = false;
    try {
      std::unique_ptr<SubtitleFormat> format;
      if (request.type == kSubtitleScenarist) {
        format = std::make_unique<ScenaristFormat>(request.stamp, request.scenarist,
                                                   request.subtitle_file);
      } else {
        format = std::make_unique<MicroDvdFormat>(request.stamp);
      }
      CountingFormat counting(*format, cancel_, done_);
      RunSubtitles(request.list_file, request.subtitle_file, request.stamp, counting);
    } catch (const Cancelled&) {
      cancelled = true;
    } catch (const std::exception& e) {
      error = QString::fromStdString(e.what());
    }
    if (cancelled) return;
    // Handed to this object's thread; the worker goes on to its end without waiting.
    QMetaObject::invokeMethod(this, [this, error] {
      Join();
      emit Finished(error);
    }, Qt::QueuedConnection);
  });
}

void SubtitleWorker::Cancel() {
  cancel_.store(true);
  Join();
}

void SubtitleWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tembrix::app
