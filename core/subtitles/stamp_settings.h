#pragma once
// The subtitle text settings of option pages 1 and 2, as plain data. The window reads its
// controls into this; presets load and save it; the command line fills it from options.

#include <string>
#include <vector>

#include "core/subtitles/record_settings.h"

namespace tembrix {

// Index of the unit of change ("秒钟" ... "年"); kNoSelection when no item is selected.
enum UnitOfChange : int {
  kUnitSeconds = 0,
  kUnitMinutes = 1,
  kUnitHours = 2,
  kUnitAmPm = 3,
  kUnitDay = 4,
  kUnitMonth = 5,
  kUnitYear = 6,
};

// A list control with no item selected.
inline constexpr int kNoSelection = -1;

struct StampSettings {
  // Template lines ("meSubStamp"), each one line of the subtitle.
  std::vector<std::string> template_lines{"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD}"};
  std::string am_symbol = "AM";  // edAM
  std::string pm_symbol = "PM";  // edPM
  // Start year of the two-digit-year window (udYFrom, 0 to 9999). The end year is
  // always start + 99; see StartYearText and EndYearText.
  int start_year = 1993;
  std::vector<std::string> month_names{"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};
  std::vector<std::string> weekday_names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
  int first_day = 0;                  // cbDW: 0 = "星期日" ... 6 = "星期六", or kNoSelection
  int unit_of_change = kUnitSeconds;  // cbSubShow: 0 ... 6, or kNoSelection
  RecordSettings records;  // frames without a date, camera clock correction
};

// The texts of the two year fields: the start year as the four-digit masked field shows
// it ("1993", "0050"), the end year as start + 99 in decimal ("2092", "10098").
std::string StartYearText(const StampSettings& settings);
std::string EndYearText(const StampSettings& settings);

}  // namespace tembrix
