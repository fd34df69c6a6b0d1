// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/subtitle_file_dialog.h"

#include <QCoreApplication>

namespace tembrix::app {
namespace {

struct DialogRow {
  std::string_view format_id;
  const char* title;
  const char* filter;
};

// The English captions are the window's own; the Chinese window shows their translation.
#define TEXT(text) QT_TRANSLATE_NOOP("tembrix::app::SubtitleFileDialog", text)
constexpr DialogRow kDialogs[] = {
    {"microdvd", TEXT("Save Subtitle file"),
     TEXT("MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*")},
    {"scenarist", TEXT("Save Subtitle script"),
     TEXT("Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*")},
    {"srt", TEXT("Save Subtitle file"), TEXT("SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*")},
    {"webvtt", TEXT("Save Subtitle file"),
     TEXT("WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*")},
    {"ass", TEXT("Save Subtitle file"),
     TEXT("Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*")},
    {"spumux", TEXT("Save spumux file"),
     TEXT("spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*")},
};
constexpr const char* kOtherTitle = TEXT("Save Subtitle file");
constexpr const char* kOtherFilter = TEXT("All files (*.*)|*.*");
#undef TEXT

QString Translated(const char* text) {
  return QCoreApplication::translate("tembrix::app::SubtitleFileDialog", text);
}

}  // namespace

SubtitleFileDialogTexts SubtitleFileDialog(std::string_view format_id) {
  for (const DialogRow& row : kDialogs) {
    if (row.format_id == format_id) {
      return {Translated(row.title), Translated(row.filter)};
    }
  }
  return {Translated(kOtherTitle), Translated(kOtherFilter)};
}

}  // namespace tembrix::app
