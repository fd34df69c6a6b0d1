// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/presets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/base/errors.h"
#include "core/base/text_codec.h"
#include "core/presets/font_params.h"
#include "core/presets/ini_file.h"
#include "core/presets/preset_values.h"
#include "core/subtitles/video_standard.h"
#include "tests/support/settings_printers.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Writes a preset file as Windows would: GB18030 (GBK) text with CR LF.
void WritePresetText(const std::string& name, std::string_view utf8_text) {
  // Input must use bare LF line ends. Each '\n' gets a '\r' put before it, so text that already
  // held CR LF would end up with CR CR LF. The line ends go in before the whole text is converted
  // to the local code page, because the non-ASCII names in these tests must reach the file as
  // GB18030 bytes.
  std::string text;
  for (const char c : utf8_text) {
    if (c == '\n') text += '\r';
    text += c;
  }
  WriteFileBytes(name, Utf8ToLocal(text));
}

// The settings after loading the subtitle item and then the Scenarist item.
struct Settings {
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
};

// The settings come in by value, so a test can pass a start state that differs from the expected
// result and still keep its own copy. Both loads work on the same three objects, so a load that
// disturbed what the other one read would show in the returned value.
Settings LoadBothItems(const std::string& file, Settings settings = {}) {
  LoadPreset(file, PresetItem::kSubtitles, settings.stamp, settings.scenarist, settings.tv_type);
  LoadPreset(file, PresetItem::kScenarist, settings.stamp, settings.scenarist, settings.tv_type);
  return settings;
}

// Settings that differ from the defaults in every field.
StampSettings ChangedStamp() {
  StampSettings s;
  // These lines try the edges of the stored form. Leading and trailing blanks, an empty line, a
  // line of blanks alone and a line with its own stars must all come back whole. A value is stored
  // between two stars, so the empty line is kept as "**" and the third line as "**{Y}年**", and
  // loading strips just the outermost character at each end.
  s.template_lines = {" {HH}:{MM} ", "", "*{Y}年*", "  "};
  // One symbol has its blank in front and the other behind, so a trim at either end of the stored
  // value would fail a test.
  s.am_symbol = " 上午";
  s.pm_symbol = "下午 ";
  s.start_year = 1950;
  s.month_names = {"一月", "二月", "三月", "四月", "五月",   "六月",
                   "七月", "八月", "九月", "十月", "十一月", "十二月"};
  s.weekday_names = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
  s.first_day = 1;
  s.unit_of_change = UnitOfChange::kDay;
  return s;
}

// Every key of "Sonic Scenarist" changed from its default, and a pictures folder (which
// presets do not hold).
ScenaristSettings ChangedScenarist() {
  // The values must be ones that loading accepts unchanged, or a round trip would compare unequal.
  // Top 576 and left 0 therefore have to pass the position limits, and sizes such as 5 and
  // contrasts such as 15 sit at the upper end of what is kept.
  return ScenaristSettings{
      .display_start = DisplayStart::kForced,
      .end_times = EndTimes::kTimed,
      .picture_size = PictureSize::kFullScreen,
      .video_width = "704",
      .video_height = "",
      .left = 0,
      .top = 576,
      .outer_border_color = 15,
      .inner_border_color = 0,
      .font_color = 7,
      .background_color = 9,
      .outer_border_contrast = 1,
      .inner_border_contrast = 2,
      .font_contrast = 3,
      .background_contrast = 15,
      .draw_inner_border = false,
      .inner_border_size = 5,
      .draw_outer_border = false,
      .outer_border_size = 4,
      .font = SubtitleFont{"宋体", 12, {.bold = true, .strike_out = true}, 2, 0x00ABCDEF, 134},
      .pictures_folder = "/not/in/presets"};
}

using Take = std::function<void(StampSettings&, ScenaristSettings&)>;

