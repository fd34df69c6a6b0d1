// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/presets.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/presets/font_params.h"
#include "core/presets/ini_file.h"
#include "core/presets/preset_values.h"
#include "core/scenarist/subtitle_font.h"

namespace tembrix {
namespace {

// Loaded values are not trusted to fit their controls:
// - a spin value (start year, contrasts, border sizes, position) is clamped to the
//   control's range, as the spin control itself would hold it;
// - a list selection outside its list leaves the list with no item selected
//   (kNoListSelection), and saving such a list writes -1 as its index.

constexpr std::string_view kFontParamsKey = "FontParams";
constexpr std::string_view kDefaultFontParams = "Verdana,24,,0,clWhite,204";
constexpr int kDefaultStartYear = 1993;
constexpr int kMaxStartYear = 9999;
constexpr int kWeekdayChoices = 7;
constexpr int kUnitChoices = 7;

int ListIndex(int value, int count) {
  return value >= 0 && value < count ? value : kNoListSelection;
}

enum class Section {
  kFormat,
  kUnit,
  kYear,
  kMonths,
  kWeekdays,
  kAm,
  kPm,
  kScenarist,
  kUndated,
  kClock
};

// Sections of the record settings, carried by "Subtitles Preset"; files without them
// give the defaults.
constexpr std::string_view kUndatedSection = "Frames Without Date";
constexpr std::string_view kClockSection = "Clock Correction";

// Every section: its name in the file and the items that hold it. An item's sections
// are loaded and saved in the order of this table.
struct SectionRow {
  Section section;
  std::string_view name;
  std::optional<PresetItem> own_item;  // the item that is this section alone
  bool in_subtitles_item;              // part of "Subtitles Preset"
};

constexpr SectionRow kSections[] = {
    {Section::kFormat, kFormatSection, PresetItem::kFormat, true},
    {Section::kUnit, kUnitSection, std::nullopt, true},
    {Section::kYear, kYearSection, std::nullopt, true},
    {Section::kMonths, kMonthSection, PresetItem::kMonths, true},
    {Section::kWeekdays, kWeekdaySection, PresetItem::kWeekdays, true},
    {Section::kAm, kAmSection, PresetItem::kAm, true},
    {Section::kPm, kPmSection, PresetItem::kPm, true},
    {Section::kUndated, kUndatedSection, std::nullopt, true},
    {Section::kClock, kClockSection, std::nullopt, true},
    {Section::kScenarist, kScenaristSection, PresetItem::kScenarist, false},
};

bool HoldsSection(PresetItem item, const SectionRow& row) {
  return item == PresetItem::kSubtitles ? row.in_subtitles_item : row.own_item == item;
}

// The keys of "Sonic Scenarist", in the order they are written and read.
// kTvType is the job's video standard (TvTypeChoice), kept in this section.
enum class KeyKind { kListIndex, kSpin, kBoolean, kText, kFont, kTvType };

struct ScenaristKey {
  std::string_view name;
  KeyKind kind;
  int ScenaristSettings::*number = nullptr;        // kListIndex, kSpin
  bool ScenaristSettings::*flag = nullptr;         // kBoolean
  std::string ScenaristSettings::*text = nullptr;  // kText
  // kListIndex of a choice held as an enum: its value as the index, and back.
  int (*get_choice)(const ScenaristSettings&) = nullptr;
  void (*set_choice)(ScenaristSettings&, int) = nullptr;
  int low = 0;  // kSpin: the control's range; kListIndex: 0 to the list's last index
  int high = 0;
  int default_number = 0;         // kListIndex, kSpin, kBoolean
  std::string_view default_text;  // kText, kFont
};

using S = ScenaristSettings;

constexpr ScenaristKey ListKey(std::string_view name, int S::*field, int count, int default_index) {
  return {name, KeyKind::kListIndex, field,         nullptr, nullptr, nullptr, nullptr,
          0,    count - 1,           default_index, {}};
}
template <auto field>
constexpr ScenaristKey ChoiceKey(std::string_view name, int count, int default_index) {
  using Choice = std::remove_reference_t<decltype(std::declval<S&>().*field)>;
  return {name,
          KeyKind::kListIndex,
          nullptr,
          nullptr,
          nullptr,
          [](const S& settings) { return static_cast<int>(settings.*field); },
          [](S& settings, int index) { settings.*field = static_cast<Choice>(index); },
          0,
          count - 1,
          default_index,
          {}};
}
constexpr ScenaristKey SpinKey(std::string_view name, int S::*field, int low, int high,
                               int default_value) {
  return {name, KeyKind::kSpin, field,         nullptr, nullptr, nullptr, nullptr,
          low,  high,           default_value, {}};
}
constexpr ScenaristKey BooleanKey(std::string_view name, bool S::*field, bool default_value) {
  return {name, KeyKind::kBoolean,     nullptr, field, nullptr, nullptr, nullptr, 0,
          0,    default_value ? 1 : 0, {}};
}
constexpr ScenaristKey TextKey(std::string_view name, std::string S::*field,
                               std::string_view default_text) {
  return {name, KeyKind::kText, nullptr, nullptr, field, nullptr, nullptr, 0, 0, 0, default_text};
}

constexpr int kPaletteColors = 16;

const ScenaristKey kScenaristKeys[] = {
    ListKey("BackCl", &S::background_color, kPaletteColors, 3),
    SpinKey("BackCt", &S::background_contrast, 0, 15, 0),
    ListKey("IBordCl", &S::inner_border_color, kPaletteColors, 2),
    SpinKey("IBordCt", &S::inner_border_contrast, 0, 15, 12),
    ListKey("OBordCl", &S::outer_border_color, kPaletteColors, 2),
    SpinKey("OBordCt", &S::outer_border_contrast, 0, 15, 9),
    SpinKey("IBordSize", &S::inner_border_size, 1, 5, 1),
    SpinKey("OBordSize", &S::outer_border_size, 1, 5, 1),
    BooleanKey("IBordDraw", &S::draw_inner_border, true),
    BooleanKey("OBordDraw", &S::draw_outer_border, true),
    ListKey("FontCl", &S::font_color, kPaletteColors, 3),
    SpinKey("FontCt", &S::font_contrast, 0, 15, 15),
    {kFontParamsKey, KeyKind::kFont, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
     kDefaultFontParams},
    SpinKey("SubPosLeft", &S::left, 0, 720, 110),
    SpinKey("SubPosTop", &S::top, 2, 576, 410),
    ChoiceKey<&S::picture_size>("SubPicSize", 2, 0),
    TextKey("VideoWidth", &S::video_width, "720"),
    TextKey("VideoHeight", &S::video_height, "576"),
    ChoiceKey<&S::display_start>("DisplayStart", 2, 0),
    // 0 PAL, 1 NTSC; a choice only with the "TVTypeForced" key after it.
    {"TVType", KeyKind::kTvType, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, {}},
    ChoiceKey<&S::end_times>("SubType", 2, 0),
};

// Written after "TVType" when the user forced that standard; a preset without it leaves
// the standard to the list (every preset made before the choice existed holds "TVType"=0).
constexpr std::string_view kTvTypeForcedKey = "TVTypeForced";

// Applies the keys to the settings one by one, so that a bad "FontParams" leaves the
// keys before it applied and the ones after it as they were.
void LoadScenarist(const IniFile& ini, ScenaristSettings& settings, TvTypeChoice& tv_type) {
  const std::string_view section = kScenaristSection;
  for (const ScenaristKey& key : kScenaristKeys) {
    switch (key.kind) {
      case KeyKind::kListIndex: {
        const int index =
            ListIndex(ReadPresetInteger(ini, section, key.name, key.default_number), key.high + 1);
        if (key.set_choice) {
          key.set_choice(settings, index);
        } else {
          settings.*key.number = index;
        }
        break;
      }
      case KeyKind::kTvType:
        tv_type.type =
            ListIndex(ReadPresetInteger(ini, section, key.name, key.default_number), key.high + 1);
        tv_type.forced = ReadPresetBoolean(ini, section, kTvTypeForcedKey, false);
        break;
      case KeyKind::kSpin:
        settings.*key.number = std::clamp(
            ReadPresetInteger(ini, section, key.name, key.default_number), key.low, key.high);
        break;
      case KeyKind::kBoolean:
        settings.*key.flag = ReadPresetBoolean(ini, section, key.name, key.default_number != 0);
        break;
      case KeyKind::kText:
        settings.*key.text = ini.Read(section, key.name, key.default_text);
        break;
      case KeyKind::kFont: {
        const int size_before = settings.font.size_points;
        const std::string face_before = settings.font.face_name;
        DecodeFontParams(ini.Read(section, key.name, key.default_text), settings.font);
        if (!IsValidFaceName(settings.font.face_name)) {
          const std::string refused = settings.font.face_name;
          settings.font.face_name = face_before;  // never a name the ASS style cannot hold
          throw FaceNameRefused(refused, "");
        }
        if (const int size = settings.font.size_points;
            size < kMinFontPoints || size > kMaxFontPoints) {
          settings.font.size_points = size_before;  // never a size the writers cannot take
          throw FontSizeOutOfRange(size, "");
        }
        break;
      }
    }
  }
}

void SaveScenarist(IniFile& ini, const ScenaristSettings& settings, const TvTypeChoice& tv_type) {
  const std::string_view section = kScenaristSection;
  for (const ScenaristKey& key : kScenaristKeys) {
    switch (key.kind) {
      case KeyKind::kListIndex:
      case KeyKind::kSpin:
        ini.Write(section, key.name,
                  PresetInteger(key.get_choice ? key.get_choice(settings) : settings.*key.number));
        break;
      case KeyKind::kTvType:
        ini.Write(section, key.name, PresetInteger(tv_type.type));
        // Only a forced standard writes its mark, so an automatic one keeps the bytes
        // presets always had; a mark already in the file is cleared.
        if (tv_type.forced || ini.Read(section, kTvTypeForcedKey).has_value()) {
          ini.Write(section, kTvTypeForcedKey, PresetBoolean(tv_type.forced));
        }
        break;
      case KeyKind::kBoolean:
        ini.Write(section, key.name, PresetBoolean(settings.*key.flag));
        break;
      case KeyKind::kText:
        ini.Write(section, key.name, settings.*key.text);
        break;
      case KeyKind::kFont:
        ini.Write(section, key.name, EncodeFontParams(settings.font));
        break;
    }
  }
}

std::string ReadSymbol(const IniFile& ini, std::string_view section,
                       std::string_view default_symbol) {
  return UnwrapPresetText(ini.Read(section, kValueKey, WrapPresetText(default_symbol)));
}

void LoadSection(const IniFile& ini, const SectionRow& row, StampSettings& stamp,
                 ScenaristSettings& scenarist, TvTypeChoice& tv_type) {
  const std::string_view name = row.name;
  switch (row.section) {
    case Section::kFormat:
      stamp.template_lines = ReadPresetList(ini, name);
      break;
    case Section::kUnit:
      stamp.unit_of_change = static_cast<UnitOfChange>(ListIndex(
          ReadPresetInteger(ini, name, kValueKey, static_cast<int>(UnitOfChange::kSeconds)),
          kUnitChoices));
      break;
    case Section::kYear:
      stamp.start_year =
          std::clamp(ReadPresetInteger(ini, name, kValueKey, kDefaultStartYear), 0, kMaxStartYear);
      break;
    case Section::kMonths:
      stamp.month_names = ReadPresetList(ini, name);
      break;
    case Section::kWeekdays:
      stamp.weekday_names = ReadPresetList(ini, name);
      stamp.first_day = ListIndex(ReadPresetInteger(ini, name, kFirstDayKey, 0), kWeekdayChoices);
      break;
    case Section::kAm:
      stamp.am_symbol = ReadSymbol(ini, name, "AM");
      break;
    case Section::kPm:
      stamp.pm_symbol = ReadSymbol(ini, name, "PM");
      break;
    case Section::kScenarist:
      LoadScenarist(ini, scenarist, tv_type);
      break;
    case Section::kUndated: {
      // A choice outside the list gives the default: there is always one.
      const int index =
          ListIndex(ReadPresetInteger(ini, name, kValueKey, 0), kUndatedFramesChoices);
      stamp.records.undated_frames =
          static_cast<UndatedFrames>(index == kNoListSelection ? 0 : index);
      break;
    }
    case Section::kClock:
      stamp.records.clock_correction = ini.Read(name, kValueKey, "");
      break;
  }
}

void SaveSection(IniFile& ini, const SectionRow& row, const StampSettings& stamp,
                 const ScenaristSettings& scenarist, const TvTypeChoice& tv_type) {
  const std::string_view name = row.name;
  switch (row.section) {
    case Section::kFormat:
      WritePresetList(ini, name, stamp.template_lines, kNoListLimit);
      break;
    case Section::kUnit:
      ini.Write(name, kValueKey, PresetInteger(static_cast<int>(stamp.unit_of_change)));
      break;
    case Section::kYear:
      ini.Write(name, kValueKey, PresetInteger(stamp.start_year));
      break;
    case Section::kMonths:
      WritePresetList(ini, name, stamp.month_names, kMonthListLimit);
      break;
    case Section::kWeekdays:
      WritePresetList(ini, name, stamp.weekday_names, kWeekdayListLimit);
      ini.Write(name, kFirstDayKey, PresetInteger(stamp.first_day));
      break;
    case Section::kAm:
      ini.Write(name, kValueKey, WrapPresetText(stamp.am_symbol));
      break;
    case Section::kPm:
      ini.Write(name, kValueKey, WrapPresetText(stamp.pm_symbol));
      break;
    case Section::kScenarist:
      SaveScenarist(ini, scenarist, tv_type);
      break;
    // The record settings are written only when they differ from the default, so that a
    // preset of the other settings keeps the bytes it always had.
    case Section::kUndated:
      if (stamp.records.undated_frames == UndatedFrames::kShow) {
        ini.EraseSection(name);
      } else {
        ini.Write(name, kValueKey, PresetInteger(static_cast<int>(stamp.records.undated_frames)));
      }
      break;
    case Section::kClock:
      if (stamp.records.clock_correction.empty()) {
        ini.EraseSection(name);
      } else {
        ini.Write(name, kValueKey, stamp.records.clock_correction);
      }
      break;
  }
}

}  // namespace

FontSizeOutOfRange::FontSizeOutOfRange(int size, std::string_view file_name)
    : Error(file_name.empty()
                ? Message(MessageId::kFontSizeOutside,
                          {std::to_string(size), kFontParamsKey, std::to_string(kMinFontPoints),
                           std::to_string(kMaxFontPoints)})
                : Message(MessageId::kFontSizeOutsideIn,
                          {std::to_string(size), kFontParamsKey, file_name,
                           std::to_string(kMinFontPoints), std::to_string(kMaxFontPoints)})),
      size_(size) {}

void LoadPreset(const IniFile& ini, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist, TvTypeChoice& tv_type) {
  for (const SectionRow& row : kSections) {
    if (HoldsSection(item, row)) LoadSection(ini, row, stamp, scenarist, tv_type);
  }
}

void LoadPreset(const std::string& file_name, PresetItem item, StampSettings& stamp,
                ScenaristSettings& scenarist, TvTypeChoice& tv_type) {
  try {
    LoadPreset(IniFile::Load(file_name), item, stamp, scenarist, tv_type);
  } catch (const FontSizeOutOfRange& error) {
    throw FontSizeOutOfRange(error.Size(), file_name);
  } catch (const FaceNameRefused& error) {
    throw FaceNameRefused(error.Name(), file_name);
  }
}

void SavePreset(const std::string& file_name, PresetItem item, const StampSettings& stamp,
                const ScenaristSettings& scenarist, const TvTypeChoice& tv_type) {
  IniFile ini;
  try {
    ini = IniFile::Load(file_name);
  } catch (const FileError&) {
    // A file that cannot be read cannot be merged into; replacing it would lose it.
    throw UnableToWrite(file_name);
  }
  SavePreset(ini, item, stamp, scenarist, tv_type);
  ini.Save(file_name);
}

void SavePreset(IniFile& ini, PresetItem item, const StampSettings& stamp,
                const ScenaristSettings& scenarist, const TvTypeChoice& tv_type) {
  for (const SectionRow& row : kSections) {
    if (HoldsSection(item, row)) SaveSection(ini, row, stamp, scenarist, tv_type);
  }
}

bool PresetHasItem(const IniFile& ini, PresetItem item) {
  return std::ranges::any_of(kSections, [&](const SectionRow& row) {
    return HoldsSection(item, row) && ini.HasSection(row.name);
  });
}

bool PresetHasItem(const std::string& file_name, PresetItem item) {
  return PresetHasItem(IniFile::Load(file_name), item);
}

std::string PresetText(const StampSettings& stamp, const ScenaristSettings& scenarist,
                       const TvTypeChoice& tv_type) {
  IniFile ini;
  for (const SectionRow& row : kSections) SaveSection(ini, row, stamp, scenarist, tv_type);
  return ini.Bytes();
}

NotAPresetFile::NotAPresetFile(std::string_view file_name)
    : Error(Message(MessageId::kNotAPresetFile,
                    {ShownFileName(file_name), kFormatSection, kScenaristSection})) {}

void LoadPresetFile(const std::string& file_name, StampSettings& stamp,
                    ScenaristSettings& scenarist, TvTypeChoice& tv_type) {
  const std::string bytes = ReadWholeFile(file_name);
  const IniFile ini(bytes);
  // A preset saved with only empty lists has no section left and no byte either; any
  // other file without a preset item (a video, a list, another program's INI file) was
  // given by mistake, and its defaults would pass for the user's settings.
  const bool blank = std::ranges::all_of(
      bytes, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  if (!blank && !PresetHasItem(ini, PresetItem::kSubtitles) &&
      !PresetHasItem(ini, PresetItem::kScenarist)) {
    throw NotAPresetFile(file_name);
  }
  const UndatedFrames own_default = stamp.records.undated_frames;
  try {
    for (const PresetItem item : {PresetItem::kSubtitles, PresetItem::kScenarist}) {
      if (PresetHasItem(ini, item)) LoadPreset(ini, item, stamp, scenarist, tv_type);
    }
  } catch (const FontSizeOutOfRange& error) {
    throw FontSizeOutOfRange(error.Size(), file_name);
  } catch (const FaceNameRefused& error) {
    throw FaceNameRefused(error.Name(), file_name);
  } catch (const ConversionError& error) {
    // Only the font's color raises it. Named with its file and key: a command that also
    // reads a date-time list would otherwise show it as if a word of the list were bad.
    throw Error(Message(MessageId::kAtPresetKey,
                        {ShownFileName(file_name), kFontParamsKey, error.message()}));
  }
  if (!ini.HasSection(kUndatedSection)) stamp.records.undated_frames = own_default;
}

}  // namespace tembrix
