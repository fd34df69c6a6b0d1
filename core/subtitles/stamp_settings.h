// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle text settings of option pages 1 and 2, as plain data. The window reads its
// controls into this; presets load and save it; the command line fills it from options.

#include <string>
#include <vector>

#include "core/subtitles/record_settings.h"

namespace tembrix {

// A list control with no item selected.
inline constexpr int kNoListSelection = -1;

// How coarse a change of the recorded date and time starts a new subtitle ("秒钟" ...
// "年"). The values are the list's indexes, as presets store them; kNoListSelection (-1)
// starts no new subtitle at all.
enum class UnitOfChange : int {
  kNoSelection = -1,
  kSeconds = 0,
  kMinutes = 1,
  kHours = 2,
  kAmPm = 3,
  kDay = 4,
  kMonth = 5,
  kYear = 6,
};

struct StampSettings {
  // The template, one entry per line of the subtitle.
  std::vector<std::string> template_lines{"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD}"};
  // The texts of {AM} and {PM}.
  std::string am_symbol = "AM";
  std::string pm_symbol = "PM";
  // Start year of the two-digit-year window (0 to 9999). The end year is
  // always start + 99; see StartYearText and EndYearText.
  int start_year = 1993;
  std::vector<std::string> month_names{"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  std::vector<std::string> weekday_names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
  // The weekday the first weekday name stands for: 0 = "星期日" (Sunday) ... 6 = "星期六"
  // (Saturday), or kNoListSelection.
  int first_day = 0;
  UnitOfChange unit_of_change = UnitOfChange::kSeconds;
  RecordSettings records;  // frames without a date, camera clock correction

  bool operator==(const StampSettings&) const = default;
};

// The texts of the two year fields: the start year as the four-digit masked field shows
// it ("1993", "0050"), the end year as start + 99 in decimal ("2092", "10098").
std::string StartYearText(const StampSettings& settings);
std::string EndYearText(const StampSettings& settings);

}  // namespace tembrix
