// SPDX-License-Identifier: GPL-3.0-or-later
// The INI layer and the preset load and save on any file.
//
// Input: the INI file, then optionally a line "#edits" and one edit a line: "W" section
// "|" key "|" value writes a key, "E" section erases a section. The INI layer must agree
// with the plain reference (every look-up a scan from the top) on every read and on the
// bytes after every edit. Then the file's presets are loaded, saved into the edited file
// and loaded back from its bytes: the settings must come back the same.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ascii_text.h"
#include "core/base/errors.h"
#include "core/presets/font_params.h"
#include "core/presets/ini_file.h"
#include "core/presets/preset_values.h"
#include "core/presets/presets.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference_ini.h"

namespace {

using namespace tembrix;

constexpr std::string_view kEditsMark = "#edits\n";

// Every look-up of the reference scans the file from the top, so reading every key of a
// large file is cubic: a 16 KiB file of 2000 keys took a third of a second, and such
// inputs held the target to a few dozen runs a second. The first and last names of a
// long list stand for the rest; the whole list is still compared.
constexpr size_t kNamesLookedUp = 16;

std::vector<std::string> NamesToLookUp(std::vector<std::string> names) {
  if (names.size() > 2 * kNamesLookedUp) {
    names.erase(names.begin() + kNamesLookedUp, names.end() - kNamesLookedUp);
  }
  return names;
}

void CheckSameReads(const IniFile& ini, const fuzz::ReferenceIni& reference,
                    const std::vector<std::string>& extra_sections) {
  std::vector<std::string> sections = NamesToLookUp(reference.SectionNames());
  sections.insert(sections.end(), extra_sections.begin(), extra_sections.end());
  for (const std::string& section : sections) {
    const size_t header = reference.FindSection(section);
    FUZZ_CHECK(ini.HasSection(section) == (header != fuzz::ReferenceIni::kNoSection));
    const std::vector<std::string> all_keys = reference.KeyNames(header);
    FUZZ_CHECK(ini.KeyNames(section) == all_keys);
    std::vector<std::string> keys = NamesToLookUp(all_keys);
    keys.push_back("L0");
    keys.push_back("v");
    for (const std::string& key : keys)
      FUZZ_CHECK(ini.Read(section, key) == reference.Read(header, key));
  }
}

struct Settings {
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
};

// Loads both items as the window would, each whatever the file holds. False when the
// file's "FontParams" stops the load.
bool LoadBoth(const IniFile& ini, Settings& settings) {
  try {
    LoadPreset(ini, PresetItem::kSubtitles, settings.stamp, settings.scenarist, settings.tv_type);
    LoadPreset(ini, PresetItem::kScenarist, settings.stamp, settings.scenarist, settings.tv_type);
  } catch (const Error& error) {  // a bad color or font size
    fuzz::CheckMessage(error.what(), 400);
    return false;
  }
  return true;
}

// A value is written as one line: a CR or LF it holds (a lone CR inside a line of the
// file) becomes a blank.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::vector<std::string> Saved(std::vector<std::string> lines, size_t limit = kNoListLimit) {
  if (lines.size() > limit) lines.resize(limit);
  for (std::string& line : lines) line = OneLine(line);
  return lines;
}

// Plain text is read back trimmed.
std::string SavedPlain(const std::string& text) { return std::string(TrimBlanks(OneLine(text))); }

// The font as its string comes back: one line, and a name cut just after a blank loses it.
SubtitleFont SavedFont(const SubtitleFont& font) {
  SubtitleFont saved;
  DecodeFontParams(OneLine(EncodeFontParams(font)), saved);
  return saved;
}

