// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Preset files: INI files holding the subtitle text settings and the Scenarist settings,
// with the job's video standard (TvTypeChoice) in the Scenarist section.

#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/presets/ini_file.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/video_standard.h"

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

// A "FontParams" font size outside kMinFontPoints to kMaxFontPoints: "The font size %d
// of "FontParams" in %s is outside the sizes a subtitle can have: 1 to 1000 points"
// (without " in %s" when no file is named).
class FontSizeOutOfRange : public Error {
 public:
  FontSizeOutOfRange(int size, std::string_view file_name);
  int Size() const { return size_; }

 private:
  int size_;
};

// Loads one item's sections into the settings. A missing file, section or key gives
// the defaults. Raises ConversionError for a bad "FontParams" color,
// FontSizeOutOfRange for a size the subtitles cannot have and FaceNameRefused for a face
// name they cannot have (the keys before it applied, the ones after it untouched, the
// size and the name as they were), and "Cannot open file %s" for a
// file that exists but cannot be read (nothing applied then).
void LoadPreset(const std::string& file_name, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist, TvTypeChoice& tv_type);

// Saves one item's sections into the file, merging with what the file holds, in one
// atomic replacement. Raises "Unable to write to %s"; the old file is then unchanged.
void SavePreset(const std::string& file_name, PresetItem item, const StampSettings& stamp,
                const ScenaristSettings& scenarist, const TvTypeChoice& tv_type);

// The same into a file already read: the item's sections merged into `ini`, nothing
// written to disk.
void SavePreset(IniFile& ini, PresetItem item, const StampSettings& stamp,
                const ScenaristSettings& scenarist, const TvTypeChoice& tv_type);

// True when the file holds at least one of the item's sections. Raises "Cannot open
// file %s" like LoadPreset.
bool PresetHasItem(const std::string& file_name, PresetItem item);

// The same over a file already read, so that a command reads and parses it once.
void LoadPreset(const IniFile& ini, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist, TvTypeChoice& tv_type);
bool PresetHasItem(const IniFile& ini, PresetItem item);

// The bytes of a preset file that holds both items of these settings, as a new file
// gets them: every setting a preset keeps, in a fixed order.
std::string PresetText(const StampSettings& stamp, const ScenaristSettings& scenarist,
                       const TvTypeChoice& tv_type);

// A file given as a preset that holds no preset item and is not empty: "FILE holds no
// preset: none of its sections is one a preset keeps (...); tembrix-cli preset save
// makes one".
class NotAPresetFile : public Error {
 public:
  explicit NotAPresetFile(std::string_view file_name);
};

// Loads the subtitle item and then the Scenarist item of a preset file, each when the
// file holds it; the file is read once. A file that does not exist or cannot be read
// raises "Cannot open file %s", and one that holds neither item raises NotAPresetFile,
// unless it holds nothing but blanks (a preset saved with empty lists only): a preset
// the user names is never silently the defaults. What becomes of frames without a date is decided
// only by a file that holds the "Frames Without Date" section; without it the choice stays what
// `stamp` held, the command's own default (a command whose output is watched rather than edited
// carries the subtitle before over a dropout). A bad "FontParams" color raises Error naming the
// file and the key: "FILE: "FontParams": '%s' is not a valid integer value".
void LoadPresetFile(const std::string& file_name, StampSettings& stamp,
                    ScenaristSettings& scenarist, TvTypeChoice& tv_type);

}  // namespace tembrix
