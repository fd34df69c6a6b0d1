// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/recordings.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/base/calendar.h"
#include "core/base/integer_text.h"
#include "core/base/time_notation.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"

namespace tembrix {
namespace {

bool IsDated(const DvDateTime& value) { return !(value == DvDateTime{}); }

// The full year of the default two-digit-year window (FullYear), in 64 bits: a word of a
// hand-edited list may hold any 32-bit number.
int64_t WindowYear(int32_t year) {
  constexpr int64_t kStartYear = 1993;
  const int64_t full = kStartYear / 100 * 100 + int64_t{year};
  return full < kStartYear ? full + 100 : full;
}

int64_t SecondsOf(const DvDateTime& value) {
  return SecondsSinceEpoch(
      {WindowYear(value.year), value.month, value.day, value.hour, value.minute, value.second});
}

// Word `n` of line `index` as a number; raises ListLineError naming the file and the
// line, quoting the word as the subtitle run does (GB18030 converted, control characters
// escaped).
int32_t NumberAt(const DateTimeList& list, size_t index, int n) {
  try {
    return list.Number(index, n);
  } catch (const ListWordError& error) {
    throw ListLineError(list.FileName(), error);
  }
}

DvDateTime RecordValue(const DateTimeList& list, size_t index) {
  const ListRecord& line = list.Line(index);
  if ((line.numbers & 0x7E) == 0x7E) return list.ValueOf(line);
  for (int n = 2; n <= 7; ++n) NumberAt(list, index, n);  // raises for the first bad word
  return list.ValueOf(line);
}

// "H:MM:SS.mmm" of a frame count, rounded to the millisecond.
std::string ClockText(int64_t frames, FrameRate rate) {
  return SecondsText(FrameSeconds(frames, rate), TimeNotation::kDuration);
}

}  // namespace

std::string RecordingDateTimeText(const DvDateTime& value) {
  if (!IsDated(value)) return "--";
  return DateTimeText(
      {WindowYear(value.year), value.month, value.day, value.hour, value.minute, value.second});
}

std::vector<Recording> FindRecordings(const DateTimeList& lines, const RecordingOptions& options) {
  std::vector<Recording> recordings;
  if (lines.LineCount() < 2) return recordings;
  CheckRecordFrames(lines);
  const size_t records = lines.RecordCount();
  const int64_t end_frame = NumberAt(lines, records, 1);

  struct Record {
    int64_t frame;
    DvDateTime value;
  };
  std::vector<Record> list;
  list.reserve(records);
  for (size_t i = 0; i < records; ++i)
    list.push_back({NumberAt(lines, i, 1), RecordValue(lines, i)});

  // How far a dated record lies off the line of an earlier one: the difference of their
  // times less the time their frames lie apart. Within a recording it stays under a
  // second either way.
  const auto off_line = [&](const Record& record, const Record& earlier) {
    return static_cast<double>(SecondsOf(record.value) - SecondsOf(earlier.value)) -
           FrameSeconds(record.frame - earlier.frame, options.rate);
  };
  const auto breaks_from = [&](const Record& record, const Record& earlier) {
    return SecondsOf(record.value) < SecondsOf(earlier.value) ||
           off_line(record, earlier) > options.gap_seconds;
  };
  const auto on_line_of = [&](const Record& record, const Record& earlier) {
    return !breaks_from(record, earlier) &&
           off_line(record, earlier) >= -std::max(options.gap_seconds, 1.0);
  };
  // A glitch: the records from `first` on, which break from `earlier`, span less than a
  // second of frames before a dated record that is back on the line of `earlier`: a
  // misread of the tape, not a press of the record button.
  const auto glitch_end = [&](size_t first, const Record& earlier) -> size_t {
    for (size_t k = first + 1; k < list.size(); ++k) {
      // Shorter than a second: fewer frames than the rate gives in one.
      if ((list[k].frame - list[first].frame) * options.rate.den >= options.rate.num) break;
      if (IsDated(list[k].value) && on_line_of(list[k], earlier)) return k;
    }
    return first;
  };

  bool have_dated = false;
  Record last_dated{};
  for (size_t i = 0; i < list.size(); ++i) {
    const Record& record = list[i];
    bool starts = i == 0;
    if (IsDated(record.value) && have_dated && breaks_from(record, last_dated)) {
      const size_t back_on_line = glitch_end(i, last_dated);
      if (back_on_line != i) {
        i = back_on_line - 1;  // the glitch's records neither cut nor date the recording
        continue;
      }
      starts = true;
    }
    if (starts) {
      if (!recordings.empty()) recordings.back().last_frame = record.frame - 1;
      Recording recording;
      recording.number = static_cast<int>(recordings.size()) + 1;
      recording.first_frame = record.frame;
      recordings.push_back(recording);
    }
    if (IsDated(record.value)) {
      Recording& current = recordings.back();
      if (!IsDated(current.start)) current.start = record.value;
      current.end = record.value;
      have_dated = true;
      last_dated = record;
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
                      FrameSeconds(r.Frames(), rate));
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
