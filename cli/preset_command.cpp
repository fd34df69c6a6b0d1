// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli preset save|show FILE.ini: writes the settings given as options into a
// preset file, or prints the settings a preset file yields.
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/subtitle_options.h"
#include "core/base/errors.h"
#include "core/presets/font_params.h"
#include "core/presets/presets.h"
#include "core/subtitles/video_standard.h"

namespace tembrix::cli {
namespace {

// Turns command-line options into a preset file, and a preset file back into readable text.
// RunPresetCommand picks the action by its first argument and shifts the arguments once more, so
// Save and Show see their own name at argv[0]. Save lets the shared subtitle option parser collect
// the settings and claims --item for itself; Show loads into three settings objects and passes
// them to PrintSettings, which writes to stdout. Both report trouble by throwing, and the handlers
// in RunPresetCommand turn that into messages and the exit status.
constexpr const char* kUsage =
    "Usage: tembrix-cli preset save FILE.ini [--item ITEM] [options]\n"
    "       tembrix-cli preset show FILE.ini\n"
    "\n"
    "save  writes the default settings, changed by the options, as one item of the preset\n"
    "      file, merging with what the file already holds.\n"
    "      --item subtitles|format|months|am|pm|weekdays|scenarist   (default subtitles)\n"
    "show  prints the subtitle and Scenarist settings the file yields.\n";

struct ItemName {
  const char* name;
  PresetItem item;
};
// The declared count has to match the rows: a surplus element would hold a null name, which
// ParseItem would then compare. The same names are spelled out in kUsage and in ParseItem's
// message, so a new item touches all three.
constexpr std::array<ItemName, 7> kItems{{
    {"subtitles", PresetItem::kSubtitles},
    {"format", PresetItem::kFormat},
    {"months", PresetItem::kMonths},
    {"am", PresetItem::kAm},
    {"pm", PresetItem::kPm},
    {"weekdays", PresetItem::kWeekdays},
    {"scenarist", PresetItem::kScenarist},
}};

PresetItem ParseItem(std::string_view text) {
  for (const auto& item : kItems) {
    if (text == item.name) return item.item;
  }
  throw UsageError("option --item takes subtitles|format|months|am|pm|weekdays|scenarist, not '" +
                   std::string(text) + "'");
}

// A text of the file as the terminal gets it: its control characters escaped, so that
// a crafted preset cannot steer the terminal.
std::string Shown(const std::string& text) { return ShownFileName(text); }

// The separator goes in front of an entry once there is text before it, so Jan and Feb give "Jan,
// Feb" and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : ", ") + Shown(line);
  return text;
}

std::string IndexText(int index) {
  return index == kNoListSelection ? "none" : std::to_string(index);
}

// A choice as its option takes it ("show"), or the stored number when it is none of them.
template <size_t N>
std::string ChoiceText(int index, const std::array<const char*, N>& names) {
  // For show, hide and carry, index 2 gives "carry" while 3 falls through to IndexText and prints
  // as "3". The sign is tested before the cast, which would turn a negative index into a huge one.
  return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)]
                                                      : IndexText(index);
}

// A palette entry as --colors takes it: 1 to 16.
std::string ColorText(int index) {
  return index == kNoListSelection ? "none" : std::to_string(index + 1);
}

