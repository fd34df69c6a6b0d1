// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/extraction_run.h"

#include <stdexcept>
#include <utility>

#include "core/base/file_names.h"
#include "core/base/text_support.h"

namespace tembrix {
namespace {

constexpr uint64_t kShownBit = uint64_t{1} << 48;

}  // namespace

std::string StatusDateText(const DvDateTime& value) {
  return FormatText("%.2d.%.2d.%.2d", value.day, value.month, value.year);
}

std::string StatusTimeText(const DvDateTime& value) {
  return FormatText("%.2d:%.2d:%.2d", value.hour, value.minute, value.second);
}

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
                          std::function<void()> on_finished) {
  if (running_) throw std::logic_error("an extraction run is already running");
  previous_stamp_ = DvDateTime{-1, -1, -1, -1, -1, -1};
  last_sample_time_ = -1.0;
  write_error_ = nullptr;
  OpenSource(input_file);
  list_file_ = list_file;
  list_.emplace(list_file);  // OpenListFile
  progress_max_.store(source_->StopPosition(), std::memory_order_relaxed);
  progress_position_.store(0, std::memory_order_relaxed);
  records_.store(0, std::memory_order_relaxed);
  running_ = true;
  source_->Run([this](DeliveredFrame& frame) { return DeliverFrame(frame); },
               std::move(on_finished));
}

bool ExtractionRun::DeliverFrame(DeliveredFrame& frame) {
  // Only frames with strictly increasing sample times are handled. An empty frame (one
  // dropped by the capture, or one the file has lost) only keeps its place: it is not
  // handled, so the first record of a list never follows a line break.
  if (last_sample_time_ >= frame.SampleTime() || frame.Length() <= 0) return true;
  const bool go_on = RecordFrame(frame);
  last_sample_time_ = frame.SampleTime();
  return go_on;
}

bool ExtractionRun::RecordFrame(DeliveredFrame& frame) {
  if (frame.Head() == nullptr || frame.Length() <= 0) return true;
  // Most frames are decided by their head; the rest is read only for the others.
  DvDateTime value;
  if (!DecodeDvDateTimeFromHead(frame.Head(), static_cast<size_t>(frame.HeadLength()), value)) {
    const FrameBuffer& whole = frame.Whole();
    value = DecodeDvDateTime(whole.data, static_cast<size_t>(whole.length));
  }
  shown_.Publish(value);
  if (!list_ || !list_->IsOpen()) return true;
  if (value == previous_stamp_) return true;
  const std::string_view separator = last_sample_time_ >= 0.0 ? "\r\n" : "";
  const int64_t frame_number = source_->SampleTimeToFrame(frame.SampleTime()) + 1;
  try {
    list_->WriteRecord(separator, frame_number, value);
  } catch (const FileError&) {
    // A list that cannot grow ends the run; what was written stays, closed.
    write_error_ = std::current_exception();
    try {
      list_->Close();
    } catch (const FileError&) {
    }
    return false;
  }
  previous_stamp_ = value;
  records_.fetch_add(1, std::memory_order_relaxed);
  progress_position_.store(frame_number, std::memory_order_relaxed);
  return true;
}

ExtractionHandOver ExtractionRun::Stop(std::string_view subtitle_extension) {
  ExtractionHandOver hand_over;
  if (source_) {
    source_->Stop();
    hand_over.error = source_->TakeError();
    hand_over.problems = source_->Problems();
  }
  if (!hand_over.error) hand_over.error = std::exchange(write_error_, nullptr);
  if (list_) {
    try {
      if (list_->IsOpen()) list_->WriteEndFrame(source_ ? source_->CurrentPosition() : 0);
      list_->Close();  // CloseListFile
    } catch (const FileError&) {
      if (!hand_over.error) hand_over.error = std::current_exception();
    }
    list_.reset();
  }
  progress_position_.store(0, std::memory_order_relaxed);
  shown_.Clear();
  running_ = false;
  hand_over.list_file = list_file_;
  hand_over.subtitle_file = ReplaceExtension(list_file_, subtitle_extension);
  return hand_over;
}

ExtractionStatus ExtractionRun::Status() const {
  ExtractionStatus status;
  if (const auto shown = shown_.Latest()) {
    status.date_text = StatusDateText(*shown);
    status.time_text = StatusTimeText(*shown);
  }
  status.progress_max = progress_max_.load(std::memory_order_relaxed);
  status.progress_position = progress_position_.load(std::memory_order_relaxed);
  status.records = records_.load(std::memory_order_relaxed);
  status.frames_read = source_ ? source_->CurrentPosition() : 0;
  return status;
}

}  // namespace tembrix
