// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/stamp_box.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/subtitles/placeholders.h"
#include "core/subtitles/stamp_template.h"
#include "pictures/gui_fonts.h"

namespace tembrix {
namespace {

int TextWidth(const QFontMetrics& metrics, const std::string& text) {
  return metrics.horizontalAdvance(QString::fromStdString(text));
}

// The first of the widest names; the empty text for an empty list.
std::string WidestName(const QFontMetrics& metrics, const std::vector<std::string>& names) {
  std::string widest;
  int widest_width = 0;
  for (const std::string& name : names) {
    const int width = TextWidth(metrics, name);
    if (width > widest_width) {
      widest = name;
      widest_width = width;
    }
  }
  return widest;
}

}  // namespace

StampBox MeasureStampBox(const SubtitleFont& font, int32_t border_sum, const StampSettings& stamp) {
  const QFontMetrics metrics(SubtitleQFont(font.face_name, font.size_points, font.style));
  // Equal widths choose the PM symbol.
  const std::string& am_pm =
      TextWidth(metrics, stamp.am_symbol) > TextWidth(metrics, stamp.pm_symbol) ? stamp.am_symbol
                                                                                : stamp.pm_symbol;
  const std::string month = WidestName(metrics, stamp.month_names);
  const std::string weekday = WidestName(metrics, stamp.weekday_names);

  // The widest text each placeholder can stand for, in the order of kPlaceholders.
  const std::array<std::string_view, kPlaceholderCount> widest_values = {
      "00",    "00",    "00",  "00", "00", "00",
      "00",    "00",    "00",  "00", "00", "00",  // hours to seconds
      am_pm,   am_pm,                             // {AM} {PM}
      "0000",  "0000",                            // {Y} {y}
      "00",    "00",    month,                    // {N} {NN} {n}
      "00",    "00",    "00",  "00",              // days
      weekday, weekday,                           // {DW} {dw}
  };

  int64_t max_width = 0;
  std::string scratch;
  for (std::string line : stamp.template_lines) {
    for (size_t p = 0; p < kPlaceholderCount; ++p) {
      if (!ReplaceAll(line, kPlaceholders[p], widest_values[p], scratch, kMaxStampTextBytes)) {
        throw StampTextTooLong(stamp);
      }
    }
    max_width = std::max<int64_t>(max_width, TextWidth(metrics, line));
  }
  // The text cell height is the same for every string of the font.
  const int64_t text_height = metrics.height();
  const int64_t b = border_sum;
  const int64_t lines = static_cast<int64_t>(stamp.template_lines.size());
  return StampBox{static_cast<int32_t>(max_width + 2 * b + 4),
                  static_cast<int32_t>((text_height + 2 * b + 4) * lines)};
}

PictureGeometry SubtitlePictureGeometry(const ScenaristSettings& scenarist,
                                        const StampSettings& stamp) {
  if (scenarist.picture_size != PictureSize::kTextArea) {
    return FullScreenGeometry(scenarist.video_width, scenarist.video_height);
  }
  const StampBox box = MeasureStampBox(scenarist.font, BorderSum(scenarist), stamp);
  // A template of no lines measures no height; only a box too large is refused.
  CheckPictureSize(box.width, std::max(box.height, 1), MessageId::kMeasuredSubtitlePicture);
  return TextAreaGeometry(box.width, box.height, scenarist.left, scenarist.top);
}

}  // namespace tembrix
