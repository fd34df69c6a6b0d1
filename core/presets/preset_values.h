// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value encodings and list sections of preset files, below LoadPreset and SavePreset.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/presets/ini_file.h"

namespace tembrix {

// Section and key names as they stand in preset files ("Fomat" included).
inline constexpr std::string_view kFormatSection = "Subtitles Fomat";
inline constexpr std::string_view kUnitSection = "Next Sub On Next DVDT";
inline constexpr std::string_view kYearSection = "2 Digit Year";
inline constexpr std::string_view kMonthSection = "Month List";
inline constexpr std::string_view kWeekdaySection = "Days Of Week List";
inline constexpr std::string_view kAmSection = "AM Symbol";
inline constexpr std::string_view kPmSection = "PM Symbol";
inline constexpr std::string_view kScenaristSection = "Sonic Scenarist";
inline constexpr std::string_view kValueKey = "V";
inline constexpr std::string_view kFirstDayKey = "FD";

// How many lines a list section keeps.
inline constexpr size_t kMonthListLimit = 12;
inline constexpr size_t kWeekdayListLimit = 7;
inline constexpr size_t kNoListLimit = static_cast<size_t>(-1);

// "*" + text + "*": the stars keep blanks at either end of the text.
std::string WrapPresetText(std::string_view text);
// The text without its first and last character, whatever they are: one character gives
// the empty text, the empty text stays empty. Characters are UTF-8 characters.
std::string UnwrapPresetText(std::string_view text);

// An integer value (decimal, or hexadecimal after "$" or "0x"); the default when the key
// is missing or holds other text.
int ReadPresetInteger(const IniFile& ini, std::string_view section, std::string_view key,
                      int default_value);
// A boolean value: an integer as above, 0 false and any other value true.
bool ReadPresetBoolean(const IniFile& ini, std::string_view section, std::string_view key,
                       bool default_value);
std::string PresetInteger(int value);
std::string PresetBoolean(bool value);

// The lines of a list section: as many lines as the section has keys (the weekday
// section's "FD" left out), line i read from key "L<i>" and unwrapped; a missing key gives
// an empty line, a missing section no lines.
std::vector<std::string> ReadPresetList(const IniFile& ini, std::string_view section);
// Replaces a list section: erases it when it has keys, then writes at most `limit` lines
// to "L0", "L1", ... wrapped. No lines leave no section.
void WritePresetList(IniFile& ini, std::string_view section, const std::vector<std::string>& lines,
                     size_t limit);

}  // namespace tembrix
