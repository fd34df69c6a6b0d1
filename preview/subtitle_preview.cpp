// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/subtitle_preview.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <array>
#include <optional>

#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/base/text_support.h"
#include "core/base/time_notation.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/scenarist/palette_colors.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/subtitle_walk.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"
#include "formats/text_subtitles.h"
#include "pictures/gui_fonts.h"
#include "pictures/scenarist_picture.h"
#include "pictures/stamp_box.h"
#include "pictures/subtitle_bitmap.h"
#include "preview/ass_preview.h"

namespace tembrix {
namespace {

// Cuts a date-time list into subtitles and draws one of them over a video frame as the viewer
// would see it. CutPreviewList keeps two versions of the list: the clock-corrected lines, which
// the record lookups read, and the prepared lines, from which WalkSubtitles makes the entries.
// DrawSubtitlePreview copies the frame as RGB888 and picks one of three drawing ways by format id:
// a DVD picture mixed by contrast, an ASS script handed to DrawAssScript, or plain text painted by
// Qt. Those helpers draw into the copy in place and count on its three bytes a pixel.
// ToDisplayAspect comes last, since subtitles are laid out at the stored size.
int32_t FrameOf(const DateTimeList& lines, size_t index) { return lines.Number(index, 1); }

// A key color of the pictures as a DVD player shows it: a palette entry at a contrast.
struct DvdColor {
  PaletteColor rgb{0, 0, 0};
  int contrast = 0;  // 0 transparent ... 15 opaque
};

// Settings out of range are pulled to the nearest valid value and not refused: index -1 reads
// entry 0, contrast 20 counts as 15.
DvdColor DvdColorOf(int index, int contrast) {
  const size_t entry =
      static_cast<size_t>(std::clamp(index, 0, static_cast<int>(kPaletteColors.size()) - 1));
  return {kPaletteColors[entry], std::clamp(contrast, 0, 15)};
}

// The two weights add up to 15 and the 7 rounds to nearest: color 255 over video 100 at contrast
// 10 gives (2550 + 500 + 7) / 15 = 203. Contrast 0 returns the video value, 15 the color.
uint8_t Mix(int color, int video, int contrast) {
  return static_cast<uint8_t>((color * contrast + video * (15 - contrast) + 7) / 15);
}

// Scenarist and spumux: the picture the format writes, its key colors given the palette
// entries and contrasts of the settings, laid over the frame where the player shows it.
void DrawDvdPicture(QImage& frame, const RecordTexts& stamp, const SubtitleJob& job) {
  const ScenaristSettings& scenarist = job.scenarist;
  CheckPictureNameTexts(stamp);  // the writers refuse such a record too
  const PictureGeometry geometry = SubtitlePictureGeometry(scenarist, job.stamp);
  // The lines are joined with CR LF, one of the breaks at which DrawSubBitmap splits text.
  const std::string text = ExpandStampTemplate(stamp, "\r\n", job.stamp);
  // Kept for each thread so that repeated previews reuse the pixel memory; the picture is drawn
  // anew on every call.
  thread_local IndexedPicture picture;
  DrawSubBitmap(
      ScenaristBitmapInfo(text, std::string(), geometry.width, geometry.height, scenarist),
      picture);

  std::array<std::optional<DvdColor>, 16> colors;  // by table entry; none: transparent
  // White, black, red and blue in the drawn picture merely mark background, font, inner and outer
  // border. The colors seen come from the settings, so this mapping has to agree with the colors
  // the picture is drawn in.
  colors[ColorTableIndex(kWhite)] =
      DvdColorOf(scenarist.background_color, scenarist.background_contrast);
  colors[ColorTableIndex(kBlack)] = DvdColorOf(scenarist.font_color, scenarist.font_contrast);
  colors[ColorTableIndex(kRed)] =
      DvdColorOf(scenarist.inner_border_color, scenarist.inner_border_contrast);
  colors[ColorTableIndex(kBlue)] =
      DvdColorOf(scenarist.outer_border_color, scenarist.outer_border_contrast);

  // Text-area pictures stand at (left, top); full-screen ones cover the frame. A
  // Scenarist script shows rows 2 to height - 2 of a full-screen picture (its
  // Pixel_Area and Display_Area), spumux all of them.
  const bool text_area = scenarist.picture_size == PictureSize::kTextArea;
  const int x0 = text_area ? scenarist.left : 0;
  const int y0 = text_area ? scenarist.top : 0;
  int first_row = 0;
  int last_row = picture.Height() - 1;
  if (!text_area && job.format_id == "scenarist") {
    // For a picture 576 rows high this shows rows 2 to 574 and leaves out rows 0, 1 and 575.
    first_row = 2;
    last_row = picture.Height() - 2;
  }
  for (int y = first_row; y <= last_row; ++y) {
    const int frame_y = y0 + y;
    // The offsets come from settings and the picture's size need not match the frame's, so rows
    // and pixels outside the frame are skipped before memory is touched.
    if (frame_y < 0 || frame_y >= frame.height()) continue;
    uint8_t* row = frame.scanLine(frame_y);
    const uint8_t* source = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const int frame_x = x0 + x;
      if (frame_x < 0 || frame_x >= frame.width()) continue;
      // The mask keeps the index within the 16 entries of the table.
      const std::optional<DvdColor>& color = colors[source[x] & 0x0F];
      if (!color || color->contrast == 0) continue;
      uint8_t* pixel = row + 3 * frame_x;
      pixel[0] = Mix(color->rgb.red, pixel[0], color->contrast);
      pixel[1] = Mix(color->rgb.green, pixel[1], color->contrast);
      pixel[2] = Mix(color->rgb.blue, pixel[2], color->contrast);
    }
  }
}

// ASS: the script the format writes for this one subtitle, drawn by libass.
void DrawAss(QImage& frame, const RecordTexts& stamp, const SubtitleJob& job) {
  const SubtitleFormatDescriptor& format = SubtitleFormatOf(job);
  const std::unique_ptr<SubtitleFormat> writer = format.make_writer(job, std::string());
  // The event of list frames 1 and 2, drawn in its first frame.
  std::string script = writer->Header();
  script += writer->Entry(1, 1, 2, stamp);
  script += writer->Footer();
  // A frame lasts 40 ms at 25 frames a second and about 33 ms at 29.97, so 10 ms stays inside the
  // first one.
  DrawAssScript(frame, script, 10);
}

// SRT, WebVTT, MicroDVD: the player decides the look; this is a plain one.
void DrawPlainText(QImage& frame, const RecordTexts& stamp, const SubtitleJob& job) {
  const std::vector<std::string> lines = SplitLines(SubtitleText(stamp, job.stamp, "\n"));
  if (lines.empty()) return;
  // Qt needs a GUI application object before fonts can be measured or drawn, so this precedes the
  // first QFont.
  EnsureGuiApplication();
  QFont font(QStringLiteral("sans-serif"));
  // Text size follows the frame: 36 pixels at 576 rows, 30 at 480, and 8 at the least.
  font.setPixelSize(std::max(8, frame.height() / 16));
  const QFontMetrics metrics(font);
  const qreal outline = std::max(2, frame.height() / 240);
  QPainterPath path;
  const int line_height = metrics.lineSpacing();
  // At 576 rows this is 544. The descent is taken off below, so it is the tails of the last line's
  // letters that reach this row.
  const int bottom = frame.height() - frame.height() / 18;  // the last line's baseline
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString line = QString::fromStdString(lines[i]);
    const int width = metrics.horizontalAdvance(line);
    // Lines stack upward from the bottom: with two lines, the first is raised by one line height
    // and the second by none.
    const int baseline =
        bottom - static_cast<int>(lines.size() - 1 - i) * line_height - metrics.descent();
    // A line wider than the frame gets a negative x and runs over both edges equally; nothing
    // wraps it.
    path.addText(QPointF((frame.width() - width) / 2.0, baseline), font, line);
  }
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen is centered on the glyph edge, so half its width falls inside the letters. Twice the
  // outline width leaves the wanted width outside, and the white fill has to come second to cover
  // the inner half.
  painter.strokePath(path,
                     QPen(Qt::black, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, Qt::white);
}

}  // namespace