// Each case saves a single item, loads the same item into default settings and compares whole
// structs. The expected value is the defaults plus what the case's `take` copies over, so both a
// key that was lost and a field that changed without belonging to the item make the comparison
// fail.
TEST(Presets, EveryItemLoadsBackWhatWasSavedAndNothingElse) {
  const StampSettings stamp = ChangedStamp();
  ScenaristSettings scenarist = ChangedScenarist();
  // Both fields differ from a default TvTypeChoice, which is PAL and not forced, so one equality
  // check tells whether the standard was loaded or left alone.
  const TvTypeChoice ntsc{.type = kTvNtsc, .forced = true};
  const struct {
    PresetItem item;
    // The functions capture `stamp` and `scenarist` by reference, so they must be called while
    // these locals exist, as the loop below does.
    Take take;  // what the item carries from the saved settings
  } cases[] = {
      {PresetItem::kSubtitles, [&](StampSettings& s, ScenaristSettings&) { s = stamp; }},
      {PresetItem::kFormat,
       [&](StampSettings& s, ScenaristSettings&) { s.template_lines = stamp.template_lines; }},
      {PresetItem::kMonths,
       [&](StampSettings& s, ScenaristSettings&) { s.month_names = stamp.month_names; }},
      {PresetItem::kAm,
       [&](StampSettings& s, ScenaristSettings&) { s.am_symbol = stamp.am_symbol; }},
      {PresetItem::kPm,
       [&](StampSettings& s, ScenaristSettings&) { s.pm_symbol = stamp.pm_symbol; }},
      {PresetItem::kWeekdays,
       [&](StampSettings& s, ScenaristSettings&) {
         // The weekday item carries two fields because the first day is stored as key "FD" in the
         // same section as the names.
         s.weekday_names = stamp.weekday_names;
         s.first_day = stamp.first_day;
       }},
      {PresetItem::kScenarist,
       [&](StampSettings&, ScenaristSettings& c) {
         // The whole struct is copied and the target's own folder put back afterwards. A field
         // added to ScenaristSettings is thus expected to travel with the preset unless it is
         // excepted here too.
         const std::string folder = c.pictures_folder;
         c = scenarist;
         c.pictures_folder = folder;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    // A fresh folder for each case keeps sections saved by an earlier case out of this one. With a
    // shared file, a load could find keys that this item's save never wrote.
    TempDir dir;
    const std::string file = dir.File("preset.ini");
    SavePreset(file, c.item, stamp, scenarist, ntsc);
    StampSettings loaded_stamp;
    ScenaristSettings loaded_scenarist;
    TvTypeChoice loaded_tv_type;
    LoadPreset(file, c.item, loaded_stamp, loaded_scenarist, loaded_tv_type);
    StampSettings expected_stamp;
    ScenaristSettings expected_scenarist;
    c.take(expected_stamp, expected_scenarist);
    EXPECT_EQ(loaded_stamp, expected_stamp);
    EXPECT_EQ(loaded_scenarist, expected_scenarist);
    // The job's video standard travels with the Scenarist item alone.
    EXPECT_EQ(loaded_tv_type, c.item == PresetItem::kScenarist ? ntsc : TvTypeChoice{});
  }
}

// The round-trip tests would still pass if saving and loading changed together. Comparing with a
// golden file pins the bytes themselves: section and key order, stars, line ends and encoding.
TEST(Presets, SavedFileHasExactlyTheseBytes) {
  StampSettings stamp;
  stamp.template_lines = {" {HH}:{MM} ", "{Y}年"};
  stamp.unit_of_change = UnitOfChange::kMonth;
  stamp.start_year = 1950;
  stamp.month_names = {"一月", "二月"};
  // Nine names are given on purpose. A preset holds seven weekdays, so the last two must not reach
  // the file.
  stamp.weekday_names = {"日", "一", "二", "三", "四", "五", "六", "多余", "多余"};
  stamp.am_symbol = " 上午";
  stamp.pm_symbol = "下午 ";
  ScenaristSettings scenarist;
  scenarist.font = SubtitleFont{"宋体", 12, {.bold = true, .underline = true}, 1, 0x00123456, 134};
  scenarist.video_height = "";
  scenarist.left = 0;
  scenarist.draw_outer_border = false;
  TempDir dir;
  const std::string file = dir.File("preset.ini");
  // The order of the two saves shapes the file. The Scenarist section is added behind the subtitle
  // sections already there, and the golden file has them in that order.
  SavePreset(file, PresetItem::kSubtitles, stamp, scenarist, TvTypeChoice{});
  SavePreset(file, PresetItem::kScenarist, stamp, scenarist, TvTypeChoice{});
  EXPECT_EQ(ReadFileBytes(file),
            ReadFileBytes(testing::GoldenFile("preset_subtitles_then_scenarist.ini")));
}

TEST(Presets, ReadsAPresetMadeOnWindows) {
  const std::string windows_bytes = ReadFileBytes(testing::DataFile("preset_windows_gbk.ini"));
  // The loop below compares a CR LF form with an LF form. If the data file had lost its CRs, say
  // through a checkout that converts line ends, both forms would be the same and the CR LF case
  // would go untested without notice.
  ASSERT_NE(windows_bytes.find("\r\n"), std::string::npos);
  std::string lf_bytes;
  for (const char c : windows_bytes) {
    if (c != '\r') lf_bytes += c;
  }
  StampSettings expected_stamp;
  expected_stamp.template_lines = {"{Y}年{NN}月{DD}日 {AM}", " {hh}:{MM} "};
  expected_stamp.unit_of_change = UnitOfChange::kDay;
  expected_stamp.start_year = 1950;
  expected_stamp.month_names = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                "七月", "八月", "九月", "十月", "十一月", "十二月"};
  // In GBK the character 乚 is the bytes 0x81 0x5D, and the second byte alone is ']'. A parser that
  // looked at single bytes without regard to character bounds could take it for the end of a
  // section header.
  expected_stamp.weekday_names = {"星期一", "星期二",   "星期三", "星期四",
                                  "星期五", "星期六乚", "星期日"};
  expected_stamp.first_day = 1;
  expected_stamp.am_symbol = "上午";
  // In GBK 乗 is 0x81 0x5C, whose second byte is a backslash. It stands last inside the stars, so
  // the name also checks that the final character is removed whole and that no half character is
  // left.
  expected_stamp.pm_symbol = "下午乗";
  const ScenaristSettings expected_scenarist{
      .display_start = DisplayStart::kForced,
      .end_times = EndTimes::kTimed,
      .picture_size = PictureSize::kFullScreen,
      .video_width = "704",
      .video_height = "480",
      .left = 100,
      .top = 400,
      .outer_border_color = 0,
      .inner_border_color = 1,
      .font_color = 7,
      .background_color = 5,
      .outer_border_contrast = 8,
      .inner_border_contrast = 11,
      .font_contrast = 14,
      .background_contrast = 3,
      .draw_inner_border = false,
      .inner_border_size = 2,
      .draw_outer_border = true,
      .outer_border_size = 3,
      .font = SubtitleFont{"宋体", 18, {.bold = true, .italic = true}, 2, 0x00FF8000, 134},
      .pictures_folder = ""};

  TempDir dir;
  // The cast gives both list elements the same type. `&lf_bytes` is a pointer to a non-const
  // string, and the initializer list could not be deduced from two different pointer types.
  // Pointers also avoid copying the texts and let the trace line tell the passes apart by address.
  for (const std::string* bytes : {&windows_bytes, static_cast<const std::string*>(&lf_bytes)}) {
    SCOPED_TRACE(bytes == &lf_bytes ? "LF only" : "CR LF");
    const std::string file = dir.File("windows.ini");
    WriteFileBytes(file, *bytes);
    const Settings loaded = LoadBothItems(file);
    EXPECT_EQ(loaded.stamp, expected_stamp);
    EXPECT_EQ(loaded.scenarist, expected_scenarist);
  }
}

// LoadPreset takes a missing file as an empty one and does not throw. The two files in the loop
// must therefore give the same result: one lacks the subtitle sections, the other does not exist.
TEST(Presets, MissingFileOrSectionsGiveTheDefaults) {
  TempDir dir;
  const std::string only_scenarist = dir.File("scenarist.ini");
  WritePresetText(only_scenarist, "[Sonic Scenarist]\nBackCl=5\n");
  for (const std::string& file : {only_scenarist, dir.File("missing.ini")}) {
    // The start state is far from the defaults, so each expectation below proves that the load
    // wrote the field. Starting from defaults, a load that did nothing would pass.
    StampSettings stamp = ChangedStamp();
    ScenaristSettings scenarist;
    TvTypeChoice tv_type;
    LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
    EXPECT_THAT(stamp.template_lines, IsEmpty());
    EXPECT_THAT(stamp.month_names, IsEmpty());
    EXPECT_THAT(stamp.weekday_names, IsEmpty());
    EXPECT_EQ(stamp.am_symbol, "AM");
    EXPECT_EQ(stamp.pm_symbol, "PM");
    EXPECT_EQ(stamp.unit_of_change, UnitOfChange::kSeconds);
    EXPECT_EQ(stamp.start_year, 1993);
    EXPECT_EQ(stamp.first_day, 0);
  }
  // A Scenarist load from a file without the section gives the window's initial values,
  // but for the font.
  ScenaristSettings scenarist = ChangedScenarist();
  StampSettings stamp;
  TvTypeChoice tv_type{.type = kTvNtsc, .forced = true};
  LoadPreset(dir.File("missing.ini"), PresetItem::kScenarist, stamp, scenarist, tv_type);
  ScenaristSettings expected;
  // This fallback font belongs to the loader and is not the font of a default ScenaristSettings,
  // so it has to be set apart from the other defaults here.
  expected.font = SubtitleFont{"Verdana", 24, {}, 0, 0x00FFFFFF, 204};
  // The folder is not a preset key, so even a load that resets everything else must leave the
  // caller's value.
  expected.pictures_folder = scenarist.pictures_folder;
  EXPECT_EQ(scenarist, expected);
  // The forced NTSC choice passed in is reset as well, so a standard from an earlier preset does
  // not survive loading one that has none.
  EXPECT_EQ(tv_type, TvTypeChoice{});
}

TEST(Presets, MissingFontParamsGivesVerdana24White) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  WritePresetText(file, "[Sonic Scenarist]\nBackCl=5\n");
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  // All four style flags are set and no other field matches the fallback, so a font that was only
  // partly replaced would be noticed.
  scenarist.font = SubtitleFont{"宋体", 12, {true, true, true, true}, 2, 0x123, 134};
  LoadPreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type);
  EXPECT_EQ(scenarist.font, (SubtitleFont{"Verdana", 24, {}, 0, 0x00FFFFFF, 204}));
  // This shows that the section was found and read. The font above is thus the result of the one
  // missing key and not of a missing section.
  EXPECT_EQ(scenarist.background_color, 5);
}

