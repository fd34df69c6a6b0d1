// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable GoogleTest output for the settings structs, so a failed whole-struct
// comparison shows which field differs.

#include <ostream>
#include <string>
#include <vector>

#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/video_standard.h"

namespace tembrix {

namespace printers {

// A length above 1 means something already follows the bracket, so a separator is due: "a" and "b"
// give [a|b], and an empty list gives [].
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text = "[";
  for (const std::string& line : lines) text += (text.size() > 1 ? "|" : "") + line;
  return text + "]";
}

}  // namespace printers

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads stand in the namespace
// of the settings types and not in printers. Fields are listed by hand: one added to a struct
// shows up in failure messages only once it is added here too.
inline void PrintTo(const StampSettings& s, std::ostream* out) {
  *out << "{template=" << printers::Joined(s.template_lines) << " am=" << s.am_symbol
       << " pm=" << s.pm_symbol << " start_year=" << s.start_year
       << " months=" << printers::Joined(s.month_names)
       << " weekdays=" << printers::Joined(s.weekday_names) << " first_day=" << s.first_day
       << " unit=" << static_cast<int>(s.unit_of_change) << "}";
}

// Colours and contrasts share one order, outer border, inner border, font, background, so the two
// groups can be read side by side. The four font style flags run together without separators: 1000
// is bold alone, 0100 italic alone. Each border shows its draw flag before the slash and its size
// after it.
inline void PrintTo(const ScenaristSettings& s, std::ostream* out) {
  *out << "{display_start=" << static_cast<int>(s.display_start)
       << " end_times=" << static_cast<int>(s.end_times)
       << " picture_size=" << static_cast<int>(s.picture_size) << " video=" << s.video_width << "x"
       << s.video_height << " left=" << s.left << " top=" << s.top
       << " colors=" << s.outer_border_color << "," << s.inner_border_color << "," << s.font_color
       << "," << s.background_color << " contrasts=" << s.outer_border_contrast << ","
       << s.inner_border_contrast << "," << s.font_contrast << "," << s.background_contrast
       << " inner=" << s.draw_inner_border << "/" << s.inner_border_size
       << " outer=" << s.draw_outer_border << "/" << s.outer_border_size
       << " font=" << s.font.face_name << "," << s.font.size_points << "," << s.font.style.bold
       << s.font.style.italic << s.font.style.underline << s.font.style.strike_out << ","
       << s.font.pitch << "," << s.font.color << "," << s.font.charset
       << " pictures=" << s.pictures_folder << "}";
}

// The word "forced" appears only when the flag is set, so its absence means false.
inline void PrintTo(const TvTypeChoice& c, std::ostream* out) {
  *out << "{type=" << c.type << (c.forced ? " forced" : "") << "}";
}

}  // namespace tembrix
