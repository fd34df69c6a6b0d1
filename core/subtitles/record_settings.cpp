// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/record_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/time_notation.h"
#include "core/list/list_check.h"

namespace tembrix {
namespace {

// Shifts the recorded times of a date list by a clock correction and, if asked, drops the undated
// records. The correction text is either a signed offset or the true time of the first dated
// record; parsing turns it into a ClockCorrection whose first_record flag says whether its seconds
// are a point in time or a difference. CorrectClock reduces both forms to one offset and rewrites
// the list in place. PrepareRecords runs the steps in order: parse, correct, drop.
constexpr int64_t kSecondsPerDay = 86400;
// Largest number in one part of an offset: 100000 days is well beyond any camera.
constexpr int64_t kMaxOffsetPart = 10000000;

Error NotAClockCorrection(std::string_view text) {
  return Error(Message(MessageId::kNotAClockCorrection, {text}));
}

// The record's time with its full year from the window, or nullopt when it is not a
// valid date and time.
std::optional<CivilTime> RecordTime(const DateTimeList& list, const ListRecord& record,
                                    int start_year) {
  // Word 1 is bit 0, so words 2 to 7 are bits 1 to 6. All six must be set, or a part of the date
  // or time is not a number.
  constexpr uint8_t kDateWords = 0x7E;  // words 2 to 7
  if ((record.numbers & kDateWords) != kDateWords) return std::nullopt;
  const DvDateTime v = list.ValueOf(record);
  if (v.year < 0 || v.year > 99) return std::nullopt;
  const CivilTime time{
      FullYear(static_cast<int>(v.year), start_year), v.month, v.day, v.hour, v.minute, v.second};
  if (!IsValid(time)) return std::nullopt;
  return time;
}

// Reads digits at `pos`; nullopt when there are none or too many.
std::optional<int64_t> ReadNumber(std::string_view text, size_t& pos, size_t max_digits) {
  const size_t first = pos;
  int64_t value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos] - '0');
    // The digit limit also keeps the value far from overflow. The position has moved even when
    // this fails, so callers give up on nullopt instead of trying again from there.
    if (++pos - first > max_digits) return std::nullopt;
  }
  if (pos == first) return std::nullopt;
  return value;
}

// One sign covers the whole offset: "-1h30m" adds 3600 and 1800, then returns -5400.
std::optional<ClockCorrection> TryOffset(std::string_view text) {
  size_t pos = 0;
  int64_t sign = 1;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    sign = text[pos] == '-' ? -1 : 1;
    ++pos;
  }
  static constexpr struct {
    char letter;
    int64_t seconds;
  } kParts[] = {{'d', kSecondsPerDay}, {'h', 3600}, {'m', 60}, {'s', 1}};
  int64_t total = 0;
  // First unit still allowed. It only moves forward, so units may be left out but not repeated or
  // reversed: after the h of "1h2d" it is 2, and the search for d runs off the end.
  size_t next_part = 0;
  bool any = false;
  while (pos < text.size()) {
    const auto number = ReadNumber(text, pos, 8);
    // A number needs a unit letter after it, so "90" is refused; the length test also guards the
    // read of text[pos] below.
    if (!number || *number > kMaxOffsetPart || pos >= text.size()) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
    while (next_part < std::size(kParts) && kParts[next_part].letter != letter) ++next_part;
    if (next_part == std::size(kParts)) return std::nullopt;  // unknown, repeated or out of order
    total += *number * kParts[next_part++].seconds;
    any = true;
  }
  // Refuses an empty text and a lone sign, while "0s" is a valid offset of zero.
  if (!any) return std::nullopt;
  return ClockCorrection{false, sign * total};
}

std::optional<ClockCorrection> TryFirstRecord(std::string_view text) {
  // "YYYY-MM-DD hh:mm:ss"
  size_t pos = 0;
  int64_t parts[6];
  static constexpr char kAfter[] = {'-', '-', ' ', ':', ':', '\0'};
  static constexpr size_t kDigits[] = {4, 2, 2, 2, 2, 2};
  for (size_t i = 0; i < 6; ++i) {
    const size_t first = pos;
    const auto number = ReadNumber(text, pos, kDigits[i]);
    // Each part needs its exact width: "2024-3-05" fails at the month, which has one digit instead
    // of two.
    if (!number || pos - first != kDigits[i]) return std::nullopt;
    parts[i] = *number;
    if (kAfter[i] != '\0') {
      if (pos >= text.size() || text[pos] != kAfter[i]) return std::nullopt;
      ++pos;
    }
  }
  if (pos != text.size()) return std::nullopt;
  const CivilTime time{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  if (!IsValid(time)) return std::nullopt;
  return ClockCorrection{true, SecondsSinceEpoch(time)};
}

Message OutsideWindow(const CivilTime& recorded, const CivilTime& corrected, int start_year) {
  // A date the calendar cannot hold has no sensible text, so that message quotes the recorded time
  // alone.
  if (!IsValid(corrected)) {
    return Message(MessageId::kClockBeyondCalendar, {DateTimeText(recorded)});
  }
  return Message(MessageId::kClockOutsideWindow,
                 {DateTimeText(recorded), DateTimeText(corrected), std::to_string(start_year),
                  std::to_string(start_year + 99)});
}

}  // namespace

