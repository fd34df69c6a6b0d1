// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/extraction_run.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/text_support.h"
#include "core/base/utf8_path.h"

namespace tembrix {
namespace {

constexpr uint64_t kShownBit = uint64_t{1} << 48;

// The date FFmpeg's DV muxer writes into 0-based frame `frame` when it knows no
// creation time: 1970-01-01 00:00:00 plus the whole seconds of the frame's start.
DvDateTime FfmpegMuxerDate(int64_t frame, FrameRate rate) {
  const CivilTime t = CivilFromSeconds(frame * rate.den / rate.num);
  return {static_cast<int32_t>(t.year % 100), static_cast<int32_t>(t.month),
          static_cast<int32_t>(t.day),        static_cast<int32_t>(t.hour),
          static_cast<int32_t>(t.minute),     static_cast<int32_t>(t.second)};
}

}  // namespace

void DateTimeSlot::Publish(const DvDateTime& value) {
  const auto byte = [](int32_t field, int shift) {
    return static_cast<uint64_t>(static_cast<uint8_t>(field)) << shift;
  };
  word_.store(kShownBit | byte(value.year, 40) | byte(value.month, 32) | byte(value.day, 24) |
                  byte(value.hour, 16) | byte(value.minute, 8) | byte(value.second, 0),
              std::memory_order_relaxed);
}

void DateTimeSlot::Clear() { word_.store(0, std::memory_order_relaxed); }

std::optional<DvDateTime> DateTimeSlot::Latest() const {
  const uint64_t word = word_.load(std::memory_order_relaxed);
  if ((word & kShownBit) == 0) return std::nullopt;
  const auto field = [word](int shift) { return static_cast<int32_t>((word >> shift) & 0xFF); };
  return DvDateTime{field(40), field(32), field(24), field(16), field(8), field(0)};
}

ExtractionRun::ExtractionRun(SourceOpener open_source) : open_source_(std::move(open_source)) {}

ExtractionRun::~ExtractionRun() {
  // Stop the worker before the list and the run state it uses go away.
  source_.reset();
}

void ExtractionRun::OpenSource(const std::string& input_file) {
  source_.reset();  // stops and releases the source of the last run
  source_ = std::make_unique<FrameSource>(open_source_(DequoteFileName(input_file)),
                                          static_cast<int32_t>(kDvFrameHeadSize));
}

void ExtractionRun::Start(const std::string& input_file, const std::string& list_file,
                          std::function<void()> on_finished, Progress* progress) {
  if (running_) throw std::logic_error("an extraction run is already running");
  // Creating the list would replace the video it is read from.
  std::error_code ignored;
  if (std::filesystem::equivalent(Utf8Path(DequoteFileName(input_file)), Utf8Path(list_file),
                                  ignored)) {
    throw Error(Message(MessageId::kListIsTheVideo, {ShownFileName(list_file)}));
  }
  previous_stamp_ = DvDateTime{-1, -1, -1, -1, -1, -1};
  last_sample_time_ = -1.0;
  holds_a_date_ = false;
  muxer_dates_ = true;
  any_frame_decoded_ = false;
  write_error_ = nullptr;
  progress_ = progress ? progress : &own_progress_;
  progress_->SetDone(0);
  progress_->SetCount(0);
  progress_position_.store(0, std::memory_order_relaxed);
  OpenSource(input_file);
  progress_->SetTotal(source_->StopPosition());
  list_file_ = list_file;
  list_.emplace(list_file);  // OpenListFile
  running_ = true;
  // The worker knows its source by itself: source_ is already empty while a closing
  // run's source stops.
  source_->Run([this, source = source_.get()](
                   DeliveredFrame& frame) { return DeliverFrame(frame, *source); },
               std::move(on_finished));
}

bool ExtractionRun::DeliverFrame(DeliveredFrame& frame, const FrameSource& source) {
  // Only frames with strictly increasing sample times are handled. An empty frame (one
  // dropped by the capture, or one the file has lost) only keeps its place: it is not
  // handled, so the first record of a list never follows a line break.
  progress_->SetDone(source.CurrentPosition());
  if (last_sample_time_ >= frame.SampleTime() || frame.Length() <= 0) return true;
  const bool go_on = RecordFrame(frame, source);
  last_sample_time_ = frame.SampleTime();
  return go_on;
}

bool ExtractionRun::RecordFrame(DeliveredFrame& frame, const FrameSource& source) {
  if (frame.Head() == nullptr || frame.Length() <= 0) return true;
  // Most frames are decided by their head; the rest is read only for the others.
  DvDateTime value;
  if (!DecodeDvDateTimeFromHead(frame.Head(), static_cast<size_t>(frame.HeadLength()), value)) {
    const FrameBuffer& whole = frame.Whole();
    value = DecodeDvDateTime(whole.data, static_cast<size_t>(whole.length));
  }
  shown_.Publish(value);
  const int64_t frame_number = source.SampleTimeToFrame(frame.SampleTime()) + 1;
  if (muxer_dates_) {
    const FrameRate rate = source.Rate();
    muxer_dates_ = rate.num > 0 && rate.den > 0 && value == FfmpegMuxerDate(frame_number - 1, rate);
  }
  any_frame_decoded_ = true;
  if (!list_ || !list_->IsOpen()) return true;
  if (value == previous_stamp_) return true;
  const std::string_view separator = last_sample_time_ >= 0.0 ? "\r\n" : "";
  try {
    list_->WriteRecord(separator, frame_number, value);
  } catch (const FileError&) {
    // A list that cannot grow ends the run; the older list stays.
    write_error_ = std::current_exception();
    list_->Abandon();
    return false;
  }
  previous_stamp_ = value;
  if (value != DvDateTime{}) holds_a_date_ = true;
  progress_->SetCount(progress_->Count() + 1);  // the worker is the only writer
  progress_position_.store(frame_number, std::memory_order_relaxed);
  return true;
}

ExtractionHandOver ExtractionRun::Stop() {
  ExtractionHandOver hand_over;
  if (source_) {
    source_->Stop();
    progress_->SetDone(source_->CurrentPosition());
    hand_over.error = source_->TakeError();
    hand_over.problems = source_->Problems();
  }
  if (!hand_over.error) hand_over.error = std::exchange(write_error_, nullptr);
  if (list_) {
    // A run that ended by itself or was stopped puts its list under its name; one that
    // failed leaves the older list.
    try {
      if (hand_over.error) {
        list_->Abandon();
      } else {
        if (list_->IsOpen()) list_->WriteEndFrame(source_ ? source_->CurrentPosition() : 0);
        list_->Finish();  // CloseListFile
      }
    } catch (const FileError&) {
      list_->Abandon();
      hand_over.error = std::current_exception();
    }
    list_.reset();
  }
  progress_position_.store(0, std::memory_order_relaxed);
  shown_.Clear();
  running_ = false;
  hand_over.list_file = list_file_;
  hand_over.holds_a_date = holds_a_date_;
  hand_over.dates_from_ffmpeg_muxer = muxer_dates_ && any_frame_decoded_;
  return hand_over;
}

ExtractionStatus ExtractionRun::Status() const {
  ExtractionStatus status;
  status.shown = shown_.Latest();
  status.progress_position = progress_position_.load(std::memory_order_relaxed);
  return status;
}

ExtractionHandOver RunExtraction(ExtractionRun& run, const std::string& input_file,
                                 const std::string& list_file, Progress& progress) {
  std::mutex mutex;
  std::condition_variable finished_changed;
  bool finished = false;
  run.Start(
      input_file, list_file,
      [&] {
        std::lock_guard lock(mutex);
        finished = true;
        finished_changed.notify_one();
      },
      &progress);
  {
    // A cancel is seen within a twentieth of a second.
    std::unique_lock lock(mutex);
    while (!finished && !progress.IsCancelled())
      finished_changed.wait_for(lock, std::chrono::milliseconds(50));
  }
  return run.Stop();
}

}  // namespace tembrix
