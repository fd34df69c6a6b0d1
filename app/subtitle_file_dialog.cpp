// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/subtitle_file_dialog.h"

#include <QCoreApplication>

namespace tembrix::app {
namespace {

// Looks up the title and filter of the save dialog in a fixed table keyed by format id. The table
// holds the untranslated texts, marked for the translation tools; SubtitleFileDialog translates a
// pair at the moment it is asked, so the language in use then decides. An id without a row gets a
// general title and filter.
struct DialogRow {
  std::string_view format_id;
  const char* title;
  // Captions and patterns alternate between the bars, so a translation has to keep the bars and
  // the patterns.
  const char* filter;
};

// The English captions are the window's own; the Chinese window shows their translation.
constexpr DialogRow kDialogs[] = {
    {"microdvd", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle file"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*")},
    {"scenarist", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle script"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*")},
    {"srt", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle file"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*")},
    {"webvtt", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle file"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*")},
    {"ass", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle file"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*")},
    {"spumux", QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save spumux file"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog",
                       "spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*")},
};
constexpr const char* kOtherTitle =
    QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "Save Subtitle file");
constexpr const char* kOtherFilter =
    QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", "All files (*.*)|*.*");

// The context must be the same string as in the QT_TRANSLATE_NOOP marks above. With another one Qt
// finds no entry and returns the English source text.
QString Translated(const char* text) {
  return QCoreApplication::translate("tembrix::app::SubtitleFileDialog", text);
}

}  // namespace

SubtitleFileDialogTexts SubtitleFileDialog(std::string_view format_id) {
  for (const DialogRow& row : kDialogs) {
    // The comparison is exact, so a row's id has to be spelled as the format's descriptor spells
    // it; "SRT" would not find the "srt" row.
    if (row.format_id == format_id) {
      return {Translated(row.title), Translated(row.filter)};
    }
  }
  return {Translated(kOtherTitle), Translated(kOtherFilter)};
}

}  // namespace tembrix::app