PreviewStyle PreviewStyleOf(std::string_view format_id) {
  if (format_id == "scenarist" || format_id == "spumux") return PreviewStyle::kDvdPicture;
  if (format_id == "ass") return PreviewStyle::kAss;
  // An id not named above, unknown ones included, gets the plain style.
  return PreviewStyle::kPlainText;
}

std::string PreviewStyleDescription(std::string_view format_id) {
  switch (PreviewStyleOf(format_id)) {
    case PreviewStyle::kDvdPicture:
      return "DVD player (the picture in its palette colours, mixed by their contrasts)";
    case PreviewStyle::kAss:
      return "libass (as mpv, VLC and FFmpeg draw it)";
    case PreviewStyle::kPlainText:
      break;
  }
  return "plain player style (white, black outline, bottom centre; the player chooses the "
         "look)";
}

PreviewList LoadPreviewList(const std::string& list_file, const StampSettings& stamp) {
  try {
    // Loading and cutting both sit inside the try, so a bad word found in either step is reported
    // with the list's path.
    return CutPreviewList(DateTimeList::Load(list_file), stamp);
  } catch (const ListWordError& error) {
    throw ListLineError(list_file, error);
  }
}

PreviewList CutPreviewList(DateTimeList lines, const StampSettings& stamp) {
  PreviewList list;
  // The copy is made before PrepareRecords changes `lines`; the record lookups need the list with
  // its undated records still in place.
  list.lines = lines;
  CorrectClock(list.lines, ParseClockCorrection(stamp.records.clock_correction), stamp.start_year);
  PrepareRecords(lines, stamp.records, stamp.start_year);
  const int64_t count = static_cast<int64_t>(lines.LineCount());
  // An empty list has no end-frame line, and LineCount() - 1 below would wrap around.
  if (count == 0) return list;
  list.end_frame = FrameOf(lines, lines.LineCount() - 1);
  // As the run cuts them (WalkSubtitles).
  WalkSubtitles(
      lines, stamp.unit_of_change, stamp.records.undated_frames == UndatedFrames::kHide, nullptr,
      [&list](WalkedSubtitle& subtitle) {
        // The texts are moved out of the walker's subtitle, which is not read again in this
        // callback.
        list.entries.push_back({subtitle.start_frame, subtitle.end_frame, std::move(subtitle.stamp),
                                static_cast<int>(subtitle.record)});
      });
  // Records are named by their place in the loaded list; kCarry took the undated ones
  // out of `lines`, so their places are found again by frame.
  if (stamp.records.undated_frames == UndatedFrames::kCarry) {
    for (PreviewSubtitle& entry : list.entries) {
      // RecordAtFrame gives -1 for a frame before the first record; such an entry is given record
      // 0 so that it stays a usable index.
      entry.record = std::max(0, RecordAtFrame(list, entry.start_frame));
    }
  }
  return list;
}

