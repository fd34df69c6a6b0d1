// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Preset files: INI files holding the subtitle text settings and the Scenarist settings.

#include <string>

#include "core/presets/ini_file.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"

namespace tembrix {

// The preset items, by the tags of the preset menus.
enum class PresetItem : int {
  kSubtitles = 10,  // "Subtitles Preset": every subtitle text section
  kFormat = 11,     // "Subtitles format": the template
  kMonths = 12,     // "Months list"
  kAm = 13,         // "AM symbol"
  kPm = 14,         // "PM symbol"
  kWeekdays = 15,   // "Days of Week list" with the first-day choice
  kScenarist = 20,  // "Sonic Scenarist Preset"
};

// Loads one item's sections into the settings. A missing file, section or key gives
// the defaults. Raises ConversionError for a bad "FontParams" color (the keys before
// it applied, the ones after it untouched), and "Cannot open file %s" for a file that
// exists but cannot be read (nothing applied then).
void LoadPreset(const std::string& file_name, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist);

// Saves one item's sections into the file, merging with what the file holds, in one
// atomic replacement. Raises "Unable to write to %s"; the old file is then unchanged.
void SavePreset(const std::string& file_name, PresetItem item, const StampSettings& stamp,
                const ScenaristSettings& scenarist);

// True when the file holds at least one of the item's sections. Raises "Cannot open
// file %s" like LoadPreset.
bool PresetHasItem(const std::string& file_name, PresetItem item);

// The same over a file already read, so that a command reads and parses it once.
void LoadPreset(const IniFile& ini, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist);
bool PresetHasItem(const IniFile& ini, PresetItem item);

// Loads the subtitle item and then the Scenarist item of a preset file, each when the
// file holds it; the file is read once. A file that does not exist or cannot be read
// raises "Cannot open file %s" (a preset the user names is never silently the
// defaults).
void LoadPresetFile(const std::string& file_name, StampSettings& stamp,
                    ScenaristSettings& scenarist);

}  // namespace tembrix
