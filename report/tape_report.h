// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tape report: what a tape holds, recording by recording, from one reading of its
// frames (TapeReading): the recordings as `recordings` finds them in the list the frames
// make, cut also where the camcorder flags a start, each with its timecode range, its
// damage and a picture; and whether the list beside the video matches it. Written as a
// self-contained HTML page to look at or as JSON for other tools
// (docs/report.schema.json).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/frame_rate.h"
#include "core/dv/dv_date_time.h"
#include "core/dv/tape_marks.h"
#include "core/list/recordings.h"
#include "report/tape_reading.h"

namespace tembrix::report {

// One stretch of a recording's damage bar.
struct DamageSlice {
  int64_t frames = 0;
  int64_t video_blocks = 0;
  int64_t damaged_video_blocks = 0;
  int64_t audio_error_samples = 0;
  int64_t audio_error_blocks = 0;
};

// The recording's picture: a small JPEG (or PNG) of an early good frame.
struct Thumbnail {
  int64_t frame = 0;  // list frame number
  int32_t width = 0;
  int32_t height = 0;
  std::string mime_type;  // "image/jpeg" or "image/png"
  std::string bytes;
};

struct RecordingReport {
  Recording recording;
  std::optional<DvTimecode> first_timecode;  // of the first frame with one
  std::optional<DvTimecode> last_timecode;
  int64_t timecode_jumps = 0;  // breaks inside the recording (at frames past its first)
  int64_t timecode_repeats = 0;
  DamageTotals damage;
  std::vector<DamageSlice> bar;  // the recording's frames in order, in equal stretches
  std::optional<Thumbnail> thumbnail;
};

// The list beside the video compared with what its frames say.
struct ListComparison {
  std::string file;       // the list's name; "" when there is none beside the video
  std::string problem;    // why it could not be read, or ""
  int64_t end_frame = 0;  // its end-frame line
  DvDateTime first_date;  // its first and last dated records
  DvDateTime last_date;
  bool end_frame_matches = false;  // against the frames of the video
  bool first_date_matches = false;
  bool last_date_matches = false;
  bool Matches() const {
    return !file.empty() && problem.empty() && end_frame_matches && first_date_matches &&
           last_date_matches;
  }
};

struct TapeReport {
  std::string file_name;
  int64_t file_size = 0;
  std::string standard;  // "PAL" or "NTSC"
  std::string aspect;    // "4:3", "16:9" or "" when no picture was decoded
  DvAudioMode audio;
  FrameRate rate;
  int64_t frames = 0;  // the end frame, as the list counts frames
  DvDateTime first_date;
  DvDateTime last_date;
  ListComparison list;
  TapeMarks marks;
  // As list frame numbers: the camcorder's starts, and the frame of each timecode break
  // (marks.timecode_breaks, whose positions count the frames read).
  std::vector<int64_t> camera_starts;
  std::vector<int64_t> timecode_break_frames;
  std::vector<RecordingReport> recordings;
  ReadProblems problems;
};

struct ReportOptions {
  double gap_seconds = kDefaultChapterGapSeconds;
  bool thumbnails = true;
  int32_t thumbnail_width = 160;
  int bar_slices = 60;
};

// The report of a reading; thumbnails are decoded from the file again, one frame each (a
// frame the decoder cannot read leaves its recording without one). `list_file` is the
// list to compare ("" for none).
TapeReport MakeTapeReport(const TapeReading& tape, const std::string& list_file,
                          const ReportOptions& options = {});

// "TAPE.dvdt" beside the video "TAPE.avi", or "" when there is none.
std::string ListBesideVideo(const std::string& video_file);

// "01:02:03:04"-style texts of a recording's timecode range: "01:00:00:00 - 01:00:05:12",
// "--" without timecode.
std::string TimecodeRangeText(const RecordingReport& recording);

// What began a recording, in English: "start of tape", "date jump", "camcorder flag".
const char* RecordingCutText(RecordingCut cut);

// The report as a page: UTF-8, one file with its pictures in data: URIs and its style
// inline, no script, every text from the file (names, dates) escaped.
std::string ReportHtml(const TapeReport& report);

// The report as JSON (docs/report.schema.json), UTF-8, LF line ends.
std::string ReportJson(const TapeReport& report);

}  // namespace tembrix::report
