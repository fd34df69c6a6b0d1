// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview: one frame of the video with the subtitle over it as the subtitle's
// consumer shows it. The window and the command line both draw it with
// DrawSubtitlePreview, so they show the same picture.
//
//   media::DvFrameDecoder video(FindVideoOfList(list));          // or a named file
//   const PreviewList subtitles = LoadPreviewList(list, job.stamp);
//   const PreviewSubtitle& shown = subtitles.entries[n];
//   QImage shot = DrawSubtitlePreview(FrameImage(video.Decode(shown.start_frame)),
//                                     &shown.stamp, job);       // 720 x 576 / 480
//   shot = ToDisplayAspect(shot, frame.display_width, frame.display_height);

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/list/date_time_list.h"
#include "core/list/date_time_stamp.h"
#include "core/subtitles/subtitle_job.h"
#include "media/frame_decoder.h"

namespace tembrix {

// How a format's subtitles reach the screen.
enum class PreviewStyle {
  kDvdPicture,  // Scenarist, spumux: the picture in the palette colors and contrasts,
                // mixed with the video as a DVD player mixes subpictures
  kAss,         // ASS: rendered by libass, as mpv, VLC and FFmpeg show it
  kPlainText,   // SRT, WebVTT, MicroDVD: the player chooses; shown in a plain player
                // style, white with a black outline, bottom centre
};
PreviewStyle PreviewStyleOf(std::string_view format_id);

// What the preview shows for a format, for the command line: "DVD player (palette
// colours mixed by their contrasts)", "libass (as mpv, VLC and FFmpeg draw it)", "plain
// player style (white, black outline, bottom centre; the player chooses the look)".
std::string PreviewStyleDescription(std::string_view format_id);

// One subtitle of a list as a run makes it: from list frame start_frame to end_frame,
// its text from `stamp`, starting at record line `record`.
struct PreviewSubtitle {
  int32_t start_frame = 0;
  int32_t end_frame = 0;
  RecordTexts stamp;
  int record = 0;
};

struct PreviewList {
  // The list's lines with the clock correction applied: the dates as the subtitles show
  // them. Lines 0 to size-2 are records, the last is the end-frame line.
  DateTimeList lines;
  std::vector<PreviewSubtitle> entries;
  int32_t end_frame = 0;  // the end-frame line's frame
};

// The subtitles of a list file, cut as a run of `stamp` cuts them (clock correction,
// frames without a date, unit of change). Raises what DateTimeList::Load and
// PrepareRecords raise, naming the list.
PreviewList LoadPreviewList(const std::string& list_file, const StampSettings& stamp);
// The same from a list already read.
PreviewList CutPreviewList(DateTimeList lines, const StampSettings& stamp);

// The subtitle that shows on list frame `frame`, or -1 when none does.
int SubtitleAtFrame(const PreviewList& list, int64_t frame);
// The record line whose date and time is shown on frame `frame` (the last record at or
// before it), or -1 when the frame lies before the first record.
int RecordAtFrame(const PreviewList& list, int64_t frame);

// The number of record lines.
int RecordCount(const PreviewList& list);
// The frame of record line `record`.
int32_t RecordFrame(const PreviewList& list, int record);
// The date and time of record line `record` as "2003-12-25 14:30:05" (the year by the
// two-digit-year window of `start_year`), or "no date" for an undated record.
std::string RecordDateText(const PreviewList& list, int record, int start_year);
// Whether record line `record` holds a date (RecordDateText gives it, not "no date").
bool RecordIsDated(const PreviewList& list, int record, int start_year);
// The first record line recorded at `seconds` (since 1970-01-01) or, when none is, the
// one recorded soonest after it; -1 when every record lies before it.
int RecordAtTime(const PreviewList& list, int64_t seconds, int start_year);

// The decoded frame as an image (RGB888, its stored size).
QImage FrameImage(const media::DecodedFrame& frame);

// The frame with the subtitle of `stamp` drawn over it as the consumer of `job`'s
// format shows it, at the frame's stored size; `stamp` null draws no subtitle. Uses
// the job's template, names, font, colors, contrasts, borders, position, picture size
// and video standard; reads and writes no file. Raises the errors of the format's own
// writer for settings it refuses (a picture too large, a template that makes no text).
QImage DrawSubtitlePreview(const QImage& frame, const RecordTexts* stamp, const SubtitleJob& job);

// The stored frame scaled to its display size (the DV header's aspect).
QImage ToDisplayAspect(const QImage& frame, int32_t display_width, int32_t display_height);

}  // namespace tembrix