// A load is not all or nothing. Keys are applied in the loader's fixed order, and an exception
// leaves the settings with the new values up to the bad field and the old ones after it. A caller
// that needs the old settings after a failure must keep a copy.
TEST(Presets, BadFontColorStopsTheLoadAtFontParams) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  WritePresetText(file,
                  "[Sonic Scenarist]\nBackCl=5\nFontCt=1\n"
                  "FontParams=Arial,30,B,2,notacolor,0\n"
                  "SubPosLeft=5\nSubType=1\n");
  StampSettings stamp;
  ScenaristSettings scenarist = ChangedScenarist();
  TvTypeChoice tv_type;
  EXPECT_THAT([&] { LoadPreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type); },
              ThrowsMessage<ConversionError>(StrEq("'notacolor' is not a valid integer value")));
  ScenaristSettings expected = ChangedScenarist();
  // Keys before FontParams, missing ones included, have their loaded values.
  expected.background_color = 5;
  expected.font_contrast = 1;
  // From here to the font color, the file has no such key, so the default replaces the changed
  // value. The background contrast, for example, goes from 15 to 0. Left, top and the end times
  // are not listed because they are read after the font and keep their changed values, although
  // the file holds "SubPosLeft" and "SubType".
  expected.background_contrast = 0;
  expected.inner_border_color = 2;
  expected.inner_border_contrast = 12;
  expected.outer_border_color = 2;
  expected.outer_border_contrast = 9;
  expected.inner_border_size = 1;
  expected.outer_border_size = 1;
  expected.draw_inner_border = true;
  expected.draw_outer_border = true;
  expected.font_color = 3;
  // The font has the fields before the color; color and character set are as they were.
  expected.font.face_name = "Arial";
  expected.font.size_points = 30;
  // The style field "B" replaces the whole style. Bold is on, and the strike-out set before the
  // load is gone.
  expected.font.style = {.bold = true};
  expected.font.pitch = 2;
  EXPECT_EQ(scenarist, expected);
}

