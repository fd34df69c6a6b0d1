// SPDX-License-Identifier: GPL-3.0-or-later
// The tape report written out: the HTML page and the JSON document.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/text_support.h"
#include "core/base/time_notation.h"
#include "report/tape_report.h"

namespace tembrix::report {
namespace {

// ---- Shared texts --------------------------------------------------------------------

std::string DurationText(int64_t frames, FrameRate rate) {
  // The page shows a length as duration text; JsonSeconds writes the same FrameSeconds value as a
  // plain number.
  return SecondsText(FrameSeconds(frames, rate), TimeNotation::kDuration);
}

std::string RateText(FrameRate rate) {
  // The rate stays an exact fraction, such as 30000/1001, where a decimal would have to be
  // rounded.
  return std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four digits for each group of three bytes, a started group included: 4 bytes need (4 + 2) / 3
  // * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t word = 0;
    // Packs up to three bytes into 24 bits, the first one highest, with zeros for those past the
    // end. The cast to uint8_t matters: a negative char would set the higher bits of the word as
    // well.
    for (size_t k = 0; k < 3; ++k)
      word = word << 8 | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    // n bytes fill n + 1 digits and the rest is padding. The single byte "A" (0x41) makes the word
    // 0x410000, whose first two six-bit groups are both 16, so the result is "QQ==".
    for (size_t k = 0; k < 4; ++k) text += k <= n ? kDigits[(word >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return text;
}

// ---- HTML ----------------------------------------------------------------------------

// Text for element content and attribute values: the five characters that mean markup.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the & of an entity just written is not escaped again. Bytes of
  // UTF-8 sequences fall to the default case and pass unchanged.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A file name from anywhere: valid UTF-8 without control characters, then escaped.
std::string ShownName(std::string_view name) { return Escaped(ShownFileName(name)); }

std::string Count(int64_t value) {
  // Thousands with a thin space: 1 234 567.
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever the digits still to come are a multiple of three: for 1234567
    // before i = 1 (six left) and i = 4 (three left). The sign is added at the end so that it does
    // not take part in the grouping.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u2009";
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// "1 frame", "2 frames".
std::string Counted(int64_t value, const char* one, const char* many) {
  // Just the value 1 takes the singular, so zero reads "0 frames".
  return std::to_string(value) + " " + (value == 1 ? one : many);
}

std::string SizeText(int64_t bytes) {
  char text[64];
  // 1572864 bytes read "1.5 MiB", followed by the exact count in brackets.
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return std::string(text) + " (" + Count(bytes) + " bytes)";
}

// Placed unescaped inside the page's style element. The class names have to match those written by
// RecordingRow, DamageBar, ListText and ReportHtml; a renamed class loses its look without any
// error.
constexpr const char* kStyle = R"(
body{font:14px/1.4 "DejaVu Sans",Arial,sans-serif;color:#1b1b1b;margin:24px;background:#fff}
h1{font-size:22px;margin:0 0 4px}
h2{font-size:17px;margin:24px 0 8px}
.file{font-family:"DejaVu Sans Mono",monospace;word-break:break-all;color:#444}
table{border-collapse:collapse}
table.tape th{text-align:left;font-weight:600;padding:2px 16px 2px 0;vertical-align:top}
table.tape td{padding:2px 0}
table.recordings{width:100%}
table.recordings th{text-align:left;border-bottom:2px solid #888;padding:4px 8px;font-size:13px}
table.recordings td{border-bottom:1px solid #ddd;padding:6px 8px;vertical-align:middle}
td.number,td.duration{text-align:right;white-space:nowrap}
td.dates,td.timecode{white-space:nowrap;font-variant-numeric:tabular-nums}
img.thumb{display:block;border:1px solid #999}
.ok{color:#17692c}.bad{color:#a3161a;font-weight:600}
.counts{font-size:12px;color:#333}
td.damage{width:170px}
svg.bar{display:block;margin-bottom:2px}
.legend{font-size:12px;color:#555;margin-top:12px}
.legend span{display:inline-block;width:10px;height:10px;margin:0 4px 0 12px;vertical-align:middle}
tr{break-inside:avoid}
@media print{body{margin:0;font-size:11px}table.recordings th{border-bottom-color:#000}
img.thumb{width:112px;height:auto}table.recordings td{padding:4px}}
)";

std::string ListText(const ListComparison& list, const TapeReport& report) {
  // The cases run from least to most known: no list, a list with a problem, a full match, and then
  // the differences. The result is finished HTML, so names and messages are escaped here and the
  // caller inserts it as it is.
  if (list.file.empty()) return "no list beside the video";
  std::string text = ShownName(list.file) + ": ";
  // A list with a problem shows that alone; its frames and dates are not compared in the text.
  if (!list.problem.empty())
    return text + "<span class=\"bad\">" + Escaped(list.problem) + "</span>";
  if (list.Matches()) return text + "<span class=\"ok\">matches the video</span>";
  text += "<span class=\"bad\">does not match the video</span>";
  // The three tests are independent, so a list that differs in several ways gets each difference
  // named.
  if (!list.end_frame_matches)
    text += "; its end frame is " + Count(list.end_frame) + ", the video has " +
            Count(report.frames) + " frames";
  if (!list.first_date_matches)
    text += "; its first date is " + Escaped(RecordingDateTimeText(list.first_date)) +
            ", the video's " + Escaped(RecordingDateTimeText(report.first_date));
  if (!list.last_date_matches)
    text += "; its last date is " + Escaped(RecordingDateTimeText(list.last_date)) +
            ", the video's " + Escaped(RecordingDateTimeText(report.last_date));
  return text;
}

// The damage of a recording along its length: one column a stretch, red when any of its
// video blocks is damaged, higher the larger their share (from two fifths of the bar for
// one block to all of it when every block is), an orange mark above for audio errors.
std::string DamageBar(const RecordingReport& recording) {
  constexpr int kHeight = 16;
  // At least one slice, so that a recording without bar data still gets a viewBox of nonzero width
  // and shows the plain background.
  const size_t slices = std::max<size_t>(recording.bar.size(), 1);
  // The viewBox is one unit wide per slice and is stretched to 160 pixels, since
  // preserveAspectRatio is "none". With 40 slices each column is 4 pixels wide, and slice i simply
  // stands at x = i.
  std::string svg =
      "<svg class=\"bar\" xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"" +
      std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(slices) + " " +
      std::to_string(kHeight) +
      "\" preserveAspectRatio=\"none\" role=\"img\"><title>damage over the "
      "recording</title><rect width=\"" +
      std::to_string(slices) + "\" height=\"" + std::to_string(kHeight) + "\" fill=\"#dfe9df\"/>";
  char rect[160];
  for (size_t i = 0; i < recording.bar.size(); ++i) {
    const DamageSlice& slice = recording.bar[i];
    // The second test keeps the division below from having a zero divisor.
    if (slice.damaged_video_blocks > 0 && slice.video_blocks > 0) {
      const double share =
          static_cast<double>(slice.damaged_video_blocks) / static_cast<double>(slice.video_blocks);
      // The top 3 units are kept for the audio mark, which leaves 13. A share of one half gives 13
      // * 0.7 = 9.1, drawn from y = 6.9; a share of 1 gives 13, drawn from y = 3.
      const double height = (kHeight - 3) * (0.4 + 0.6 * share);
      std::snprintf(rect, sizeof rect,
                    "<rect class=\"video-damage\" x=\"%zu\" y=\"%.2f\" width=\"1\" height=\"%.2f\" "
                    "fill=\"#c62828\"/>",
                    i, kHeight - height, height);
      svg += rect;
    }
    // Tested apart from the video damage, so a slice can carry both marks. This one fills y = 0 to
    // 3, just above the tallest red column.
    if (slice.audio_error_samples > 0 || slice.audio_error_blocks > 0) {
      std::snprintf(rect, sizeof rect,
                    "<rect class=\"audio-damage\" x=\"%zu\" y=\"0\" width=\"1\" height=\"3\" "
                    "fill=\"#ef8f00\"/>",
                    i);
      svg += rect;
    }
  }
  return svg + "</svg>";
}

// Builds one table row. The order of its seven cells has to follow the column headings that
// ReportHtml writes; adding or moving a cell means changing both.
std::string RecordingRow(const RecordingReport& entry, FrameRate rate) {
  const Recording& r = entry.recording;
  const DamageTotals& d = entry.damage;
  std::string row = "<tr class=\"recording\" id=\"recording-" + std::to_string(r.number) + "\">";
  row += "<td class=\"number\">" + std::to_string(r.number) + "</td>";
  row += "<td class=\"picture\">";
  // Without a thumbnail the cell is written empty, which keeps the cells after it under their
  // headings.
  if (entry.thumbnail) {
    const Thumbnail& t = *entry.thumbnail;
    // The picture is embedded as a data URI, so the page needs no image files beside it.
    row += "<img class=\"thumb\" width=\"" + std::to_string(t.width) + "\" height=\"" +
           std::to_string(t.height) + "\" alt=\"frame " + std::to_string(t.frame) +
           "\" src=\"data:" + t.mime_type + ";base64," + Base64(t.bytes) + "\">";
  }
  row += "</td>";
  row += "<td class=\"dates\"><span class=\"start\">" + Escaped(RecordingDateTimeText(r.start)) +
         "</span><br>to <span class=\"end\">" + Escaped(RecordingDateTimeText(r.end)) +
         "</span></td>";
  row += "<td class=\"duration\">" + DurationText(r.Frames(), rate) +
         "<br><span class=\"counts\">frames <span class=\"first-frame\">" +
         std::to_string(r.first_frame) + "</span>&ndash;<span class=\"last-frame\">" +
         std::to_string(r.last_frame) + "</span></span></td>";
  row += "<td class=\"timecode\">";
  // The first and last timecode have to be set together: the last is read here after a test of the
  // first alone.
  if (entry.first_timecode) {
    row += "<span class=\"timecode-first\">" + DvTimecodeText(*entry.first_timecode) +
           "</span><br>to <span class=\"timecode-last\">" + DvTimecodeText(*entry.last_timecode) +
           "</span>";
  } else {
    row += "--";
  }
  // When either count is above zero both are shown: no jumps and one repeat read "0 timecode
  // jumps, 1 repeat".
  if (entry.timecode_jumps > 0 || entry.timecode_repeats > 0)
    row += "<br><span class=\"counts\"><span class=\"timecode-jumps\">" +
           std::to_string(entry.timecode_jumps) + "</span> timecode " +
           (entry.timecode_jumps == 1 ? "jump" : "jumps") + ", <span class=\"timecode-repeats\">" +
           std::to_string(entry.timecode_repeats) + "</span> " +
           (entry.timecode_repeats == 1 ? "repeat" : "repeats") + "</span>";
  row += "</td>";
  // The bar is drawn from entry.bar and the numbers come from entry.damage. Nothing here compares
  // the two, so whoever fills the report has to take both from the same frames.
  row += "<td class=\"damage\">" + DamageBar(entry) +
         "<span class=\"counts\"><span class=\"damaged-video-blocks\">" +
         std::to_string(d.DamagedVideoBlocks()) +
         "</span> damaged video blocks in <span "
         "class=\"frames-with-video-damage\">" +
         std::to_string(d.frames_with_video_damage) + "</span> " +
         (d.frames_with_video_damage == 1 ? "frame" : "frames") +
         ", <span class=\"audio-error-samples\">" + std::to_string(d.audio_error_samples) +
         "</span> audio error samples</span></td>";
  row += "<td class=\"cut\">" + std::string(RecordingCutText(r.cut)) + "</td>";
  return row + "</tr>\n";
}

// ---- JSON ----------------------------------------------------------------------------

std::string Json(std::string_view text) {
  // Returns the text with its surrounding quotes. Bytes from 0x80 up pass unchanged, so the text
  // has to be valid UTF-8 for the document to be valid JSON.
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly pass the test
    // for control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The name goes through ShownFileName as on the page, but then takes JSON escapes in place of HTML
// ones.
std::string JsonName(std::string_view name) { return Json(ShownFileName(name)); }

std::string JsonDate(const DvDateTime& value) {
  // A value equal to a default-made DvDateTime stands for no date and is written as null, without
  // quotes.
  return value == DvDateTime{} ? "null" : Json(RecordingDateTimeText(value));
}

std::string JsonTimecode(const std::optional<DvTimecode>& value) {
  return value ? Json(DvTimecodeText(*value)) : "null";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

std::string JsonSeconds(int64_t frames, FrameRate rate) {
  char text[48];
  // Three decimals, written as a number without quotes: 100 frames at 30000/1001 give 3.337.
  std::snprintf(text, sizeof text, "%.3f", FrameSeconds(frames, rate));
  return text;
}

// `indent` is the depth of the line that holds the key. Members go two spaces deeper and the
// closing brace returns to it; the opening brace takes none because it follows the key on the same
// line.
std::string JsonDamage(const DamageTotals& d, const std::string& indent) {
  std::string out = "{\n";
  out += indent + "  \"frames\": " + std::to_string(d.frames) + ",\n";
  out += indent + "  \"frames_with_video_damage\": " + std::to_string(d.frames_with_video_damage) +
         ",\n";
  out += indent + "  \"frames_with_audio_errors\": " + std::to_string(d.frames_with_audio_errors) +
         ",\n";
  out += indent + "  \"video_blocks\": " + std::to_string(d.video_blocks) + ",\n";
  out += indent + "  \"damaged_video_blocks\": " + std::to_string(d.DamagedVideoBlocks()) + ",\n";
  out += indent + "  \"video_blocks_by_status\": [";
  // The position in this array is the status itself, so zero counts are written too.
  for (size_t s = 0; s < d.video_blocks_by_status.size(); ++s) {
    if (s > 0) out += ", ";
    out += std::to_string(d.video_blocks_by_status[s]);
  }
  out += "],\n";
  out += indent + "  \"audio_error_blocks\": " + std::to_string(d.audio_error_blocks) + ",\n";
  // The last member has no comma after it; a member added below has to move that comma.
  out += indent + "  \"audio_error_samples\": " + std::to_string(d.audio_error_samples) + "\n";
  return out + indent + "}";
}

// These words are values in the JSON document, kept apart from the wording that RecordingCutText
// gives for the page. Changing one changes what programs reading the report have to match.
const char* CutName(RecordingCut cut) {
  switch (cut) {
    case RecordingCut::kFirst:
      return "first";
    case RecordingCut::kDateJump:
      return "date_jump";
    case RecordingCut::kCameraStart:
      return "camera_start";
  }
  // Reached just for a value outside the enumerators. With no default case above, compilers can
  // warn when a new enumerator is not handled.
  return "";
}

}  // namespace

std::string ReportHtml(const TapeReport& report) {
  // Escaped once here and then used in both the title and the heading block.
  const std::string name = ShownName(report.file_name);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"tembrix-cli report\">\n"
      "<title>Tape report: " +
      name + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  page += "<h1>Tape report</h1>\n<div class=\"file\" id=\"file\">" + name + "</div>\n";
  page += "<h2>The tape</h2>\n<table class=\"tape\">\n";
  // Adds one line to the tape table. The value goes in as ready HTML, since some callers pass
  // spans, so text that may hold markup characters has to be escaped before the call.
  const auto row = [&page](const char* id, const char* label, const std::string& value) {
    page +=
        "<tr><th>" + std::string(label) + "</th><td id=\"" + id + "\">" + value + "</td></tr>\n";
  };
  row("size", "Size", SizeText(report.file_size));
  row("standard", "Standard", report.standard + " (" + RateText(report.rate) + " frames a second)");
  // A missing aspect shows as two dashes here, while ReportJson writes null.
  row("aspect", "Aspect", report.aspect.empty() ? "--" : report.aspect);
  row("audio", "Audio", Escaped(AudioModeText(report.audio)));
  row("frames", "Frames", std::to_string(report.frames));
  row("duration", "Duration", DurationText(report.frames, report.rate));
  row("dates", "Recorded",
      Escaped(RecordingDateTimeText(report.first_date)) + " to " +
          Escaped(RecordingDateTimeText(report.last_date)));
  row("recording-count", "Recordings", std::to_string(report.recordings.size()));
  row("list", "Date-time list", ListText(report.list, report));
  const DamageTotals& d = report.marks.damage;
  row("damage", "Damage",
      "<span class=\"damaged-video-blocks\">" + std::to_string(d.DamagedVideoBlocks()) +
          "</span> of " + Count(d.video_blocks) + " video blocks damaged in " +
          Counted(d.frames_with_video_damage, "frame", "frames") + "; " +
          Counted(d.audio_error_samples, "audio error sample", "audio error samples") + " in " +
          Counted(d.frames_with_audio_errors, "frame", "frames"));
  int64_t jumps = 0;
  // Each comparison adds 1 or 0. A break that is not a jump counts as a repeat: five breaks with
  // two jumps leave three repeats.
  for (const TimecodeBreak& found : report.marks.timecode_breaks)
    jumps += found.kind == TimecodeBreakKind::kJump;
  const int64_t repeats = static_cast<int64_t>(report.marks.timecode_breaks.size()) - jumps;
  // A tape on which no frame carries a timecode says "none", which differs from "0 jumps, 0
  // repeats" for a tape whose timecode runs without a break.
  row("timecode", "Timecode",
      report.marks.frames_with_timecode == 0
          ? std::string("none")
          : Counted(jumps, "jump", "jumps") + ", " + Counted(repeats, "repeat", "repeats"));
  row("camera-starts", "Camcorder starts", std::to_string(report.camera_starts.size()));
  // The row appears just when there is something to tell. The part about the index depends on
  // frames_listed alone, so a file can report its missing end together with "0 unreadable frames".
  if (report.problems.unreadable_frames > 0 || report.problems.frames_listed > 0)
    row("problems", "Read problems",
        std::to_string(report.problems.unreadable_frames) + " unreadable frames" +
            (report.problems.frames_listed > 0
                 ? "; the file ends after frame " + std::to_string(report.problems.frames_present) +
                       " of the " + std::to_string(report.problems.frames_listed) +
                       " its index lists"
                 : std::string()));
  page +=
      "</table>\n<h2>Recordings</h2>\n<table class=\"recordings\">\n<thead><tr><th>#</th>"
      "<th>Picture</th><th>Recorded</th><th>Duration</th>"
      "<th>Timecode</th><th>Damage</th><th>Split by</th></tr></thead>\n<tbody>\n";
  // One row for each recording, in the order the report holds them; with none the table keeps its
  // headings and an empty body.
  for (const RecordingReport& entry : report.recordings) page += RecordingRow(entry, report.rate);
  // The three colors repeat the fills used in DamageBar and have to change together with them.
  page +=
      "</tbody>\n</table>\n<div class=\"legend\">Damage bar: "
      "<span style=\"background:#c62828\"></span>damaged video blocks (height: their share)"
      "<span style=\"background:#ef8f00\"></span>audio errors"
      "<span style=\"background:#dfe9df\"></span>no damage</div>\n</body>\n</html>\n";
  return page;
}

// The document is put together as text, so commas and braces are kept right by hand: the last
// member of each object has none, and list items after the first write theirs in front. Names and
// texts go through Json or JsonName, which add the quotes; numbers and null are written bare.
std::string ReportJson(const TapeReport& report) {
  std::string out = "{\n  \"report\": \"tembrix tape report\",\n  \"version\": 1,\n";
  out += "  \"tape\": {\n";
  out += "    \"file\": " + JsonName(report.file_name) + ",\n";
  out += "    \"size_bytes\": " + std::to_string(report.file_size) + ",\n";
  out += "    \"standard\": " + Json(report.standard) + ",\n";
  out += "    \"frame_rate\": " + Json(RateText(report.rate)) + ",\n";
  out += "    \"aspect\": " + (report.aspect.empty() ? std::string("null") : Json(report.aspect)) +
         ",\n";
  // The audio mode is an object when audio is present and null otherwise, so a reader has to test
  // it before looking inside.
  out +=
      "    \"audio\": " +
      (report.audio.present ? "{\"sample_rate\": " + std::to_string(report.audio.sample_rate) +
                                  ", \"bits\": " + std::to_string(report.audio.bits) +
                                  ", \"channels\": " + std::to_string(report.audio.channels) + "}"
                            : std::string("null")) +
      ",\n";
  out += "    \"frames\": " + std::to_string(report.frames) + ",\n";
  out += "    \"duration_seconds\": " + JsonSeconds(report.frames, report.rate) + ",\n";
  out += "    \"first_date\": " + JsonDate(report.first_date) + ",\n";
  out += "    \"last_date\": " + JsonDate(report.last_date) + ",\n";
  out +=
      "    \"frames_with_timecode\": " + std::to_string(report.marks.frames_with_timecode) + ",\n";
  out += "    \"frames_with_start_flag\": " + std::to_string(report.marks.frames_with_start_flag) +
         ",\n";
  out += "    \"camera_starts\": [";
  // The comma stands before each item but the first, so an empty list gives [].
  for (size_t i = 0; i < report.camera_starts.size(); ++i)
    out += (i ? ", " : "") + std::to_string(report.camera_starts[i]);
  out += "],\n    \"timecode_breaks\": [";
  // timecode_break_frames runs beside timecode_breaks: entry i of one belongs to entry i of the
  // other. Both need the same order, and the first at least as many entries, as the index is not
  // checked.
  for (size_t i = 0; i < report.marks.timecode_breaks.size(); ++i) {
    const TimecodeBreak& found = report.marks.timecode_breaks[i];
    out += std::string(i ? "," : "") +
           "\n      {\"frame\": " + std::to_string(report.timecode_break_frames[i]) +
           ", \"kind\": " + (found.kind == TimecodeBreakKind::kJump ? "\"jump\"" : "\"repeat\"") +
           ", \"previous\": " + Json(DvTimecodeText(found.previous)) +
           ", \"current\": " + Json(DvTimecodeText(found.current)) + "}";
  }
  // With no breaks the bracket closes on the same line; otherwise it goes on a line of its own
  // below the items.
  out += report.marks.timecode_breaks.empty() ? "],\n" : "\n    ],\n";
  out += "    \"unreadable_frames\": " + std::to_string(report.problems.unreadable_frames) + ",\n";
  // The four spaces match the depth of this key, and the brace after it closes the "tape" object.
  out += "    \"damage\": " + JsonDamage(report.marks.damage, "    ") + "\n  },\n";
  const ListComparison& list = report.list;
  if (list.file.empty()) {
    out += "  \"list\": null,\n";
  } else {
    out += "  \"list\": {\n    \"file\": " + JsonName(list.file) + ",\n";
    // Unlike ListText, this goes on after a problem and writes the remaining fields too, so a
    // reader should look at "problem" before using the frames and dates.
    out += "    \"problem\": " + (list.problem.empty() ? std::string("null") : Json(list.problem)) +
           ",\n";
    out += "    \"end_frame\": " + std::to_string(list.end_frame) + ",\n";
    out += "    \"first_date\": " + JsonDate(list.first_date) + ",\n";
    out += "    \"last_date\": " + JsonDate(list.last_date) + ",\n";
    out += "    \"end_frame_matches\": " + JsonBool(list.end_frame_matches) + ",\n";
    out += "    \"first_date_matches\": " + JsonBool(list.first_date_matches) + ",\n";
    out += "    \"last_date_matches\": " + JsonBool(list.last_date_matches) + ",\n";
    out += "    \"matches\": " + JsonBool(list.Matches()) + "\n  },\n";
  }
  out += "  \"recordings\": [";
  for (size_t i = 0; i < report.recordings.size(); ++i) {
    const RecordingReport& entry = report.recordings[i];
    const Recording& r = entry.recording;
    out += std::string(i ? "," : "") + "\n    {\n";
    out += "      \"number\": " + std::to_string(r.number) + ",\n";
    out += "      \"first_frame\": " + std::to_string(r.first_frame) + ",\n";
    out += "      \"last_frame\": " + std::to_string(r.last_frame) + ",\n";
    out += "      \"frames\": " + std::to_string(r.Frames()) + ",\n";
    out += "      \"start\": " + JsonDate(r.start) + ",\n";
    out += "      \"end\": " + JsonDate(r.end) + ",\n";
    out += "      \"duration_seconds\": " + JsonSeconds(r.Frames(), report.rate) + ",\n";
    out += "      \"cut\": " + Json(CutName(r.cut)) + ",\n";
    // First and last are written independently here, each null when not set.
    out += "      \"timecode_first\": " + JsonTimecode(entry.first_timecode) + ",\n";
    out += "      \"timecode_last\": " + JsonTimecode(entry.last_timecode) + ",\n";
    out += "      \"timecode_jumps\": " + std::to_string(entry.timecode_jumps) + ",\n";
    out += "      \"timecode_repeats\": " + std::to_string(entry.timecode_repeats) + ",\n";
    // Just the frame number is given; the picture's bytes go into the HTML page alone.
    out += "      \"thumbnail_frame\": " +
           (entry.thumbnail ? std::to_string(entry.thumbnail->frame) : std::string("null")) + ",\n";
    // The same totals as for the tape, two levels deeper. The slices of the damage bar are not
    // part of the JSON.
    out += "      \"damage\": " + JsonDamage(entry.damage, "      ") + "\n    }";
  }
  // Closes the array and the whole document, again on the same line when there are no recordings.
  out += report.recordings.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace tembrix::report
