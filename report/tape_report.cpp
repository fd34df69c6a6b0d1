// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/tape_report.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "media/frame_decoder.h"
#include "pictures/encoded_image.h"

namespace tembrix::report {
namespace {

// Builds the tape report from a finished TapeReading, an optional list file and pictures decoded
// from the video. MakeTapeReport parses the reading's own list bytes, takes the dated range from
// them, compares the list file with that, and then splits the tape into recordings. Each recording
// gets its damage, timecodes, damage bar and perhaps a thumbnail, found through positions in the
// reading's frames. A default DvDateTime stands for "no date" throughout, which is what this test
// relies on. A bad list file or an undecodable picture is noted or left out instead of ending the
// report.
bool IsDated(const DvDateTime& value) { return !(value == DvDateTime{}); }

// The first and last dated records of a list.
void DatedRange(const DateTimeList& list, DvDateTime& first, DvDateTime& last) {
  // An undated first also serves as the "nothing found yet" flag. The order is that of the
  // records, not of the calendar: undated, 2001, 1999 gives first 2001 and last 1999. Without
  // dated records both stay at the default.
  first = last = DvDateTime{};
  for (size_t i = 0; i < list.RecordCount(); ++i) {
    const DvDateTime value = list.Value(i);
    if (!IsDated(value)) continue;
    if (!IsDated(first)) first = value;
    last = value;
  }
}

ListComparison CompareList(const std::string& list_file, const TapeReport& report) {
  ListComparison comparison;
  comparison.file = list_file;
  // No list file means a comparison with neither results nor a problem text.
  if (list_file.empty()) return comparison;
  try {
    const DateTimeList list = DateTimeList::Load(list_file);
    // Caught by the Error handler below, so an empty list is reported in the same way as one that
    // fails to load.
    if (list.LineCount() == 0) throw Error("the list is empty");
    // The end frame stands on the line after the last record, hence the index RecordCount().
    comparison.end_frame = list.Number(list.RecordCount(), 1);
    DatedRange(list, comparison.first_date, comparison.last_date);
  } catch (const ListWordError& error) {
    comparison.problem = "line " + std::to_string(error.LineNumber()) + ": " + error.what();
    return comparison;
  } catch (const Error& error) {
    comparison.problem = error.what();
    return comparison;
  }
  // Reached only when the list was read; after a problem the match flags keep their defaults. Two
  // lists without any dates count as matching on both dates.
  comparison.end_frame_matches = comparison.end_frame == report.frames;
  comparison.first_date_matches = comparison.first_date == report.first_date;
  comparison.last_date_matches = comparison.last_date == report.last_date;
  return comparison;
}

// An early good frame: from a little way in (past the camcorder's first frames, often
// dark), the first without a damaged video block, else the least damaged of them.
size_t ThumbnailPosition(const TapeReading& tape, size_t first, size_t end) {
  // Needs end > first, which the caller checks through its count.
  const size_t count = end - first;
  // Half a second in, but at most a quarter of the recording. At 30000/1001 the whole divisions
  // give 29, then 14, so 100 frames skip 14 and 20 frames skip 5. Fewer than 4 frames skip none,
  // so from always stays below end.
  const size_t lead = std::min(
      count / 4, static_cast<size_t>(tape.rate.num / std::max<int64_t>(tape.rate.den, 1) / 2));
  const size_t from = first + lead;
  // Looks at no more than 250 frames, which bounds the search on a badly damaged recording.
  const size_t to = std::min(end, from + 250);
  size_t best = from;
  for (size_t p = from; p < to; ++p) {
    const int32_t damaged = tape.frames[p].damage.DamagedVideoBlocks();
    if (damaged == 0) return p;
    // The strict comparison keeps the earliest of equally damaged frames.
    if (damaged < tape.frames[best].damage.DamagedVideoBlocks()) best = p;
  }
  return best;
}

Thumbnail MakeThumbnail(const media::DecodedFrame& picture, int64_t frame, int32_t width) {
  const int32_t shown_width = picture.display_width > 0 ? picture.display_width : picture.width;
  // Height follows the display shape, not the stored pixels, and adding half the divisor rounds to
  // nearest. Width 200 for a display of 853 by 480 gives (96000 + 426) / 853 = 113, where plain
  // division gives 112. The 64-bit product avoids overflow, and a very flat picture still gets one
  // row.
  const int32_t height = std::max<int32_t>(
      1, static_cast<int32_t>((int64_t{width} * picture.display_height + shown_width / 2) /
                              shown_width));
  std::vector<uint8_t> small(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  media::ScaleRgb(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                  small.data(), width, height, width * 3);
  EncodedImage encoded = EncodeRgbImage(small.data(), width, height, width * 3);
  return {frame, width, height, std::move(encoded.mime_type), std::move(encoded.bytes)};
}

}  // namespace

std::string ListBesideVideo(const std::string& video_file) {
  std::filesystem::path path(video_file);
  // Only the last extension changes: "tape.avi" is looked up as "tape.dvdt" in the same folder.
  path.replace_extension(".dvdt");
  std::error_code error;
  // With the error_code overload a failed lookup counts as no file. The empty name returned then
  // makes MakeTapeReport skip the comparison.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  return path.string();
}

const char* RecordingCutText(RecordingCut cut) {
  switch (cut) {
    case RecordingCut::kFirst:
      return "start of tape";
    case RecordingCut::kDateJump:
      return "date jump";
    case RecordingCut::kCameraStart:
      return "camcorder flag";
  }
  return "";
}

std::string TimecodeRangeText(const RecordingReport& recording) {
  // Testing the first is enough, because TimecodeRange sets both or neither.
  if (!recording.first_timecode) return "--";
  return DvTimecodeText(*recording.first_timecode) + " - " +
         DvTimecodeText(*recording.last_timecode);
}

TapeReport MakeTapeReport(const TapeReading& tape, const std::string& list_file,
                          const ReportOptions& options) {
  TapeReport report;
  report.file_name = tape.file_name;
  report.file_size = tape.file_size;
  report.standard = tape.is_625 ? "PAL" : "NTSC";
  report.audio = tape.audio;
  report.rate = tape.rate;
  report.frames = tape.end_frame;
  report.marks = tape.marks;
  report.problems = tape.problems;
  report.camera_starts = tape.camera_starts;
  // A break holds an index into the frames read; the report shows list frame numbers instead.
  for (const TimecodeBreak& found : tape.marks.timecode_breaks)
    report.timecode_break_frames.push_back(tape.frame_numbers[static_cast<size_t>(found.frame)]);

  const DateTimeList list = DateTimeList::FromBytes(tape.list_bytes, tape.file_name);
  DatedRange(list, report.first_date, report.last_date);
  // CompareList reads report.frames and the two dates, so those must be filled in before this
  // call.
  report.list = CompareList(list_file, report);

  const std::vector<Recording> recordings = FindRecordings(
      list, {.gap_seconds = options.gap_seconds, .rate = tape.rate}, tape.camera_starts);
  // Opened at the first picture needed and then kept for the later recordings.
  std::unique_ptr<media::DvFrameDecoder> decoder;
  bool decodable = true;
  for (const Recording& recording : recordings) {
    RecordingReport entry;
    entry.recording = recording;
    const size_t first = tape.PositionOf(recording.first_frame);
    const size_t end = tape.PositionOf(recording.last_frame + 1);
    for (size_t p = first; p < end; ++p) AddDamage(entry.damage, tape.frames[p].damage);
    std::tie(entry.first_timecode, entry.last_timecode) =
        tape.TimecodeRange(recording.first_frame, recording.last_frame);
    for (const TimecodeBreak& found : tape.marks.timecode_breaks) {
      const size_t p = static_cast<size_t>(found.frame);
      // A break at the recording's first frame falls on the boundary and is not counted inside it,
      // though timecode_break_frames still lists it.
      if (p <= first || p >= end) continue;
      (found.kind == TimecodeBreakKind::kJump ? entry.timecode_jumps : entry.timecode_repeats)++;
    }
    const size_t count = end - first;
    // At least one slice is asked for but never more than there are frames, so no slice is empty.
    // A recording with no frames read gets no slices, and the division below is not reached.
    const size_t slices = std::min(count, static_cast<size_t>(std::max(options.bar_slices, 1)));
    for (size_t i = 0; i < slices; ++i) {
      DamageSlice slice;
      // Taking the bounds from i * count / slices covers each frame exactly once. Ten frames in 4
      // slices have bounds 0, 2, 5, 7, 10, so the slices hold 2, 3, 2 and 3 frames.
      for (size_t p = first + i * count / slices; p < first + (i + 1) * count / slices; ++p) {
        const DvFrameDamage& damage = tape.frames[p].damage;
        ++slice.frames;
        slice.video_blocks += damage.video_blocks;
        slice.damaged_video_blocks += damage.DamagedVideoBlocks();
        slice.audio_error_samples += damage.audio_error_samples;
        slice.audio_error_blocks += damage.audio_error_blocks;
      }
      entry.bar.push_back(slice);
    }
    // One picture a recording, and one for the tape's aspect without pictures. A frame
    // the decoder cannot read leaves its recording without a picture, not the report.
    if (count > 0 && (options.thumbnails || report.aspect.empty()) && decodable) {
      try {
        if (!decoder) decoder = std::make_unique<media::DvFrameDecoder>(tape.file_name);
        const size_t p = ThumbnailPosition(tape, first, end);
        const media::DecodedFrame picture = decoder->Decode(tape.frame_numbers[p]);
        // The first picture decoded sets the aspect for the whole tape; without thumbnails, no
        // further frame is decoded after that.
        if (report.aspect.empty()) report.aspect = picture.wide ? "16:9" : "4:3";
        if (options.thumbnails)
          entry.thumbnail = MakeThumbnail(picture, tape.frame_numbers[p], options.thumbnail_width);
      } catch (const SourceError&) {
        // A null decoder means opening failed, so later recordings do not try again. If only this
        // frame failed, the decoder exists and the next recording still gets its attempt.
        decodable = decoder != nullptr;  // a file the decoder cannot open gets no pictures
      }
    }
    report.recordings.push_back(std::move(entry));
  }
  return report;
}

}  // namespace tembrix::report