TEST(Presets, ValuesTypedByHandLoseTheirFirstAndLastCharacter) {
  // Loading does not check that the outer characters are stars. Blanks around the value are
  // trimmed first, then one character goes from each end: "  *AM*  " becomes "*AM*" and then "AM",
  // while "* A M *" keeps its inner blanks. The unit is a character and not a byte, as "中上午中"
  // shows, and a value of one character or none gives an empty string.
  const struct {
    const char* stored;
    const char* loaded;
  } cases[] = {
      {"AM", ""}, {"xAMx", "AM"}, {"*AM*", "AM"},       {"  *AM*  ", "AM"}, {"* A M *", " A M "},
      {"A", ""},  {"", ""},       {"中上午中", "上午"}, {"**", ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string file = dir.File("p.ini");
    WritePresetText(file, std::string("[AM Symbol]\nV=") + c.stored + "\n");
    StampSettings stamp;
    ScenaristSettings scenarist;
    TvTypeChoice tv_type;
    LoadPreset(file, PresetItem::kAm, stamp, scenarist, tv_type);
    EXPECT_EQ(stamp.am_symbol, c.loaded) << "stored \"" << c.stored << "\"";
  }
}

// One stored text is tried as a number and as a boolean, since a boolean is read as an integer and
// is true unless that is 0. Hex may start with "$" or "0x": $7B2 is 7*256 + 11*16 + 2 = 1970. Text
// that is not wholly a number, a bare prefix, or 2147483648, one more than a 32-bit int holds,
// gives the key's default: 1993 or true.
TEST(Presets, IntegerAndBooleanValues) {
  const struct {
    const char* stored;
    int start_year;     // "2 Digit Year", default 1993
    bool inner_border;  // "IBordDraw", default true
  } cases[] = {
      {"1950", 1950, true},  {"0", 0, false},      {"2", 2, true},
      {"-0", 0, false},      {"$7B2", 1970, true}, {"0x7b2", 1970, true},
      {"0X7B2", 1970, true}, {"word", 1993, true}, {"", 1993, true},
      {"19.5", 1993, true},  {"$", 1993, true},    {"0x", 1993, true},
      {"+12", 12, true},     {"1 2", 1993, true},  {"2147483648", 1993, true},
      {"$0", 0, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string file = dir.File("p.ini");
    WritePresetText(file, std::string("[2 Digit Year]\nV=") + c.stored +
                              "\n[Sonic Scenarist]\nIBordDraw=" + c.stored + "\n");
    Settings start;
    // The flag starts as the opposite of the expected value, so it can be right only if the load
    // wrote it, also where the default is expected.
    start.scenarist.draw_inner_border = !c.inner_border;
    const Settings loaded = LoadBothItems(file, start);
    EXPECT_EQ(loaded.stamp.start_year, c.start_year) << "stored \"" << c.stored << "\"";
    EXPECT_EQ(loaded.scenarist.draw_inner_border, c.inner_border)
        << "stored \"" << c.stored << "\"";
  }
  StampSettings year_window;
  year_window.start_year = 1950;
  // The two-digit year window spans a hundred years with both ends counted, so 1950 ends at 1950 +
  // 99 = 2049.
  EXPECT_EQ(EndYearText(year_window), "2049");
}

// A choice as the index a preset stores.
template <typename Choice>
int Index(Choice choice) {
  return static_cast<int>(choice);
}
int UnitOf(const StampSettings& stamp, const ScenaristSettings&) {
  return Index(stamp.unit_of_change);
}

// Two rules apply. Measures such as years, contrasts, border sizes and positions move to the
// nearest limit: 70000 becomes 9999 and a border of 0 becomes 1. Indexes into a list become "no
// selection", because the nearest entry would be a choice nobody made. The choice for frames
// without a date is the exception and falls back to its default.
TEST(Presets, OutOfRangeValuesAreClampedOrLeaveNoSelection) {
  const struct {
    const char* section;
    const char* key;
    // Where 6 and 7 or 15 and 16 are tried, the first is the last valid index and the second is
    // one too far. "$FFFFFFFF" counts as a number outside the list and gives no selection. It is
    // not treated like text that cannot be read, which would give the default color 3.
    const char* stored;
    // Each row picks its own field, with enums turned into their index, so rows for different
    // structs and types can share one integer comparison.
    std::function<int(const StampSettings&, const ScenaristSettings&)> get;
    int expected;
  } cases[] = {
      {"2 Digit Year", "V", "70000", [](auto& s, auto&) { return s.start_year; }, 9999},
      {"2 Digit Year", "V", "-5", [](auto& s, auto&) { return s.start_year; }, 0},
      {"Next Sub On Next DVDT", "V", "7", UnitOf, kNoListSelection},
      {"Next Sub On Next DVDT", "V", "-1", UnitOf, kNoListSelection},
      {"Next Sub On Next DVDT", "V", "6", UnitOf, 6},
      {"Days Of Week List", "FD", "7", [](auto& s, auto&) { return s.first_day; },
       kNoListSelection},
      {"Sonic Scenarist", "BackCl", "16", [](auto&, auto& c) { return c.background_color; },
       kNoListSelection},
      {"Sonic Scenarist", "FontCl", "$FFFFFFFF", [](auto&, auto& c) { return c.font_color; },
       kNoListSelection},
      {"Sonic Scenarist", "OBordCl", "15", [](auto&, auto& c) { return c.outer_border_color; }, 15},
      {"Sonic Scenarist", "BackCt", "99", [](auto&, auto& c) { return c.background_contrast; }, 15},
      {"Sonic Scenarist", "FontCt", "-1", [](auto&, auto& c) { return c.font_contrast; }, 0},
      {"Sonic Scenarist", "IBordSize", "0", [](auto&, auto& c) { return c.inner_border_size; }, 1},
      {"Sonic Scenarist", "OBordSize", "6", [](auto&, auto& c) { return c.outer_border_size; }, 5},
      {"Sonic Scenarist", "SubPosLeft", "1000", [](auto&, auto& c) { return c.left; }, 720},
      {"Sonic Scenarist", "SubPosTop", "1", [](auto&, auto& c) { return c.top; }, 2},
      {"Sonic Scenarist", "SubPicSize", "2", [](auto&, auto& c) { return Index(c.picture_size); },
       kNoListSelection},
      {"Sonic Scenarist", "DisplayStart", "-3",
       [](auto&, auto& c) { return Index(c.display_start); }, kNoListSelection},
      {"Frames Without Date", "V", "2",
       [](auto& s, auto&) { return static_cast<int>(s.records.undated_frames); }, 2},
      {"Frames Without Date", "V", "3",  // no such choice: the default, there is always one
       [](auto& s, auto&) { return static_cast<int>(s.records.undated_frames); }, 0},
      {"Sonic Scenarist", "SubType", "2", [](auto&, auto& c) { return Index(c.end_times); },
       kNoListSelection},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string file = dir.File("p.ini");
    WritePresetText(file, std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
    const Settings loaded = LoadBothItems(file);
    EXPECT_EQ(c.get(loaded.stamp, loaded.scenarist), c.expected) << c.key << "=" << c.stored;
  }
}

// The stored -1 needs no special case on loading. It is outside each list, so the rule for indexes
// out of range turns it back into no selection.
TEST(Presets, NoSelectionIsSavedAsMinusOneAndLoadsBack) {
  StampSettings stamp;
  stamp.first_day = kNoListSelection;
  stamp.unit_of_change = UnitOfChange::kNoSelection;
  ScenaristSettings scenarist;
  scenarist.font_color = kNoListSelection;
  scenarist.display_start = DisplayStart::kNoSelection;
  scenarist.end_times = EndTimes::kNoSelection;
  scenarist.picture_size = PictureSize::kNoSelection;
  TempDir dir;
  const std::string file = dir.File("p.ini");
  SavePreset(file, PresetItem::kSubtitles, stamp, scenarist, TvTypeChoice{});
  SavePreset(file, PresetItem::kScenarist, stamp, scenarist, TvTypeChoice{});
  // The raw values are checked before the round trip, since a wrong number that loads back as no
  // selection, such as 99, would pass the comparison below.
  const IniFile ini = IniFile::Load(file);
  EXPECT_EQ(ini.Read("Days Of Week List", "FD"), "-1");
  EXPECT_EQ(ini.Read("Next Sub On Next DVDT", "V"), "-1");
  EXPECT_EQ(ini.Read("Sonic Scenarist", "FontCl"), "-1");
  EXPECT_EQ(ini.Read("Sonic Scenarist", "DisplayStart"), "-1");
  EXPECT_EQ(ini.Read("Sonic Scenarist", "SubType"), "-1");
  EXPECT_EQ(ini.Read("Sonic Scenarist", "SubPicSize"), "-1");
  const Settings loaded = LoadBothItems(file);
  EXPECT_EQ(loaded.stamp, stamp);
  EXPECT_EQ(loaded.scenarist, scenarist);
}

// Saving cuts the months to 12 and the weekdays to 7, while template lines have no such small
// limit and all 40 are stored.
TEST(Presets, ListsKeepTheirLimits) {
  StampSettings stamp;
  stamp.month_names.clear();
  for (int i = 1; i <= 15; ++i) stamp.month_names.push_back("M" + std::to_string(i));
  stamp.weekday_names = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  stamp.first_day = 3;
  stamp.template_lines.assign(40, "{HH}");
  TempDir dir;
  const std::string file = dir.File("p.ini");
  SavePreset(file, PresetItem::kSubtitles, stamp, ScenaristSettings{}, TvTypeChoice{});
  const IniFile ini = IniFile::Load(file);
  EXPECT_THAT(ini.KeyNames("Month List"), ElementsAre("L0", "L1", "L2", "L3", "L4", "L5", "L6",
                                                      "L7", "L8", "L9", "L10", "L11"));
  // Keys count from 0 and the names made above from 1, so the last key, L11, holds the twelfth
  // name.
  EXPECT_EQ(ini.Read("Month List", "L11"), "*M12*");
  // "FD" follows the names in the section and does not use up one of the seven places.
  EXPECT_THAT(ini.KeyNames("Days Of Week List"),
              ElementsAre("L0", "L1", "L2", "L3", "L4", "L5", "L6", "FD"));
  EXPECT_EQ(ini.KeyNames("Subtitles Fomat").size(), 40u);

  StampSettings loaded;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kSubtitles, loaded, scenarist, tv_type);
  EXPECT_EQ(loaded.month_names,
            std::vector<std::string>(stamp.month_names.begin(), stamp.month_names.begin() + 12));
  EXPECT_THAT(loaded.weekday_names, ElementsAre("1", "2", "3", "4", "5", "6", "7"));
  EXPECT_EQ(loaded.first_day, 3);
  EXPECT_EQ(loaded.template_lines, stamp.template_lines);
}

// The number of lines in a list is taken from the keys of its section. If a save only overwrote L0
// and L1, the old L2 to L9 would remain and a list of two would load as ten.
TEST(Presets, ListSaveReplacesTheWholeSection) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  std::string old_text = "[Subtitles Fomat]\n";
  for (int i = 0; i < 10; ++i) old_text += "L" + std::to_string(i) + "=*old*\n";
  old_text += "\n[AM Symbol]\nV=*上午*\n\n[Days Of Week List]\nL0=*x*\nFD=2\n";
  WritePresetText(file, old_text);

  StampSettings stamp;
  stamp.template_lines = {"a", "b"};
  SavePreset(file, PresetItem::kFormat, stamp, ScenaristSettings{}, TvTypeChoice{});
  IniFile ini = IniFile::Load(file);
  EXPECT_THAT(ini.KeyNames("Subtitles Fomat"), ElementsAre("L0", "L1"));
  EXPECT_EQ(ini.Read("AM Symbol", "V"), "*上午*");

  // An empty template list leaves no key, so its section disappears. The weekday section stays
  // even without names because it still holds the first day.
  stamp.template_lines.clear();
  stamp.weekday_names.clear();
  stamp.first_day = 4;
  SavePreset(file, PresetItem::kFormat, stamp, ScenaristSettings{}, TvTypeChoice{});
  SavePreset(file, PresetItem::kWeekdays, stamp, ScenaristSettings{}, TvTypeChoice{});
  ini = IniFile::Load(file);
  EXPECT_FALSE(ini.HasSection("Subtitles Fomat"));
  EXPECT_THAT(ini.KeyNames("Days Of Week List"), ElementsAre("FD"));
  // The whole file is compared to show that removing the first section leaves no blank lines
  // behind at the top, and that the rest keeps a single blank line between sections and none at
  // the end.
  EXPECT_EQ(ReadFileBytes(file), Utf8ToLocal("[AM Symbol]\r\nV=*上午*\r\n\r\n"
                                             "[Days Of Week List]\r\nFD=4\r\n"));

  StampSettings loaded;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kFormat, loaded, scenarist, tv_type);
  LoadPreset(file, PresetItem::kWeekdays, loaded, scenarist, tv_type);
  EXPECT_THAT(loaded.template_lines, IsEmpty());
  EXPECT_THAT(loaded.weekday_names, IsEmpty());
  EXPECT_EQ(loaded.first_day, 4);
}