void PrintSettings(const StampSettings& stamp, const ScenaristSettings& sst,
                   const TvTypeChoice& tv_type) {
  // Indexed by the number behind unit_of_change, so the order here has to follow its values; a
  // number outside 0 to 6 prints as none.
  static constexpr const char* kUnits[] = {"seconds", "minutes", "hours", "ampm",
                                           "day",     "month",   "year"};
  std::printf("[Subtitles]\n");
  for (const auto& line : stamp.template_lines) std::printf("template: %s\n", Shown(line).c_str());
  const int unit = static_cast<int>(stamp.unit_of_change);
  std::printf("unit: %s\n", unit >= 0 && unit <= 6 ? kUnits[unit] : "none");
  std::printf("year-from: %s (to %s)\n", StartYearText(stamp).c_str(), EndYearText(stamp).c_str());
  std::printf("am: %s\npm: %s\n", Shown(stamp.am_symbol).c_str(), Shown(stamp.pm_symbol).c_str());
  std::printf("months: %s\n", Joined(stamp.month_names).c_str());
  std::printf("weekdays: %s\n", Joined(stamp.weekday_names).c_str());
  std::printf("first-day: %s\n", IndexText(stamp.first_day).c_str());
  // std::array deduces its size from the names listed, which gives ChoiceText its N, so no
  // separate count has to be kept in step.
  std::printf("undated: %s\n", ChoiceText(static_cast<int>(stamp.records.undated_frames),
                                          std::array{"show", "hide", "carry"})
                                   .c_str());
  std::printf("clock-correction: %s\n", Shown(stamp.records.clock_correction).c_str());

  std::printf("[Sonic Scenarist]\n");
  std::printf(
      "display-start: %s\n",
      ChoiceText(static_cast<int>(sst.display_start), std::array{"non-forced", "forced"}).c_str());
  std::printf("end-times: %s\n",
              ChoiceText(static_cast<int>(sst.end_times), std::array{"open", "timed"}).c_str());
  std::printf("picture-size: %s\n",
              ChoiceText(static_cast<int>(sst.picture_size), std::array{"text-area", "full-screen"})
                  .c_str());
  std::printf("video: %s x %s\n", Shown(sst.video_width).c_str(), Shown(sst.video_height).c_str());
  std::printf("left: %d\ntop: %d\n", sst.left, sst.top);
  // E2, E1, PA and BG are printed from the outer border, inner border, font and background fields
  // in that order, here and for the contrasts. Colours go through ColorText's shift by one,
  // contrasts come out as stored.
  std::printf("colors (E2,E1,PA,BG): %s,%s,%s,%s\n", ColorText(sst.outer_border_color).c_str(),
              ColorText(sst.inner_border_color).c_str(), ColorText(sst.font_color).c_str(),
              ColorText(sst.background_color).c_str());
  std::printf("contrasts (E2,E1,PA,BG): %d,%d,%d,%d\n", sst.outer_border_contrast,
              sst.inner_border_contrast, sst.font_contrast, sst.background_contrast);
  std::printf("inner-border: %s, size %d\n", sst.draw_inner_border ? "on" : "off",
              sst.inner_border_size);
  std::printf("outer-border: %s, size %d\n", sst.draw_outer_border ? "on" : "off",
              sst.outer_border_size);
  // As --tv-type takes it.
  std::printf("tv-type: %s\n", !tv_type.forced ? "auto" : tv_type.type == kTvNtsc ? "ntsc" : "pal");
  std::printf("font: %s\n", Shown(EncodeFontParams(sst.font)).c_str());
}

int Save(int argc, char** argv) {
  std::optional<PresetItem> item;
  const SubtitleOptions options = ParseSubtitleOptions(argc, argv, [&](ArgumentCursor& cursor) {
    // Returning false leaves the option to ParseSubtitleOptions; true says it was dealt with here.
    // A repeated --item overwrites the earlier choice.
    if (cursor.Current() != "--item") return false;
    item = ParseItem(cursor.Value());
    return true;
  });
  if (options.positional.size() != 1) throw UsageError("preset save takes one preset file");
  const std::string& file_name = options.positional.front();
  // One item is named per call, the subtitles one without --item, so saving several items takes
  // several runs on the same file.
  SavePreset(file_name, item.value_or(PresetItem::kSubtitles), options.stamp, options.scenarist,
             options.tv_type);
  return kExitOk;
}

int Show(int argc, char** argv) {
  // argv[0] is "show" itself, so one file name makes argc 2; a missing or extra argument is
  // refused.
  if (argc != 2) throw UsageError("preset show takes one preset file");
  const std::string file_name = argv[1];
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  // Fills the three objects before a line is printed, so a file that fails to load leaves stdout
  // empty.
  LoadPresetFile(file_name, stamp, scenarist, tv_type);
  PrintSettings(stamp, scenarist, tv_type);
  return kExitOk;
}

}  // namespace

int RunPresetCommand(int argc, char** argv) {
  const std::string_view action = argc >= 2 ? argv[1] : "";
  if (action == "--help" || action == "-h") {
    std::printf("%s\nOptions of save:\n%s", kUsage, kSubtitleOptionsHelp);
    return kExitOk;
  }
  try {
    if (action == "save") return Save(argc - 1, argv + 1);
    if (action == "show") return Show(argc - 1, argv + 1);
    throw UsageError(action.empty() ? "preset needs save or show"
                                    : "unknown preset action '" + std::string(action) + "'");
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli preset --help'.\n", stderr);
    return kExitError;
  } catch (const std::exception& error) {
    return ReportError(error.what());
  }
}

}  // namespace tembrix::cli
