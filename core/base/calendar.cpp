// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/calendar.h"

namespace tembrix {
namespace {

// Converts between calendar dates and counts of days or seconds by plain integer arithmetic, with
// no time zone and no shared state. DaysFromCivil is the base for SecondsSinceEpoch and DayOfWeek,
// and CivilFromSeconds inverts it. Both directions count years from March, so the leap day falls
// at a year's end.
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int64_t DaysInMonth(int64_t year, int64_t month) {
  static constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const CivilTime& t) {
  // The month test must come before DaysInMonth, which indexes its table with the month unchecked.
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  // Days since 1 March: 1 January gives (153 * 10 + 2) / 5 + 0 = 306.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

int64_t SecondsSinceEpoch(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
         t.second;
}

CivilTime CivilFromSeconds(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so -1 becomes day -1 and second 86399: 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  CivilTime time;
  time.day = day_of_year - (153 * mp + 2) / 5 + 1;
  time.month = mp < 10 ? mp + 3 : mp - 9;
  time.year = year_of_era + era * 400 + (time.month <= 2);
  time.hour = rest / 3600;
  time.minute = rest / 60 % 60;
  time.second = rest % 60;
  return time;
}

int DayOfWeek(int64_t year, int64_t month, int64_t day) {
  // 1970-01-01 was a Thursday.
  const int64_t weekday = (DaysFromCivil(year, month, day) + 4) % 7;
  return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

// With start_year 1993, 93 stays 1993, while 5 gives 1905 and moves up to 2005.
int FullYear(int two_digit_year, int start_year) {
  int year = start_year / 100 * 100 + two_digit_year;
  if (year < start_year) year += 100;
  return year;
}

}  // namespace tembrix
