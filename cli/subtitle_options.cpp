// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/subtitle_options.h"

#include <array>
#include <cctype>

#include "core/base/integer_text.h"
#include "core/presets/font_params.h"
#include "core/presets/preset_values.h"
#include "core/presets/presets.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"

namespace tembrix::cli {

// Turns a command line into the settings for making subtitles, and holds the help text for the
// options it knows. The arguments are walked twice: the first pass only loads presets, the second
// applies the other options over them in the order given, and a last check covers the year window
// that results. Small helpers turn one option's text into a choice, four numbers, a border or a
// font style, and refuse text that does not fit. The ranges and choices in the help are written
// out by hand, so a changed limit in the parser has to be changed there too.
const char* const kSubtitleOptionsHelp =
    "Subtitle text:\n"
    "  --preset FILE.ini       load the subtitle and Scenarist settings of a preset first;\n"
    "                          the options below override it\n"
    "  --template LINE         a template line (repeatable; replaces the default template)\n"
    "  --template-file FILE    the template, one line per line (UTF-8; empty = no lines)\n"
    "                          A new template line is a new subtitle line. SRT keeps the\n"
    "                          text as typed, so SRT tags in a template (<b>, <i>,\n"
    "                          <font color=\"#ffff00\">, {\\an8}) act in the player; WebVTT\n"
    "                          and ASS show every character as typed\n"
    "  --unit UNIT             seconds|minutes|hours|ampm|day|month|year|none (default seconds)\n"
    "  --am TEXT, --pm TEXT    the AM and PM symbols (default AM, PM)\n"
    "  --year-from YYYY        start of the two-digit-year window, 901 to 9900 (default\n"
    "                          1993): the window ends 99 years on, at a four-digit year\n"
    "  --months-file FILE      month names, one per line, January first (UTF-8)\n"
    "  --weekdays-file FILE    weekday names, one per line (UTF-8)\n"
    "  --first-day N|none      which weekday the first name is: 0 Sunday ... 6 Saturday\n"
    "  --tv-type auto|pal|ntsc video standard: 25 or 30000/1001 frames per second, and the\n"
    "                          frame of ASS and Scenarist; auto (default): the one the\n"
    "                          list's one-second steps tell, PAL for a list too short\n"
    "                          to tell (with a warning)\n"
    "  --undated MODE          frames without a date: show (as 2000.00.00 00:00:00),\n"
    "                          hide (no subtitle) or carry (the subtitle before goes on)\n"
    "                          (default show; stamp: carry; a preset decides only when it\n"
    "                          holds the choice)\n"
    "  --clock-offset OFFSET   correct the camera clock by [+|-][Nd][Nh][Nm][Ns], e.g. -1d2h30m\n"
    "  --first-record TIME     correct it so that the first dated record is this\n"
    "                          \"YYYY-MM-DD hh:mm:ss\"; the list itself is never changed\n"
    "Sonic Scenarist, spumux pictures and ASS (--format scenarist|spumux|ass):\n"
    "  --pictures DIR          folder for the pictures (default: the script's folder)\n"
    "  --picture-size MODE     text-area|full-screen (default text-area)\n"
    "  --video-width N         picture width in full-screen mode, 1 to 4096 (default 720)\n"
    "  --video-height N        picture height in full-screen mode, 1 to 4096 (default 576)\n"
    "  --left N, --top N       position of the subtitle: 0 to 720, 2 to 576 (110, 410)\n"
    "  --font-face NAME        subtitle font (default 黑体)\n"
    "  --font-size POINTS      font size in points, 1 to 1000 (default 24)\n"
    "  --font-style [B][I][U][S]  bold, italic, underline, strike-out (default none)\n"
    "  --display-start MODE    non-forced|forced (default non-forced)\n"
    "  --end-times MODE        open|timed (default open; spumux always writes ends)\n"
    "  --colors E2,E1,PA,BG    palette entries 1 to 16 (default 3,3,4,4)\n"
    "  --contrasts E2,E1,PA,BG contrasts 0 to 15 (default 9,12,15,0)\n"
    "  --inner-border N|off    inner border size 1 to 5, or off (default 1)\n"
    "  --outer-border N|off    outer border size 1 to 5, or off (default 1)\n";

namespace {

// The windows whose end year (start + 99) has four digits.
constexpr int kMinStartYear = 901;
// The limits follow from the 99 years added to the start: 901 + 99 = 1000 and 9900 + 99 = 9999,
// the first and the last four-digit years.
constexpr int kMaxStartYear = 9900;

// Raises "option X takes a|b|c, not 'text'".
template <typename Choices>
[[noreturn]] void RefuseChoice(std::string_view option, std::string_view text,
                               const Choices& choices) {
  std::string allowed;
  for (std::string_view choice : choices) {
    if (!allowed.empty()) allowed += '|';
    allowed += choice;
  }
  throw UsageError("option " + std::string(option) + " takes " + allowed + ", not '" +
                   std::string(text) + "'");
}

// Returns the position of the text among the choices, so "pal" in {"auto", "pal", "ntsc"} gives 1.
// The match is exact, letter case included. Several callers cast the position straight to an enum,
// so the order of their arrays has to follow the order of the enumerators. RefuseChoice does not
// return, which is why no value is given after the loop.
template <size_t N>
int ParseChoice(std::string_view option, std::string_view text,
                const std::array<const char*, N>& choices) {
  for (size_t i = 0; i < N; ++i) {
    if (text == choices[i]) return static_cast<int>(i);
  }
  RefuseChoice(option, text, choices);
}

// "a,b,c,d" -> four whole numbers in [low, high].
std::array<int, 4> ParseFour(std::string_view option, std::string_view text, int low, int high) {
  std::array<int, 4> values{};
  size_t pos = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', pos);
    const bool last = i == 3;
    // The first three numbers must have a comma after them and the fourth must not. "1,2,3" is
    // refused at i = 2, where no comma is left, and "1,2,3,4,5" at i = 3, where one still is.
    if (last != (comma == std::string_view::npos)) {
      throw UsageError("option " + std::string(option) + " takes four numbers E2,E1,PA,BG, not '" +
                       std::string(text) + "'");
    }
    values[i] = ParseRangedInt(
        option, text.substr(pos, last ? std::string_view::npos : comma - pos), low, high);
    // After the fourth number comma is npos and the sum wraps round to 0, but the loop ends there
    // and pos is not read again.
    pos = comma + 1;
  }
  return values;
}

// "off" clears only the draw flag and keeps the size that was set before. For a number the size is
// parsed first, so a refused one throws before either target changes.
void ParseBorder(std::string_view option, std::string_view text, bool* draw, int* size) {
  if (text == "off") {
    *draw = false;
    return;
  }
  *size = ParseRangedInt(option, text, 1, 5);
  *draw = true;
}

// Starts from a fresh FontStyle, so the option replaces the style of a preset instead of adding to
// it. Letters may come in either case, in any order and more than once: "ib" sets italic and bold.
// An empty text leaves the style at its defaults.
FontStyle ParseFontStyle(std::string_view text) {
  FontStyle style;
  for (char c : text) {
    // std::toupper is undefined for negative values other than EOF, and bytes of non-ASCII text
    // are negative where char is signed, hence the cast.
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'B':
        style.bold = true;
        break;
      case 'I':
        style.italic = true;
        break;
      case 'U':
        style.underline = true;
        break;
      case 'S':
        style.strike_out = true;
        break;
      default:
        throw UsageError("option --font-style takes the letters B, I, U and S, not '" +
                         std::string(text) + "'");
    }
  }
  return style;
}

}  // namespace

