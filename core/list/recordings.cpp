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
  return FindRecordings(lines, options, {});
}

std::vector<Recording> FindRecordings(const DateTimeList& lines, const RecordingOptions& options,
                                      std::span<const int64_t> camera_starts) {
  std::vector<Recording> recordings;
  if (lines.LineCount() < 2) return recordings;
  CheckRecordFrames(lines);
  const size_t records = lines.RecordCount();
  const int64_t end_frame = NumberAt(lines, records, 1);

  struct Record {
    int64_t frame;
    DvDateTime value;
    bool camera_start = false;  // the camcorder flags a recording start at this frame
    bool split = false;         // not a line of the list: a record cut in two at a flag
  };
  std::vector<Record> list;
  list.reserve(records + camera_starts.size());
  for (size_t i = 0; i < records; ++i)
    list.push_back({NumberAt(lines, i, 1), RecordValue(lines, i)});

  // A flag inside a record's frames cuts the record in two of the same value; the second
  // part starts at the flag.
  std::vector<int64_t> flags(camera_starts.begin(), camera_starts.end());
  std::sort(flags.begin(), flags.end());
  flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
  for (const int64_t flag : flags) {
    if (flag <= list.front().frame || flag > end_frame) continue;
    const auto after = std::upper_bound(list.begin(), list.end(), flag,
                                        [](int64_t f, const Record& r) { return f < r.frame; });
    const auto covering = after - 1;  // the last record at or before the flag
    if (covering->frame == flag) {
      covering->camera_start = true;
    } else {
      list.insert(after, {flag, covering->value, true, true});
    }
  }
  // Less than a second of frames from `from` to `to`.
  const auto within_a_second = [&](int64_t from, int64_t to) {
    return (to - from) * options.rate.den < options.rate.num;
  };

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
      if (!within_a_second(list[first].frame, list[k].frame)) break;
      if (IsDated(list[k].value) && on_line_of(list[k], earlier)) return k;
    }
    return first;
  };

  const auto start_recording = [&](int64_t first_frame, RecordingCut cut) {
    if (!recordings.empty()) recordings.back().last_frame = first_frame - 1;
    Recording recording;
    recording.number = static_cast<int>(recordings.size()) + 1;
    recording.first_frame = first_frame;
    recording.cut = cut;
    recordings.push_back(recording);
  };

  bool have_dated = false;
  Record last_dated{};
  for (size_t i = 0; i < list.size(); ++i) {
    const Record& record = list[i];
    bool starts = i == 0;
    RecordingCut cut = RecordingCut::kFirst;
    if (IsDated(record.value) && have_dated && breaks_from(record, last_dated)) {
      const size_t back_on_line = glitch_end(i, last_dated);
      if (back_on_line != i) {
        // The glitch's records neither cut nor date the recording; a flag among them
        // still cuts.
        for (size_t k = i; k < back_on_line; ++k) {
          if (list[k].camera_start &&
              !within_a_second(recordings.back().first_frame, list[k].frame))
            start_recording(list[k].frame, RecordingCut::kCameraStart);
        }
        i = back_on_line - 1;
        continue;
      }
      starts = true;
      cut = RecordingCut::kDateJump;
    }
    if (!starts && record.camera_start &&
        !within_a_second(recordings.back().first_frame, record.frame)) {
      starts = true;
      cut = RecordingCut::kCameraStart;
    }
    if (starts && cut == RecordingCut::kDateJump && recordings.size() > 1 &&
        recordings.back().cut == RecordingCut::kCameraStart &&
        within_a_second(recordings.back().first_frame, record.frame)) {
      // The date cut takes the place of the flag's: the frames since the flag go back to
      // the recording before, whose dates they carry.
      Recording& current = recordings.back();
      Recording& before = recordings[recordings.size() - 2];
      if (IsDated(current.end)) before.end = current.end;
      before.last_frame = record.frame - 1;
      current.first_frame = record.frame;
      current.start = current.end = DvDateTime{};
      current.cut = cut;
      starts = false;
    }
    if (starts) start_recording(record.frame, cut);
    if (IsDated(record.value)) {
      Recording& current = recordings.back();
      if (!IsDated(current.start)) current.start = record.value;
      current.end = record.value;
      // A split record only repeats the record before it: the line of the dates stays
      // that record's.
      if (!record.split) {
        have_dated = true;
        last_dated = record;
      }
    }
  }
  recordings.back().last_frame = std::max(end_frame, recordings.back().first_frame);
  return recordings;
}

std::string FormatRecordings(const std::vector<Recording>& recordings, RecordingsFormat format,
                             FrameRate rate, std::span<const RecordingTimecodes> timecodes) {
  if (format != RecordingsFormat::kTable && format != RecordingsFormat::kCsv)
    return FormatRecordings(recordings, format, rate);
  const bool table = format == RecordingsFormat::kTable;
  std::string text;
  char line[320];
  text = table
             ? "  #  first frame  start                end                  duration     timecode\n"
             : "number,first_frame,start,end,duration_seconds,timecode_first,timecode_last\n";
  for (size_t i = 0; i < recordings.size(); ++i) {
    const Recording& r = recordings[i];
    const RecordingTimecodes none;
    const RecordingTimecodes& tc = i < timecodes.size() ? timecodes[i] : none;
    if (table) {
      const std::string range = tc.first.empty() ? "--" : tc.first + "-" + tc.last;
      std::snprintf(line, sizeof line, "%3d  %11" PRId64 "  %-19s  %-19s  %-11s  %s\n", r.number,
                    r.first_frame, RecordingDateTimeText(r.start).c_str(),
                    RecordingDateTimeText(r.end).c_str(), ClockText(r.Frames(), rate).c_str(),
                    range.c_str());
    } else {
      std::snprintf(line, sizeof line, "%d,%" PRId64 ",%s,%s,%.3f,%s,%s\n", r.number, r.first_frame,
                    RecordingDateTimeText(r.start).c_str(), RecordingDateTimeText(r.end).c_str(),
                    FrameSeconds(r.Frames(), rate), tc.first.c_str(), tc.last.c_str());
    }
    text += line;
  }
  return text;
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
