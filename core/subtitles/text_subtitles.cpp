// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/text_subtitles.h"

#include "core/subtitles/stamp_template.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {

namespace {

// Appends `value` with at least `digits` digits, zero-padded.
void AppendPadded(std::string& text, int64_t value, int digits) {
  // Room for the 19 digits of the largest int64_t. `value` must not be negative, as its remainders
  // would give characters below '0'.
  char buffer[24];
  int n = 0;
  // Digits come out lowest first and are appended in reverse: 7 with two digits is stored as "70"
  // and appended as "07". The body runs at least once, so 0 still gives a digit.
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || n < digits);
  while (n > 0) text += buffer[--n];
}

}  // namespace

// For example, 3723045 units at 1000 per second, with two hour digits and a comma, give
// "01:02:03,045". Hours are not wrapped at 24.
std::string ClockText(int64_t units, int64_t units_per_second, int hour_digits, char separator) {
  if (units < 0) units = 0;
  const int64_t fraction = units % units_per_second;
  const int64_t seconds = units / units_per_second;
  const int fraction_digits = units_per_second >= 1000 ? 3 : units_per_second >= 100 ? 2 : 1;
  std::string text;
  text.reserve(16);
  AppendPadded(text, seconds / 3600, hour_digits);
  text += ':';
  AppendPadded(text, seconds / 60 % 60, 2);
  text += ':';
  AppendPadded(text, seconds % 60, 2);
  text += separator;
  AppendPadded(text, fraction, fraction_digits);
  return text;
}

std::string SubtitleText(const RecordTexts& stamp, const StampSettings& settings,
                         std::string_view line_break) {
  std::string expanded = ExpandStampTemplate(stamp, "\n", settings);
  // Most texts have no blank line and take the break as it is.
  if (line_break == "\n" && !expanded.empty() && expanded.front() != '\n' &&
      expanded.back() != '\n' && expanded.find("\n\n") == std::string::npos &&
      expanded.find_first_of(" \t\r") == std::string::npos) {
    return expanded;
  }
  // Text with a space or tab inside a line comes here too, since only the loop can tell it from a
  // blank line.
  std::string text;
  text.reserve(expanded.size() + 8);
  size_t pos = 0;
  while (true) {
    const size_t end = std::min(expanded.find('\n', pos), expanded.size());
    const std::string_view line(expanded.data() + pos, end - pos);
    // A blank line becomes a no-break space, because an empty line would end the cue early.
    // "a\n\nb" keeps three lines, and an empty text becomes a single no-break space.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      text += "\u00A0";
    } else {
      text += line;
    }
    // Leaving before the break is added keeps the text from ending in one.
    if (end == expanded.size()) break;
    text += line_break;
    pos = end + 1;
  }
  return text;
}

namespace {

class CueFormat : public SubtitleFormat {
 public:
  CueFormat(const CueStyle& style, StampSettings stamp, int tv_type)
      : style_(style), stamp_(std::move(stamp)), standard_(VideoStandardOf(tv_type)) {}
  std::string Header() override { return std::string(style_.header); }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    const std::string text = SubtitleText(stamp, stamp_, style_.line_break);
    std::string entry;
    entry.reserve(text.size() + 48);
    entry += std::to_string(counter);
    entry += style_.line_break;
    // Frames count from 1 and the end frame is inclusive, so frames 1 to 25 span the times of 0 to
    // 25 frames, and a subtitle starting at frame 26 begins exactly where this one ends. Widening
    // before the subtraction keeps the smallest int32_t from overflowing.
    entry += ClockText(FrameTime(int64_t{start_frame} - 1, 1000, standard_), 1000, 2,
                       style_.millisecond_separator);
    entry += " --> ";
    entry +=
        ClockText(FrameTime(end_frame, 1000, standard_), 1000, 2, style_.millisecond_separator);
    entry += style_.line_break;
    style_.append_text(entry, text);
    entry += style_.line_break;
    entry += style_.line_break;
    return entry;
  }

 private:
  const CueStyle style_;
  const StampSettings stamp_;
  // Held by reference, so what VideoStandardOf returns must outlive this object.
  const VideoStandard& standard_;
};

}  // namespace

std::unique_ptr<SubtitleFormat> MakeCueFormat(const CueStyle& style, StampSettings stamp,
                                              int tv_type) {
  return std::make_unique<CueFormat>(style, std::move(stamp), tv_type);
}

}  // namespace tembrix