void CheckSameSettings(const Settings& saved, const Settings& loaded) {
  const StampSettings& a = saved.stamp;
  const StampSettings& b = loaded.stamp;
  FUZZ_CHECK(Saved(a.template_lines) == b.template_lines);
  FUZZ_CHECK(Saved(a.month_names, kMonthListLimit) == b.month_names);
  FUZZ_CHECK(Saved(a.weekday_names, kWeekdayListLimit) == b.weekday_names);
  FUZZ_CHECK(OneLine(a.am_symbol) == b.am_symbol);
  FUZZ_CHECK(OneLine(a.pm_symbol) == b.pm_symbol);
  FUZZ_CHECK(a.start_year == b.start_year);
  FUZZ_CHECK(a.first_day == b.first_day);
  FUZZ_CHECK(a.unit_of_change == b.unit_of_change);
  const ScenaristSettings& s = saved.scenarist;
  const ScenaristSettings& t = loaded.scenarist;
  FUZZ_CHECK(s.display_start == t.display_start);
  FUZZ_CHECK(s.end_times == t.end_times);
  FUZZ_CHECK(s.picture_size == t.picture_size);
  FUZZ_CHECK(SavedPlain(s.video_width) == t.video_width);
  FUZZ_CHECK(SavedPlain(s.video_height) == t.video_height);
  FUZZ_CHECK(s.left == t.left && s.top == t.top);
  FUZZ_CHECK(s.outer_border_color == t.outer_border_color);
  FUZZ_CHECK(s.inner_border_color == t.inner_border_color);
  FUZZ_CHECK(s.font_color == t.font_color && s.background_color == t.background_color);
  FUZZ_CHECK(s.outer_border_contrast == t.outer_border_contrast);
  FUZZ_CHECK(s.inner_border_contrast == t.inner_border_contrast);
  FUZZ_CHECK(s.font_contrast == t.font_contrast);
  FUZZ_CHECK(s.background_contrast == t.background_contrast);
  FUZZ_CHECK(s.draw_inner_border == t.draw_inner_border);
  FUZZ_CHECK(s.inner_border_size == t.inner_border_size);
  FUZZ_CHECK(s.draw_outer_border == t.draw_outer_border);
  FUZZ_CHECK(s.outer_border_size == t.outer_border_size);
  FUZZ_CHECK(SavedFont(s.font) == t.font);
  FUZZ_CHECK(saved.tv_type == loaded.tv_type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t mark =
      input.starts_with(kEditsMark) ? 0 : input.find("\n" + std::string(kEditsMark));
  const std::string_view file_bytes =
      mark == std::string_view::npos ? input : input.substr(0, mark == 0 ? 0 : mark + 1);
  const std::string_view edits = mark == std::string_view::npos
                                     ? std::string_view()
                                     : input.substr(file_bytes.size() + kEditsMark.size());

  IniFile ini{std::string(file_bytes)};
  // The reference is quadratic: only small files are compared with it (the regression
  // corpus holds large ones that once took minutes).
  std::optional<fuzz::ReferenceIni> reference;
  if (file_bytes.size() <= 16 * 1024) reference.emplace(file_bytes);
  const std::string bytes = ini.Bytes();
  if (reference) FUZZ_CHECK(bytes == reference->Bytes());
  // Parsing what it writes gives the same bytes again.
  FUZZ_CHECK(IniFile(bytes).Bytes() == bytes);

  std::vector<std::string> edit_sections;
  if (reference) CheckSameReads(ini, *reference, edit_sections);
  bool edited = false;
  for (const std::string_view edit : fuzz::Lines(edits)) {
    // A line that is no edit changes nothing, so nothing is compared after it: inputs
    // of thousands of such lines made the target quadratic.
    if (edit.empty() || (edit[0] != 'W' && edit[0] != 'E')) continue;
    std::vector<std::string_view> fields;
    for (std::string_view rest = edit.substr(1);;) {
      const size_t bar = rest.find('|');
      fields.push_back(rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    fields.resize(3);
    if (std::find(edit_sections.begin(), edit_sections.end(), fields[0]) == edit_sections.end())
      edit_sections.emplace_back(fields[0]);
    if (edit[0] == 'W') {
      ini.Write(fields[0], fields[1], fields[2]);
      if (reference) reference->Write(fields[0], fields[1], fields[2]);
    } else {
      ini.EraseSection(fields[0]);
      if (reference) reference->EraseSection(fields[0]);
    }
    edited = true;
    if (reference) FUZZ_CHECK(ini.Bytes() == reference->Bytes());
  }
  // The reads again, where an edit changed the file.
  if (reference && edited) CheckSameReads(ini, *reference, edit_sections);

  // The presets of the edited file: load, save into it, load back from its bytes. The
  // save is the merge the preset file gets, in memory: the file's atomic replacement
  // syncs the file and its folder to the disk, which held the target to about 40 runs a
  // second (its own tests cover it). Saving into the file itself rather than a parsed
  // copy spares a parse of up to 16 KiB a run and saves into a file the edits and
  // reads have shaped.
  Settings settings;
  if (!LoadBoth(ini, settings)) return 0;
  SavePreset(ini, PresetItem::kSubtitles, settings.stamp, settings.scenarist, settings.tv_type);
  SavePreset(ini, PresetItem::kScenarist, settings.stamp, settings.scenarist, settings.tv_type);
  const IniFile reread{ini.Bytes()};
  Settings loaded;
  for (const PresetItem item : {PresetItem::kSubtitles, PresetItem::kScenarist}) {
    if (PresetHasItem(reread, item))
      LoadPreset(reread, item, loaded.stamp, loaded.scenarist, loaded.tv_type);
  }
  CheckSameSettings(settings, loaded);
  return 0;
}