TEST(Presets, ListLinesAreReadByIndexNotByName) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  // The months have two key lines, so two names are read, under L0 and L1. L1 is absent and gives
  // an empty name, and "Mar" under L2 is never asked for. In the weekday section "fd" is found in
  // spite of its case and place, and it does not add a third name.
  WritePresetText(file,
                  "[Month List]\nL0=*Jan*\nL2=*Mar*\n"
                  "[Days Of Week List]\nfd=1\nL0=*Mon*\nL1=*Tue*\n");
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
  EXPECT_THAT(stamp.month_names, ElementsAre("Jan", ""));
  EXPECT_THAT(stamp.weekday_names, ElementsAre("Mon", "Tue"));
  EXPECT_EQ(stamp.first_day, 1);
}

// Every key line counts, as Windows lists a section's keys: a name written twice and a
// line without "=" each add a line, read by index like the others.
TEST(Presets, ListCountsEveryKeyLineOfItsSection) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  // Four lines count here: L0, l0, L1 and the stray line. The comment and the blank line do not.
  // The loader then asks for L0 to L3: the first L0 wins over its repeat, L1 gives "Feb", and L2
  // and L3 are not there, so they give empty names.
  WritePresetText(file, "[Month List]\nL0=*Jan*\nl0=*again*\n; note\n\nL1=*Feb*\nstray line\n");
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
  EXPECT_THAT(stamp.month_names, ElementsAre("Jan", "Feb", "", ""));
}

