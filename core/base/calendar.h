// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The proleptic Gregorian calendar: dates and times as seconds since 1970-01-01 00:00:00
// and back, days of the week, and the two-digit years DV records keep.

#include <cstdint>

namespace tembrix {

struct CivilTime {
  int64_t year, month, day, hour, minute, second;
};

bool IsLeapYear(int64_t year);
// Days in `month` (1 to 12) of `year`.
int64_t DaysInMonth(int64_t year, int64_t month);
// A real date and time of the years 1 to 9999.
bool IsValid(const CivilTime& time);

// Days since 1970-01-01 of a date (H. Hinnant's days_from_civil); any month and day
// numbers count on from the year's start.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
int64_t SecondsSinceEpoch(const CivilTime& time);
CivilTime CivilFromSeconds(int64_t seconds);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(int64_t year, int64_t month, int64_t day);

// A two-digit year with its century: within [start_year, start_year + 99].
int FullYear(int two_digit_year, int start_year = 1993);

}  // namespace tembrix
