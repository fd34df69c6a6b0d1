// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/recordings.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/base/calendar.h"
#include "core/base/integer_text.h"
#include "core/list/date_time_list.h"

namespace tembrix {
namespace {

bool IsDated(const DvDateTime& value) { return !(value == DvDateTime{}); }

int64_t SecondsOf(const DvDateTime& value) {
  return SecondsSinceEpoch(
      {FullYear(value.year), value.month, value.day, value.hour, value.minute, value.second});
}

DvDateTime RecordValue(std::string_view line) {
  return DvDateTime{StrToInt(ListWord(line, 2)), StrToInt(ListWord(line, 3)),
                    StrToInt(ListWord(line, 4)), StrToInt(ListWord(line, 5)),
                    StrToInt(ListWord(line, 6)), StrToInt(ListWord(line, 7))};
}

// "H:MM:SS.mmm" of a frame count.
std::string ClockText(int64_t frames, FrameRate rate) {
  return DurationText(FramesToSeconds(frames, rate));
}

}  // namespace

double FramesToSeconds(int64_t frames, FrameRate rate) {
  return static_cast<double>(frames) * static_cast<double>(rate.den) /
         static_cast<double>(rate.num);
}

std::string DurationText(double seconds) {
  const auto ms = static_cast<int64_t>(seconds * 1000.0 + 0.5);
  char text[48];
  std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d.%03d", ms / 3600000,
                static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                static_cast<int>(ms % 1000));
  return text;
}

std::string RecordingDateTimeText(const DvDateTime& value) {
  if (!IsDated(value)) return "--";
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", FullYear(value.year),
                value.month, value.day, value.hour, value.minute, value.second);
  return text;
}

std::vector<Recording> FindRecordings(const std::vector<std::string>& lines,
                                      const RecordingOptions& options) {
  std::vector<Recording> recordings;
  if (lines.size() < 2) return recordings;
  const size_t records = lines.size() - 1;
  const int64_t end_frame = StrToInt(ListWord(lines.back(), 1));

  bool have_dated = false;
  DvDateTime last_dated;
  int64_t last_dated_frame = 0;
  for (size_t i = 0; i < records; ++i) {
    const int64_t frame = StrToInt(ListWord(lines[i], 1));
    const DvDateTime value = RecordValue(lines[i]);
    bool starts = i == 0;
    if (IsDated(value) && have_dated) {
      const double jump = static_cast<double>(SecondsOf(value) - SecondsOf(last_dated)) -
                          FramesToSeconds(frame - last_dated_frame, options.rate);
      const bool backwards = SecondsOf(value) < SecondsOf(last_dated);
      starts = starts || backwards || jump > options.gap_seconds;
    }
    if (starts) {
      if (!recordings.empty()) recordings.back().last_frame = frame - 1;
      Recording recording;
      recording.number = static_cast<int>(recordings.size()) + 1;
      recording.first_frame = frame;
      recordings.push_back(recording);
    }
    if (IsDated(value)) {
      Recording& current = recordings.back();
      if (!IsDated(current.start)) current.start = value;
      current.end = value;
      have_dated = true;
      last_dated = value;
      last_dated_frame = frame;
    }
  }
  recordings.back().last_frame = std::max(end_frame, recordings.back().first_frame);
  return recordings;
}

std::string FormatRecordings(const std::vector<Recording>& recordings, RecordingsFormat format,
                             FrameRate rate) {
  std::string text;
  char line[256];
  switch (format) {
    case RecordingsFormat::kTable:
      text = "  #  first frame  start                end                  duration\n";
      for (const Recording& r : recordings) {
        std::snprintf(line, sizeof line, "%3d  %11" PRId64 "  %-19s  %-19s  %s\n", r.number,
                      r.first_frame, RecordingDateTimeText(r.start).c_str(),
                      RecordingDateTimeText(r.end).c_str(), ClockText(r.Frames(), rate).c_str());
        text += line;
      }
      break;
    case RecordingsFormat::kCsv:
      text = "number,first_frame,start,end,duration_seconds\n";
      for (const Recording& r : recordings) {
        std::snprintf(line, sizeof line, "%d,%" PRId64 ",%s,%s,%.3f\n", r.number, r.first_frame,
                      RecordingDateTimeText(r.start).c_str(), RecordingDateTimeText(r.end).c_str(),
                      FramesToSeconds(r.Frames(), rate));
        text += line;
      }
      break;
    case RecordingsFormat::kFfmetadata:
      // One time-base unit per frame: chapter bounds fall on frames exactly.
      text = ";FFMETADATA1\n";
      for (const Recording& r : recordings) {
        std::snprintf(line, sizeof line,
                      "\n[CHAPTER]\nTIMEBASE=%" PRId64 "/%" PRId64 "\nSTART=%" PRId64
                      "\nEND=%" PRId64 "\ntitle=%s\n",
                      rate.den, rate.num, r.first_frame - 1, r.last_frame,
                      RecordingDateTimeText(r.start).c_str());
        text += line;
      }
      break;
    case RecordingsFormat::kDvdauthor:
      for (const Recording& r : recordings) {
        if (!text.empty()) text += ',';
        text += ClockText(r.first_frame - 1, rate);
      }
      text += '\n';
      break;
  }
  return text;
}

}  // namespace tembrix
