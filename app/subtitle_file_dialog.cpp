// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/subtitle_file_dialog.h"

namespace tembrix::app {
namespace {

// Looks a format id up in a fixed table of dialog titles and filters, with general texts for an id
// that has no row.
struct DialogRow {
  std::string_view format_id;
  const char* title;
  const char* filter;
};

// The rows hold literals, so the views and pointers stay valid for the whole run.
constexpr DialogRow kDialogs[] = {
    {"microdvd", "Save Subtitle file", "MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*"},
    {"scenarist", "Save Subtitle script",
     "Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*"},
    {"srt", "Save Subtitle file", "SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*"},
    {"webvtt", "Save Subtitle file", "WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*"},
    {"ass", "Save Subtitle file", "Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*"},
    {"spumux", "Save spumux file", "spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*"},
};

}  // namespace

SubtitleFileDialogTexts SubtitleFileDialog(std::string_view format_id) {
  for (const DialogRow& row : kDialogs) {
    // The match is exact and case-sensitive: "srt" finds its row, while "SRT" falls through to the
    // general texts.
    if (row.format_id == format_id) {
      return {QString::fromUtf8(row.title), QString::fromUtf8(row.filter)};
    }
  }
  return {QStringLiteral("Save Subtitle file"), QStringLiteral("All files (*.*)|*.*")};
}

}  // namespace tembrix::app