SubtitleOptions ParseSubtitleOptions(int argc, char** argv,
                                     const std::function<bool(ArgumentCursor&)>& extra) {
  return ParseSubtitleOptions(StampSettings{}, argc, argv, extra);
}

// Only the stamp settings start from the caller's defaults; the Scenarist settings and the video
// standard start from their own.
SubtitleOptions ParseSubtitleOptions(const StampSettings& defaults, int argc, char** argv,
                                     const std::function<bool(ArgumentCursor&)>& extra) {
  SubtitleOptions options;
  options.stamp = defaults;

  // The preset comes first, whatever its place, so that every other option overrides it.
  std::string preset_file;
  // This pass acts on --preset alone and leaves unknown options for the second pass to report.
  // With several presets each is loaded over the one before, and preset_file keeps the last name
  // for the error message at the end.
  for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
    if (cursor.Current() == "--preset") {
      preset_file = cursor.Value();
      LoadPresetFile(preset_file, options.stamp, options.scenarist, options.tv_type);
    }
  }

  bool template_given = false;  // the first template option replaces what was there
  // Gives the list to add lines to. Only the first call empties it, so repeated --template options
  // add up, while the default or preset lines are dropped.
  auto template_lines = [&]() -> std::vector<std::string>& {
    if (!template_given) options.stamp.template_lines.clear();
    template_given = true;
    return options.stamp.template_lines;
  };

  StampSettings& stamp = options.stamp;
  ScenaristSettings& sst = options.scenarist;
  for (ArgumentCursor cursor(argc, argv); !cursor.Done(); cursor.Advance()) {
    // The callback sees plain arguments as well as options. What it takes is not looked at below,
    // so a command can claim a name before the shared options do.
    if (extra && extra(cursor)) continue;
    const std::string option(cursor.Current());
    if (option == "--preset") {
      // The value is taken and dropped so that the file name is not read as an argument of its
      // own.
      cursor.Value();  // applied above
    } else if (option == "-o" || option == "--output") {
      options.output = cursor.Value();
    } else if (option == "--format") {
      options.format_id = ParseSubtitleFormat(option, cursor.Value());
    } else if (option == "--template") {
      template_lines().push_back(UserText(cursor.Value()));
    } else if (option == "--template-file") {
      auto lines = ReadTextLines(cursor.Value());
      // Resetting the flag makes the next call empty the list again, so the file also replaces
      // lines from earlier --template options, while later ones are added after it: "--template A
      // --template-file F --template B" gives the lines of F, then B. The file is read before
      // this, so a failed read leaves the list untouched.
      template_given = false;
      template_lines() = std::move(lines);
    } else if (option == "--unit") {
      const int unit = ParseChoice(
          option, cursor.Value(),
          std::array{"seconds", "minutes", "hours", "ampm", "day", "month", "year", "none"});
      // "none" is at position 7 and is mapped by hand to kNoSelection. The other seven are cast
      // directly, so a unit added to the array must keep the enum's order and move this 7 along.
      stamp.unit_of_change =
          unit == 7 ? UnitOfChange::kNoSelection : static_cast<UnitOfChange>(unit);
    } else if (option == "--am") {
      stamp.am_symbol = UserText(cursor.Value());
    } else if (option == "--pm") {
      stamp.pm_symbol = UserText(cursor.Value());
    } else if (option == "--year-from") {
      stamp.start_year = ParseRangedInt(option, cursor.Value(), kMinStartYear, kMaxStartYear);
    } else if (option == "--months-file") {
      stamp.month_names = ReadTextLines(cursor.Value());
    } else if (option == "--weekdays-file") {
      stamp.weekday_names = ReadTextLines(cursor.Value());
    } else if (option == "--first-day") {
      const std::string value = cursor.Value();
      // "none" has to be tested first, as it is not a number that ParseRangedInt could
      // range-check.
      stamp.first_day = value == "none" ? kNoListSelection : ParseRangedInt(option, value, 0, 6);
    } else if (option == "--tv-type") {
      const int choice = ParseChoice(option, cursor.Value(), std::array{"auto", "pal", "ntsc"});
      // Position 0 is "auto", which only clears the forced flag and leaves the Scenarist settings
      // as they are. "pal" (1) and "ntsc" (2) also go through SetTvType, which is handed those
      // settings together with the choice.
      options.tv_type.forced = choice != 0;
      if (options.tv_type.forced) SetTvType(options.tv_type, sst, choice == 1 ? kTvPal : kTvNtsc);
    } else if (option == "--undated") {
      stamp.records.undated_frames = static_cast<UndatedFrames>(
          ParseChoice(option, cursor.Value(), std::array{"show", "hide", "carry"}));
    } else if (option == "--clock-offset" || option == "--first-record") {
      const std::string value = cursor.Value();
      // The parsers are called only to check the text; their results are dropped and the text
      // itself is stored. Both options write the same field, so the later one on the command line
      // wins.
      try {
        if (option == "--clock-offset") {
          ParseClockOffset(value);
        } else {
          ParseFirstRecordTime(value);
        }
      } catch (const Error& error) {
        // Raised again as a usage error so that the message names the option.
        throw UsageError("option " + option + ": " + error.what());
      }
      stamp.records.clock_correction = value;
    } else if (option == "--pictures") {
      sst.pictures_folder = cursor.Value();
    } else if (option == "--picture-size") {
      sst.picture_size = static_cast<PictureSize>(
          ParseChoice(option, cursor.Value(), std::array{"text-area", "full-screen"}));
    } else if (option == "--video-width") {
      // The settings hold the width and height as text, so the number is range-checked first and
      // then written back as digits.
      sst.video_width = std::to_string(ParseRangedInt(option, cursor.Value(), 1, kMaxPictureSide));
    } else if (option == "--video-height") {
      sst.video_height = std::to_string(ParseRangedInt(option, cursor.Value(), 1, kMaxPictureSide));
    } else if (option == "--left") {
      sst.left = ParseRangedInt(option, cursor.Value(), 0, 720);
    } else if (option == "--top") {
      sst.top = ParseRangedInt(option, cursor.Value(), 2, 576);
    } else if (option == "--font-face") {
      sst.font.face_name = UserText(cursor.Value());
      if (sst.font.face_name.empty()) throw UsageError("option --font-face needs a name");
      if (!IsValidFaceName(sst.font.face_name)) {
        // FaceNameRefused is used here only for its wording, which goes into a usage error behind
        // the option's name.
        throw UsageError("option --font-face: " +
                         std::string(FaceNameRefused(sst.font.face_name, "").what()));
      }
    } else if (option == "--font-size") {
      sst.font.size_points = ParseRangedInt(option, cursor.Value(), kMinFontPoints, kMaxFontPoints);
    } else if (option == "--font-style") {
      sst.font.style = ParseFontStyle(cursor.Value());
    } else if (option == "--display-start") {
      sst.display_start = static_cast<DisplayStart>(
          ParseChoice(option, cursor.Value(), std::array{"non-forced", "forced"}));
    } else if (option == "--end-times") {
      sst.end_times =
          static_cast<EndTimes>(ParseChoice(option, cursor.Value(), std::array{"open", "timed"}));
    } else if (option == "--colors") {
      // The four values come in the order outer border, inner border, font, background. Users
      // count palette entries from 1 and the settings from 0, so 3,3,4,4 is stored as 2,2,3,3.
      const auto c = ParseFour(option, cursor.Value(), 1, 16);
      sst.outer_border_color = c[0] - 1;
      sst.inner_border_color = c[1] - 1;
      sst.font_color = c[2] - 1;
      sst.background_color = c[3] - 1;
    } else if (option == "--contrasts") {
      // Same order as --colors, but contrasts already count from 0 and are stored unchanged.
      const auto c = ParseFour(option, cursor.Value(), 0, 15);
      sst.outer_border_contrast = c[0];
      sst.inner_border_contrast = c[1];
      sst.font_contrast = c[2];
      sst.background_contrast = c[3];
    } else if (option == "--inner-border") {
      ParseBorder(option, cursor.Value(), &sst.draw_inner_border, &sst.inner_border_size);
    } else if (option == "--outer-border") {
      ParseBorder(option, cursor.Value(), &sst.draw_outer_border, &sst.outer_border_size);
    } else if (option.size() > 1 && option[0] == '-') {
      throw UsageError("unknown option " + std::string(cursor.Argument()));
    } else {
      // A lone "-" ends up here too, because the test above asks for a second character; as an
      // input it stands for standard input.
      options.positional.push_back(option);
    }
  }
  // {Y} takes the century from the first two digits of the window's end year and the
  // limit from its last two, which only a four-digit end year has: a preset's window that
  // ends elsewhere (the window keeps 0 to 9999) would give wrong years, or fail on every
  // subtitle naming the list. Said here instead, naming the preset.
  const int start_year = options.stamp.start_year;
  // Checked after all options so that --year-from can still replace the window of a preset. A
  // start of 900 would end at 999 and one of 9901 at 10000, neither a four-digit year.
  if (start_year < kMinStartYear || start_year > kMaxStartYear) {
    throw Error(ShownFileName(preset_file) + ": \"" + std::string(kYearSection) +
                "\": the two-digit-year window " + std::to_string(start_year) + " to " +
                std::to_string(start_year + 99) +
                " does not end at a four-digit year: " + "--year-from takes a year from " +
                std::to_string(kMinStartYear) + " to " + std::to_string(kMaxStartYear));
  }
  return options;
}

// Built from the table on each call, so a format added there shows up in the error text without a
// change here.
std::string SubtitleFormatIdList() {
  std::string ids;
  for (const SubtitleFormatDescriptor* format : SubtitleFormats()) {
    if (!ids.empty()) ids += '|';
    ids += format->id;
  }
  return ids;
}

// Returns the id as the table holds it, not the text that was typed, so later lookups work with
// the table's own spelling.
std::string ParseSubtitleFormat(std::string_view option, std::string_view text) {
  if (const SubtitleFormatDescriptor* format = FindSubtitleFormat(text)) {
    return std::string(format->id);
  }
  throw UsageError("option " + std::string(option) + " takes " + SubtitleFormatIdList() +
                   ", not '" + std::string(text) + "'");
}

}  // namespace tembrix::cli