// Compares the texts themselves, so a "0" in place of "00" does not count as undated.
bool IsUndated(const RecordTexts& stamp) {
  return stamp.year == "00" && stamp.month == "00" && stamp.day == "00" && stamp.hour == "00" &&
         stamp.minute == "00" && stamp.second == "00";
}

ClockCorrection ParseClockCorrection(std::string_view text) {
  // Only this entry point accepts an empty text; ParseClockOffset and ParseFirstRecordTime throw
  // on it.
  if (text.empty()) return {};
  if (auto first = TryFirstRecord(text)) return *first;
  if (auto offset = TryOffset(text)) return *offset;
  throw NotAClockCorrection(text);
}

ClockCorrection ParseClockOffset(std::string_view text) {
  if (auto offset = TryOffset(text)) return *offset;
  throw NotAClockCorrection(text);
}

ClockCorrection ParseFirstRecordTime(std::string_view text) {
  if (auto first = TryFirstRecord(text)) return *first;
  throw NotAClockCorrection(text);
}

// Writes an offset in the form TryOffset reads, leaving out zero parts: 5400 gives "+1h30m",
// -90000 gives "-1d1h" and 0 gives "+0s".
std::string ClockCorrectionText(const ClockCorrection& correction) {
  if (correction.first_record) return DateTimeText(CivilFromSeconds(correction.seconds));
  const int64_t magnitude = correction.seconds < 0 ? -correction.seconds : correction.seconds;
  std::string result = correction.seconds < 0 ? "-" : "+";
  const int64_t parts[] = {magnitude / kSecondsPerDay, magnitude % kSecondsPerDay / 3600,
                           magnitude % 3600 / 60, magnitude % 60};
  static constexpr char kLetters[] = {'d', 'h', 'm', 's'};
  for (size_t i = 0; i < 4; ++i) {
    if (parts[i] != 0) result += std::to_string(parts[i]) + kLetters[i];
  }
  if (magnitude == 0) result += "0s";
  return result;
}

void CorrectClock(DateTimeList& list, const ClockCorrection& correction, int start_year) {
  const size_t records = list.RecordCount();
  int64_t offset = correction.seconds;
  if (correction.first_record) {
    // The seconds are a point in time here, so they must not serve as the offset. If no record has
    // a valid time, the offset stays 0 and the list is left alone.
    offset = 0;
    for (size_t i = 0; i < records; ++i) {
      const ListRecord& record = list.Line(i);
      if (record.IsUndated()) continue;
      if (const auto time = RecordTime(list, record, start_year)) {
        // The first usable record sets the shift for all: recorded at 10:00:00 and truly 11:00:00
        // the same day, it gives 3600.
        offset = correction.seconds - SecondsSinceEpoch(*time);
        break;
      }
    }
  }
  if (offset == 0) return;
  for (size_t i = 0; i < records; ++i) {
    const ListRecord& record = list.Line(i);
    if (record.IsUndated()) continue;
    const auto time = RecordTime(list, record, start_year);
    if (!time) continue;
    const CivilTime t = CivilFromSeconds(SecondsSinceEpoch(*time) + offset);
    // A two-digit year stands for one year of the window only: a corrected date outside
    // it would show another century (or, past the calendar's years, nothing sensible).
    if (t.year < start_year || t.year > start_year + 99 || !IsValid(t)) {
      // Lines before this one have already been given their corrected times, and nothing here puts
      // them back.
      throw ListLineError(list, i, OutsideWindow(*time, t, start_year));
    }
    // Only the last two digits are stored: with a window from 1980, 2005 becomes 5. The window
    // check above keeps that unambiguous.
    list.SetDateTime(i,
                     DvDateTime{static_cast<int32_t>(t.year % 100), static_cast<int32_t>(t.month),
                                static_cast<int32_t>(t.day), static_cast<int32_t>(t.hour),
                                static_cast<int32_t>(t.minute), static_cast<int32_t>(t.second)});
  }
}

bool NeedsPreparing(const RecordSettings& settings) {
  // Looks at the text without parsing it, so "+0s" also answers true although it shifts nothing.
  return !settings.clock_correction.empty() || settings.undated_frames == UndatedFrames::kCarry;
}

void PrepareRecords(DateTimeList& list, const RecordSettings& settings, int start_year) {
  // Parsed before the list is touched, so a malformed text throws with every record unchanged.
  const ClockCorrection correction = ParseClockCorrection(settings.clock_correction);
  // For a first-record correction, 0 seconds is still a point in time, so only a plain offset of 0
  // may be skipped.
  if (correction.first_record || correction.seconds != 0) {
    CorrectClock(list, correction, start_year);
  }
  // Dropping comes last, so a line reported by CorrectClock is numbered as in the full list.
  // Undated records are still recognizable here because the correction passes over them.
  if (settings.undated_frames == UndatedFrames::kCarry) {
    list.DropRecords([](const ListRecord& record) { return record.IsUndated(); });
  }
}

}  // namespace tembrix