TEST(Presets, ScenaristSaveKeepsTheSubtitleSections) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  SavePreset(file, PresetItem::kSubtitles, ChangedStamp(), ScenaristSettings{}, TvTypeChoice{});
  const std::string subtitle_bytes = ReadFileBytes(file);
  // The stamp passed here is a default one, unlike the one in the file. If a Scenarist save wrote
  // subtitle keys too, the first bytes of the file would change.
  SavePreset(file, PresetItem::kScenarist, StampSettings{}, ChangedScenarist(), TvTypeChoice{});
  // Only the beginning can be compared, since the new section is added behind the old bytes.
  EXPECT_EQ(ReadFileBytes(file).substr(0, subtitle_bytes.size()), subtitle_bytes);

  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
  EXPECT_EQ(stamp, ChangedStamp());
  EXPECT_EQ(scenarist, ScenaristSettings{});  // untouched by a subtitle load
  LoadPreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type);
  EXPECT_EQ(stamp, ChangedStamp());
  ScenaristSettings expected = ChangedScenarist();
  // The target started with an empty folder, and the saved one was never written to the file.
  expected.pictures_folder = "";
  EXPECT_EQ(scenarist, expected);
}

TEST(Presets, RefusedSaveLeavesTheOldFileByteForByte) {
  TempDir dir;
  const std::string file = dir.File("read-only.ini");
  SavePreset(file, PresetItem::kSubtitles, ChangedStamp(), ScenaristSettings{}, TvTypeChoice{});
  const std::string old_bytes = ReadFileBytes(file);
  // Without write permission the save has to fail before it changes a byte. Root is not held back
  // by these mode bits, so the test counts on running as an ordinary user.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  for (const PresetItem item : {PresetItem::kSubtitles, PresetItem::kScenarist}) {
    EXPECT_THAT(
        [&] { SavePreset(file, item, StampSettings{}, ChangedScenarist(), TvTypeChoice{}); },
        ThrowsMessage<FileError>(StrEq("Unable to write to " + file + " (Permission denied)")));
  }
  EXPECT_EQ(ReadFileBytes(file), old_bytes);

  // Saving does not create missing parent folders. The system's reason is part of the message.
  const std::string in_missing_folder = dir.File("missing/p.ini");
  EXPECT_THAT([&] { SavePreset(in_missing_folder, PresetItem::kAm, {}, {}, TvTypeChoice{}); },
              ThrowsMessage<FileError>(StrEq("Unable to write to " + in_missing_folder +
                                             " (No such file or directory)")));
  // A folder in place of the file is refused in both directions, with no system reason in the
  // message. Loading throws here although it accepts a missing file, so a path that exists but
  // cannot be read is not mistaken for an empty preset.
  const std::string folder = dir.Path().string();
  EXPECT_THAT([&] { SavePreset(folder, PresetItem::kAm, {}, {}, TvTypeChoice{}); },
              ThrowsMessage<FileError>(StrEq("Unable to write to " + folder)));
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  EXPECT_THAT([&] { LoadPreset(folder, PresetItem::kAm, stamp, scenarist, tv_type); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + folder)));
}

TEST(Presets, HasItemWhenOneOfItsSectionsIsPresent) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  // The year section is written in lower case and the PM section has no keys. Both still count,
  // since names are matched without regard to case and the header alone is enough. The year
  // belongs only to the full subtitle item, so none of the single items but PM is present.
  WritePresetText(file, "[2 digit year]\nV=1950\n[PM Symbol]\n");
  const struct {
    PresetItem item;
    bool present;
  } cases[] = {
      {PresetItem::kSubtitles, true},  {PresetItem::kFormat, false}, {PresetItem::kMonths, false},
      {PresetItem::kAm, false},        {PresetItem::kPm, true},      {PresetItem::kWeekdays, false},
      {PresetItem::kScenarist, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PresetHasItem(file, c.item), c.present) << static_cast<int>(c.item);
  }
  EXPECT_FALSE(PresetHasItem(dir.File("missing.ini"), PresetItem::kSubtitles));
}

// Hostile files a user can be handed: each used to take minutes (or hours) and gigabytes,
// since every key read scanned its section, every erase restarted from the top, and each
// line held four strings. They now load and save like any other file.
TEST(Presets, HugeListSectionLoadsAndSavesWhole) {
  TempDir dir;
  const std::string file = dir.File("many.ini");
  constexpr int kKeys = 200000;
  // The text is written just as a save would write it, with CR LF, stars and keys numbered from 0,
  // because the last check expects the same bytes back.
  std::string text = "[Subtitles Fomat]\r\n";
  for (int i = 0; i < kKeys; ++i) {
    text += "L" + std::to_string(i) + "=*" + std::to_string(i) + "*\r\n";
  }
  WriteFileBytes(file, text);

  Settings settings;
  LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type);
  // The size is asserted, not just expected, because `front` and `back` on an empty vector would
  // be undefined behavior.
  ASSERT_EQ(settings.stamp.template_lines.size(), size_t{kKeys});
  EXPECT_EQ(settings.stamp.template_lines.front(), "0");
  EXPECT_EQ(settings.stamp.template_lines.back(), std::to_string(kKeys - 1));

  // Saving the lines back over the file gives the same section.
  SavePreset(file, PresetItem::kFormat, settings.stamp, settings.scenarist, settings.tv_type);
  EXPECT_EQ(ReadFileBytes(file), text);
}

