// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of the subtitle file: its title and filter for each subtitle format.

#include <QString>
#include <string_view>

namespace tembrix::app {

struct SubtitleFileDialogTexts {
  QString title;   // "Save Subtitle file"
  QString filter;  // "Name (*.ext)|*.ext|All files (*.*)|*.*"
};

// The texts for the format with this id (SubtitleFormatDescriptor::id); an id the
// window does not know gets the MicroDVD texts' title and an "All files" filter.
SubtitleFileDialogTexts SubtitleFileDialog(std::string_view format_id);

}  // namespace tembrix::app