int SubtitleAtFrame(const PreviewList& list, int64_t frame) {
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const PreviewSubtitle& entry = list.entries[i];
    // Both ends count: an entry from 10 to 19 shows on frames 10 and 19 but not on 20.
    if (frame >= entry.start_frame && frame <= entry.end_frame) return static_cast<int>(i);
  }
  return -1;
}

int RecordAtFrame(const PreviewList& list, int64_t frame) {
  int found = -1;
  // Writing i + 1 on the left leaves out the end-frame line and also holds for an empty list,
  // where count - 1 would wrap.
  for (size_t i = 0; i + 1 < list.lines.LineCount(); ++i) {
    // Stopping here relies on frames in ascending order. With records at 0, 50 and 120 and the end
    // at 200, frame 60 gives record 1 and frame 250 gives record 2.
    if (FrameOf(list.lines, i) > frame) break;
    found = static_cast<int>(i);
  }
  return found;
}

int RecordCount(const PreviewList& list) { return static_cast<int>(list.lines.RecordCount()); }

// The index is used unchecked, so a caller has to deal with the -1 of RecordAtFrame or
// RecordAtTime first.
int32_t RecordFrame(const PreviewList& list, int record) {
  return FrameOf(list.lines, static_cast<size_t>(record));
}

namespace {

// The record's date and time, or nullopt for one that is not a real date and time.
std::optional<CivilTime> RecordTime(const PreviewList& list, int record, int start_year) {
  if (list.lines.Line(static_cast<size_t>(record)).IsUndated()) return std::nullopt;
  const RecordTexts t = list.lines.Texts(static_cast<size_t>(record));
  try {
    const CivilTime time{FullYear(LocalStrToInt(t.year), start_year),
                         LocalStrToInt(t.month),
                         LocalStrToInt(t.day),
                         LocalStrToInt(t.hour),
                         LocalStrToInt(t.minute),
                         LocalStrToInt(t.second)};
    if (!IsValid(time)) return std::nullopt;
    return time;
  } catch (const Error&) {
    // Text that does not read as a number makes the record count as undated; one bad record does
    // not stop the preview.
    return std::nullopt;
  }
}

}  // namespace