TEST(Presets, SaveOverManyCopiesOfASectionErasesThemAll) {
  TempDir dir;
  const std::string file = dir.File("copies.ini");
  std::string text = "[Keep]\r\nk=v\r\n";
  for (int i = 0; i < 100000; ++i) text += "[Subtitles Fomat]\r\nL0=*x*\r\n";
  WriteFileBytes(file, text);
  StampSettings stamp;
  stamp.template_lines = {"{D}"};
  SavePreset(file, PresetItem::kFormat, stamp, ScenaristSettings(), TvTypeChoice{});
  // All 100000 copies are gone and one section is added at the end. The blank line before it comes
  // from the save, as the text had none after "k=v".
  EXPECT_EQ(ReadFileBytes(file), "[Keep]\r\nk=v\r\n\r\n[Subtitles Fomat]\r\nL0=*{D}*\r\n");
}

TEST(Presets, MegabytesOfBlankLinesLoadAndKeepTheirPlace) {
  TempDir dir;
  const std::string file = dir.File("blank.ini");
  // 5 << 20 is 5,242,880 line ends. They are bare LFs while the other lines use CR LF, so the file
  // mixes both kinds.
  const std::string blanks(5 << 20, '\n');
  WriteFileBytes(file, "[Subtitles Fomat]\r\n" + blanks + "[AM Symbol]\r\nV=*am*\r\n" + blanks);
  Settings settings;
  LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type);
  EXPECT_THAT(settings.stamp.template_lines, IsEmpty());
  EXPECT_EQ(settings.stamp.am_symbol, "am");

  // A line added to the first section goes before its blank lines.
  settings.stamp.template_lines = {"x"};
  SavePreset(file, PresetItem::kFormat, settings.stamp, settings.scenarist, settings.tv_type);
  // A save writes each line end as CR LF, so the expected blanks take twice the bytes. The string
  // starts as all LF, and the loop turns every even position into CR, which leaves CR LF pairs.
  std::string crlf_blanks(2 * blanks.size(), '\n');
  for (size_t i = 0; i < crlf_blanks.size(); i += 2) crlf_blanks[i] = '\r';
  EXPECT_EQ(ReadFileBytes(file), "[Subtitles Fomat]\r\nL0=*x*\r\n" + crlf_blanks +
                                     "[AM Symbol]\r\nV=*am*\r\n" + crlf_blanks);
}

// This is where LoadPresetFile differs from LoadPreset: a file the user named must exist, and
// defaults are not quietly used in its place.
TEST(Presets, LoadPresetFileRefusesAMissingFile) {
  TempDir dir;
  const std::string file = dir.File("missing.ini");
  Settings settings;
  EXPECT_THAT([&] { LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + file)));
}

// A command that reads a preset beside a date-time list names the preset and the key,
// so that a bad font color is not taken for a bad word of the list.
TEST(Presets, LoadPresetFileNamesTheFileOfABadFontColor) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  WritePresetText(file, "[Sonic Scenarist]\nFontParams=Arial,10,,0,xyz\nSubPosLeft=5\n");
  Settings settings;
  // LoadPreset reports the bad value alone. Here the same text arrives with the file and the key
  // put in front of it.
  EXPECT_THAT(
      [&] { LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type); },
      ThrowsMessage<Error>(StrEq(file + ": \"FontParams\": 'xyz' is not a valid integer value")));
  EXPECT_EQ(settings.scenarist.left, ScenaristSettings{}.left);  // keys after it untouched
}

// "TVType" keeps its meaning (0 PAL, 1 NTSC) but is a choice only with "TVTypeForced"=1
// beside it: every preset made before the choice existed holds "TVType"=0 alone.
TEST(Presets, TheVideoStandardIsForcedOnlyByItsMark) {
  // The two keys are read separately. The mark without a "TVType" forces the default, PAL, and a
  // "TVType" without the mark is still loaded as the type but not as a choice. A mark of 0 means
  // the same as none.
  struct Case {
    const char* keys;
    int tv_type;
    bool forced;
  } const cases[] = {
      {"TVType=0\n", kTvPal, false},
      {"TVType=1\n", kTvNtsc, false},
      {"TVType=1\nTVTypeForced=1\n", kTvNtsc, true},
      {"TVType=0\nTVTypeForced=1\n", kTvPal, true},
      {"TVType=1\nTVTypeForced=0\n", kTvNtsc, false},
      {"TVTypeForced=1\n", kTvPal, true},
      {"", kTvPal, false},
      {"TVType=2\n", kNoListSelection, false},  // no such standard: no selection
  };
  TempDir dir;
  const std::string file = dir.File("p.ini");
  for (const Case& c : cases) {
    WritePresetText(file, std::string("[Sonic Scenarist]\n") + c.keys);
    const Settings loaded = LoadBothItems(file);
    EXPECT_EQ(loaded.tv_type.type, c.tv_type) << c.keys;
    EXPECT_EQ(loaded.tv_type.forced, c.forced) << c.keys;
  }

  // Saved: the mark only for a forced standard, beside "TVType"; an automatic standard
  // clears a mark the file held.
  std::remove(file.c_str());
  ScenaristSettings scenarist;
  TvTypeChoice forced;
  SetTvType(forced, scenarist, kTvNtsc);
  forced.forced = true;
  SavePreset(file, PresetItem::kScenarist, StampSettings{}, scenarist, forced);
  // Matching the three lines as one string also fixes their order: the mark stands directly
  // between "TVType" and "SubType".
  EXPECT_THAT(ReadFileBytes(file), HasSubstr("\r\nTVType=1\r\nTVTypeForced=1\r\nSubType=0\r\n"));
  EXPECT_EQ(LoadBothItems(file).scenarist, scenarist);
  EXPECT_EQ(LoadBothItems(file).tv_type, forced);
  TvTypeChoice automatic = forced;
  automatic.forced = false;
  SavePreset(file, PresetItem::kScenarist, StampSettings{}, scenarist, automatic);
  // The file held the mark 1 from the save before, so 0 is written over it. Leaving the key alone
  // would load the standard as forced again.
  EXPECT_THAT(ReadFileBytes(file), HasSubstr("\r\nTVType=1\r\nTVTypeForced=0\r\n"));
  EXPECT_EQ(LoadBothItems(file).tv_type, automatic);
  std::remove(file.c_str());
  SavePreset(file, PresetItem::kScenarist, StampSettings{}, ScenaristSettings{}, TvTypeChoice{});
  // With no mark in the file beforehand, none is written, so the preset of a user who never forced
  // a standard does not gain a key.
  EXPECT_THAT(ReadFileBytes(file), ::testing::Not(HasSubstr("TVTypeForced")));
}

