// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recordings of a tape: every press of the camcorder's record button starts one. A
// date-time list is cut into recordings where the recorded time jumps forward by more
// than a gap or goes backwards; frames without a date (all six fields 00) never cut, nor
// does a glitch: a stretch of less than a second whose time is off the line of the
// recording around it, when the recording goes on after it (a misread of the tape).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/frame_rate.h"
#include "core/dv/dv_date_time.h"
#include "core/list/date_time_list.h"

namespace tembrix {

// The default gap in seconds. Within one recording the time advances in step with the
// frames, so the measured jump stays under one second either way (the list keeps whole
// seconds only; only a recording's first record can start late in its second). A jump
// of more than a second is therefore a new recording, the rule capture tools such as
// dvgrab split tapes by ("anything backwards or greater than one second"); a capture
// that dropped over a second of frames reads as one too.
inline constexpr double kDefaultChapterGapSeconds = 1.0;

// What began a recording.
enum class RecordingCut : uint8_t {
  kFirst,        // the first recording of the list
  kDateJump,     // the recorded time jumped or went back
  kCameraStart,  // the camcorder flagged a recording start (REC ST) within steady dates
};

struct Recording {
  int number = 0;           // 1, 2, ...
  int64_t first_frame = 0;  // list frame numbers, counting from 1
  int64_t last_frame = 0;   // inclusive
  DvDateTime start;         // the first dated record; all zeros when none is dated
  DvDateTime end;           // the last dated record
  RecordingCut cut = RecordingCut::kFirst;
  int64_t Frames() const { return last_frame - first_frame + 1; }
};

struct RecordingOptions {
  double gap_seconds = kDefaultChapterGapSeconds;
  FrameRate rate;  // frames per second of the video the list was made from
};

// Cuts the records of a loaded list into recordings. A jump is the
// difference of two dated records' times less the time their frames lie apart, so a
// stretch of undated frames in between does not count as a jump. A glitch's records
// neither cut a recording nor become its start or end. Raises ListLineError ("FILE: line N:
// ...") for a word that is not a number, and for frames that do not increase
// (CheckRecordFrames). A list without records has no recordings.
std::vector<Recording> FindRecordings(const DateTimeList& list, const RecordingOptions& options);

// The same, also cut where the camcorder says a recording starts: `camera_starts` are list
// frame numbers (counting from 1) of the first frame of each run of frames whose REC ST
// flag is set (TapeMarks::recording_starts plus one), in any order. A flag cuts a
// recording where the dates do not, as dvgrab -autosplit does; a flag less than a second
// after the start of the recording it falls in is that start (a camcorder flags several
// first frames, and the new date may be read a frame late), and a date cut less than a
// second after a flag's cut takes its place, so that the recording starts with its new
// date. A flag among a glitch's records still cuts there. Flags at frame 1, before it or
// past the end frame change nothing; no flags give FindRecordings(list, options).
std::vector<Recording> FindRecordings(const DateTimeList& list, const RecordingOptions& options,
                                      std::span<const int64_t> camera_starts);

// "2003-12-25 14:30:05", or "--" for a value without a date.
std::string RecordingDateTimeText(const DvDateTime& value);

// The ways `recordings` prints them.
enum class RecordingsFormat { kTable, kCsv, kFfmetadata, kDvdauthor };

// The text of the recordings in one format, UTF-8 with LF line ends:
//   kTable       a header line and one aligned line per recording
//   kCsv         number,first_frame,start,end,duration_seconds
//   kFfmetadata  ";FFMETADATA1" and one [CHAPTER] per recording, titled with its start,
//                in the frame rate's time base (ffmpeg -i in -i chapters -map_chapters 1)
//   kDvdauthor   the chapter start times, comma-separated, for dvdauthor's chapters=""
std::string FormatRecordings(const std::vector<Recording>& recordings, RecordingsFormat format,
                             FrameRate rate);

// The timecode of a recording's first and last frames that carry one, as text
// ("01:00:00:00"), or "" when none does.
struct RecordingTimecodes {
  std::string first;
  std::string last;
};

// The same with the timecode range of each recording (`timecodes`, one a recording, when
// the video was read): the table gains a column "timecode" ("01:00:00:00-01:00:02:24",
// "--" without one), CSV the fields timecode_first and timecode_last (empty without);
// the other formats are as above.
std::string FormatRecordings(const std::vector<Recording>& recordings, RecordingsFormat format,
                             FrameRate rate, std::span<const RecordingTimecodes> timecodes);

}  // namespace tembrix
