// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/time_notation.h"

#include <cstdio>
#include <stdexcept>

namespace tembrix {
namespace {

struct NotationStyle {
  int hour_digits;      // at least
  char separator;       // before the last field
  int fraction_digits;  // of the last field
  int64_t units_per_second;
};

NotationStyle StyleOf(TimeNotation notation, int32_t timecode_rate) {
  switch (notation) {
    case TimeNotation::kSrt:
      return {2, ',', 3, 1000};
    case TimeNotation::kWebVtt:
      return {2, '.', 3, 1000};
    case TimeNotation::kAss:
      return {1, '.', 2, 100};
    case TimeNotation::kSpumux:
      return {2, '.', 2, 100};
    case TimeNotation::kTimecode:
      return {2, ':', 2, timecode_rate};
    case TimeNotation::kClock:
      return {1, ':', 0, 1};
    case TimeNotation::kDuration:
      break;
  }
  return {1, '.', 3, 1000};
}

// Appends `value` with at least `digits` digits, zero-padded, a minus sign before them
// for a value below 0 (as printf's "%.Nd").
void AppendPadded(std::string& text, int64_t value, int digits) {
  // In unsigned arithmetic, so that the smallest int64_t has a magnitude too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (value < 0) text += '-';
  char buffer[24];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0 || n < digits);
  while (n > 0) text += buffer[--n];
}

}  // namespace

int64_t UnitsPerSecond(TimeNotation notation) {
  return notation == TimeNotation::kTimecode ? 0 : StyleOf(notation, 0).units_per_second;
}

std::string TimeText(int64_t units, TimeNotation notation, int32_t timecode_rate) {
  if (units < 0 && notation != TimeNotation::kTimecode) {
    throw std::invalid_argument("a time before 0 has no text: " + std::to_string(units));
  }
  if (notation == TimeNotation::kTimecode && timecode_rate <= 0) {
    throw std::invalid_argument("a timecode needs frames per second");
  }
  const NotationStyle style = StyleOf(notation, timecode_rate);
  // C++ division truncates toward 0: a negative frame number gives fields of its sign,
  // as the Scenarist script has always written them.
  const int64_t fraction = units % style.units_per_second;
  const int64_t seconds = (units - fraction) / style.units_per_second;
  const int64_t minutes = seconds / 60;
  const int64_t hours = minutes / 60;
  std::string text;
  text.reserve(16);
  AppendPadded(text, hours, style.hour_digits);
  text += ':';
  AppendPadded(text, minutes - 60 * hours, 2);
  text += ':';
  AppendPadded(text, seconds - 60 * minutes, 2);
  if (style.fraction_digits > 0) {
    text += style.separator;
    AppendPadded(text, fraction, style.fraction_digits);
  }
  return text;
}

std::string FrameTimeText(int64_t boundary, FrameRate rate, TimeNotation notation) {
  return TimeText(FrameTime(boundary, UnitsPerSecond(notation), rate), notation);
}

std::string SecondsText(double seconds, TimeNotation notation) {
  const auto units_per_second = static_cast<double>(UnitsPerSecond(notation));
  return TimeText(static_cast<int64_t>(seconds * units_per_second + 0.5), notation);
}

std::string DateTimeText(const CivilTime& time, DateTimeNotation notation) {
  const char between = notation == DateTimeNotation::kIso        ? 'T'
                       : notation == DateTimeNotation::kFileName ? '_'
                                                                 : ' ';
  const char in_time = notation == DateTimeNotation::kFileName ? '-' : ':';
  char text[160];  // room for six fields of any 64-bit value
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld%c%02lld%c%02lld%c%02lld",
                static_cast<long long>(time.year), static_cast<long long>(time.month),
                static_cast<long long>(time.day), between, static_cast<long long>(time.hour),
                in_time, static_cast<long long>(time.minute), in_time,
                static_cast<long long>(time.second));
  return text;
}

}  // namespace tembrix