TEST(Presets, AFontSizeOutsideTheSizesIsAnErrorNamingTheFile) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  // The sizes lie on both sides of 1 to 1000, with 0 and 1001 just outside. Unlike the contrasts
  // and border sizes, a font size is not clamped, and the load stops.
  for (const char* size : {"2147483647", "0", "-5", "1001", "$7FFFFFFF"}) {
    WritePresetText(file, std::string("[Sonic Scenarist]\nFontCt=7\nFontParams=Verdana,") + size +
                              ",,0,clWhite,204\nSubPosLeft=3\n");
    Settings settings;
    EXPECT_THROW(LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type),
                 FontSizeOutOfRange)
        << size;
    // The keys before it applied, the ones after it not, the size kept.
    EXPECT_EQ(settings.scenarist.font_contrast, 7);
    EXPECT_EQ(settings.scenarist.left, ScenaristSettings{}.left);
    // The size is checked before it is stored, so the default of 24 remains and the unusable
    // number never reaches the settings.
    EXPECT_EQ(settings.scenarist.font.size_points, 24);
  }
  WritePresetText(file, "[Sonic Scenarist]\nFontParams=Verdana,1001,,0,clWhite,204\n");
  Settings settings;
  EXPECT_THAT([&] { LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type); },
              ThrowsMessage<FontSizeOutOfRange>(
                  StrEq("The font size 1001 of \"FontParams\" in " + file +
                        " is outside the sizes a subtitle can have: 1 to 1000 points")));
  // Both limits belong to the allowed range.
  for (const char* size : {"1", "1000"}) {
    WritePresetText(
        file, std::string("[Sonic Scenarist]\nFontParams=Verdana,") + size + ",,0,clWhite,204\n");
    EXPECT_NO_THROW(LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type))
        << size;
  }
}

TEST(Presets, RecordSettingsTravelWithTheSubtitlesPresetInSectionsOfTheirOwn) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  StampSettings stamp;
  // A section is written for each record setting only when it differs from its default, so both
  // are changed here.
  stamp.records.undated_frames = UndatedFrames::kCarry;
  stamp.records.clock_correction = "2004-05-06 07:08:09";
  ScenaristSettings scenarist;
  const TvTypeChoice tv_type{.type = kTvNtsc};
  SavePreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
  SavePreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type);
  const IniFile ini = IniFile::Load(file);
  EXPECT_EQ(ini.Read("Frames Without Date", "V"), "2");
  // The correction is stored as plain text. It has no stars around it, unlike the AM and PM
  // symbols, so none are stripped on loading.
  EXPECT_EQ(ini.Read("Clock Correction", "V"), "2004-05-06 07:08:09");
  // The standard is saved even though it is not forced.
  EXPECT_EQ(ini.Read("Sonic Scenarist", "TVType"), "1");
  const Settings loaded = LoadBothItems(file);
  EXPECT_EQ(loaded.stamp.records.undated_frames, UndatedFrames::kCarry);
  EXPECT_EQ(loaded.stamp.records.clock_correction, "2004-05-06 07:08:09");
  EXPECT_EQ(loaded.tv_type.type, kTvNtsc);

  // Back to the defaults: the sections go, and the file is what it was before them.
  SavePreset(file, PresetItem::kSubtitles, StampSettings{}, scenarist, tv_type);
  EXPECT_FALSE(IniFile::Load(file).HasSection("Frames Without Date"));
  EXPECT_FALSE(IniFile::Load(file).HasSection("Clock Correction"));

  // An old file without them gives the defaults, whatever the settings held.
  WritePresetText(file, "[AM Symbol]\nV=*AM*\n");
  // The settings start with the changed values, so the defaults expected below can only come from
  // the load.
  StampSettings old = stamp;
  ScenaristSettings old_scenarist;
  TvTypeChoice old_tv_type;
  LoadPreset(file, PresetItem::kSubtitles, old, old_scenarist, old_tv_type);
  EXPECT_EQ(old.records.undated_frames, UndatedFrames::kShow);
  EXPECT_EQ(old.records.clock_correction, "");
}

// A command whose own default differs (stamp carries the subtitle before over a dropout)
// keeps it unless the file holds the choice.
TEST(Presets, LoadPresetFileLeavesFramesWithoutADateToTheCommandUnlessTheFileHoldsThem) {
  TempDir dir;
  const std::string file = dir.File("p.ini");
  // The file's text decides, and not whether its value is usable. V=0 overrides the command's
  // kCarry with kShow, and V=9, which is no valid choice, also gives kShow and not the command's
  // own default. Without the section the value passed in stays, even if other subtitle sections
  // are present.
  const struct {
    const char* text;
    UndatedFrames own_default;
    UndatedFrames expected;
  } cases[] = {
      {"[AM Symbol]\nV=*AM*\n", UndatedFrames::kCarry, UndatedFrames::kCarry},
      {"[AM Symbol]\nV=*AM*\n", UndatedFrames::kShow, UndatedFrames::kShow},
      {"[Sonic Scenarist]\nTVType=1\n", UndatedFrames::kCarry, UndatedFrames::kCarry},
      {"[AM Symbol]\nV=*AM*\n[Frames Without Date]\nV=0\n", UndatedFrames::kCarry,
       UndatedFrames::kShow},
      {"[Frames Without Date]\nV=1\n", UndatedFrames::kCarry, UndatedFrames::kHide},
      {"[Frames Without Date]\nV=9\n", UndatedFrames::kCarry, UndatedFrames::kShow},
  };
  for (const auto& c : cases) {
    WritePresetText(file, c.text);
    Settings settings;
    // The command's default must be set before the load. LoadPresetFile either leaves it or
    // replaces it, while LoadPreset for the subtitle item resets it to kShow when the section is
    // missing.
    settings.stamp.records.undated_frames = c.own_default;
    LoadPresetFile(file, settings.stamp, settings.scenarist, settings.tv_type);
    EXPECT_EQ(settings.stamp.records.undated_frames, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace tembrix