std::string RecordDateText(const PreviewList& list, int record, int start_year) {
  const std::optional<CivilTime> time = RecordTime(list, record, start_year);
  if (!time) return "no date";
  return DateTimeText(*time);
}

bool RecordIsDated(const PreviewList& list, int record, int start_year) {
  return RecordTime(list, record, start_year).has_value();
}

int RecordAtTime(const PreviewList& list, int64_t seconds, int start_year) {
  int best = -1;
  int64_t best_time = 0;
  // Recording times need not rise along the list, so the whole of it is searched. With times 100,
  // 50 and 80, asking for 60 first takes record 0, then record 2. On equal times the earlier
  // record stays.
  for (int i = 0; i < RecordCount(list); ++i) {
    const std::optional<CivilTime> time = RecordTime(list, i, start_year);
    if (!time) continue;
    const int64_t at = SecondsSinceEpoch(*time);
    if (at < seconds) continue;
    if (best < 0 || at < best_time) {
      best = i;
      best_time = at;
    }
  }
  return best;
}

QImage FrameImage(const media::DecodedFrame& frame) {
  QImage image(frame.width, frame.height, QImage::Format_RGB888);
  for (int y = 0; y < frame.height; ++y) {
    // Copied row by row because QImage pads its rows to a multiple of 4 bytes while the decoded
    // rows are packed: 6 pixels take 18 bytes there and 20 here.
    std::copy_n(frame.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width) * 3,
                static_cast<size_t>(frame.width) * 3, image.scanLine(y));
  }
  return image;
}

QImage DrawSubtitlePreview(const QImage& frame, const RecordTexts* stamp, const SubtitleJob& job) {
  // A frame already in RGB888 shares its pixels with `shot` until the first write, when Qt
  // separates them; the caller's image is not changed.
  QImage shot = frame.convertToFormat(QImage::Format_RGB888);
  if (stamp == nullptr) return shot;
  switch (PreviewStyleOf(job.format_id)) {
    case PreviewStyle::kDvdPicture:
      DrawDvdPicture(shot, *stamp, job);
      break;
    case PreviewStyle::kAss:
      DrawAss(shot, *stamp, job);
      break;
    case PreviewStyle::kPlainText:
      DrawPlainText(shot, *stamp, job);
      break;
  }
  return shot;
}

QImage ToDisplayAspect(const QImage& frame, int32_t display_width, int32_t display_height) {
  // A display size of zero or less leaves the frame as it is, as does a size it already has.
  if (display_width <= 0 || display_height <= 0 ||
      (display_width == frame.width() && display_height == frame.height())) {
    return frame;
  }
  const QImage source = frame.convertToFormat(QImage::Format_RGB888);
  QImage shown(display_width, display_height, QImage::Format_RGB888);
  // Both row strides are passed along because QImage rows can carry padding bytes.
  media::ScaleRgb(source.constBits(), source.width(), source.height(),
                  static_cast<int32_t>(source.bytesPerLine()), shown.bits(), display_width,
                  display_height, static_cast<int32_t>(shown.bytesPerLine()));
  return shown;
}

}  // namespace tembrix
