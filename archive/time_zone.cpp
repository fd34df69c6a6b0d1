// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/time_zone.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "core/base/errors.h"
#include "core/base/system_files.h"
#include "core/base/time_notation.h"

namespace tembrix::archive {
namespace {

// Turns the text of a zone choice into a TimeZoneChoice, joins that to a civil time to get an
// instant, and writes instants and offsets as text. ParseTimeZone tries fixed words, then an
// offset, then a database name. ToInstant uses plain arithmetic for an offset and otherwise goes
// through MakeTime, which may change the process's TZ variable under a mutex. The result carries
// its offset, so UtcText and LocalText need no zone.
constexpr const char* kZoneInfo = "/usr/share/zoneinfo/";

[[noreturn]] void NotATimeZone(std::string_view text) {
  throw Error(Message(MessageId::kNotATimeZone, {text}));
}

// "+08:00", "+0800", "+08", "+8": whole minutes within 14 hours either way.
std::optional<int> ParseOffset(std::string_view text) {
  // The sign is required: a bare "8" is no offset, and ParseTimeZone goes on to test it as a name.
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const int sign = text[0] == '-' ? -1 : 1;
  std::string_view rest = text.substr(1);
  std::string_view hours = rest, minutes;
  if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
    hours = rest.substr(0, colon);
    minutes = rest.substr(colon + 1);
    if (minutes.size() != 2) return std::nullopt;
  } else if (rest.size() == 4) {
    // Without a colon only four digits are split. "+800" keeps three characters as hours and fails
    // the digit check below.
    hours = rest.substr(0, 2);
    minutes = rest.substr(2);
  }
  const auto digits = [](std::string_view s) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (!digits(hours) || (!minutes.empty() && !digits(minutes))) return std::nullopt;
  const int h = std::atoi(std::string(hours).c_str());
  const int m = minutes.empty() ? 0 : std::atoi(std::string(minutes).c_str());
  // The sum is checked too, because 14 hours and 30 minutes each pass alone: "+14:00" gives 840
  // minutes and is taken, "+14:30" gives 870 and is refused.
  if (h > 14 || m > 59 || h * 60 + m > 14 * 60) return std::nullopt;
  return sign * (h * 3600 + m * 60);
}

// A name of the zone database: letters, digits and "/_-+", no "..", a TZif file.
bool IsZoneName(std::string_view name) {
  // These tests come before the name is joined to the folder, since ".." could lead out of the
  // zone database.
  if (name.empty() || name.size() > 64 || name.front() == '/' ||
      name.find("..") != std::string_view::npos)
    return false;
  for (char c : name) {
    const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '/' || c == '_' || c == '-' || c == '+';
    if (!fits) return false;
  }
  std::ifstream file(kZoneInfo + std::string(name), std::ios::binary);
  char magic[4] = {};
  // A missing file or one shorter than four bytes fails the read, which also gives false.
  return file.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

// The C library converts in the zone of the TZ variable; it is set for the conversion
// and put back, one conversion at a time.
std::mutex g_tz_mutex;

// A null zone converts in whatever zone the process already has, leaving TZ untouched.
int64_t MakeTime(const CivilTime& local, const std::string* zone) {
  std::lock_guard lock(g_tz_mutex);
  std::optional<std::string> saved;
  if (zone) {
    // Copied, because changing the environment can invalidate getenv's pointer. An empty optional
    // records that TZ was not set, as distinct from set but empty.
    if (const char* old = std::getenv("TZ")) saved = old;
    sys::SetEnvironment("TZ", (":" + *zone).c_str());
    ::tzset();
  }
  struct tm fields {};
  // struct tm counts years from 1900 and months from 0: December 2003 becomes 103 and 11.
  fields.tm_year = static_cast<int>(local.year - 1900);
  fields.tm_mon = static_cast<int>(local.month - 1);
  fields.tm_mday = static_cast<int>(local.day);
  fields.tm_hour = static_cast<int>(local.hour);
  fields.tm_min = static_cast<int>(local.minute);
  fields.tm_sec = static_cast<int>(local.second);
  fields.tm_isdst = -1;  // the zone database decides
  const time_t result = ::mktime(&fields);
  if (zone) {
    sys::SetEnvironment("TZ", saved ? saved->c_str() : nullptr);
    ::tzset();
  }
  return static_cast<int64_t>(result);
}

}  // namespace

TimeZoneChoice UnknownTimeZone() {
  TimeZoneChoice zone;
  zone.kind = TimeZoneChoice::Kind::kUnknown;
  zone.text = "unknown";
  return zone;
}

std::optional<std::string> SystemTimeZoneName() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    // Both ":Asia/Shanghai" and "/usr/share/zoneinfo/Asia/Shanghai" come out as "Asia/Shanghai".
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    const std::string prefix = kZoneInfo;
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    if (!name.empty()) return name;
  }
  std::error_code error;
  // With the error code, a missing or ordinary file falls through to /etc/timezone instead of
  // throwing.
  const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
  if (!error) {
    const std::string target = link.lexically_normal().string();
    const size_t at = target.find("zoneinfo/");
    // 9 is the length of "zoneinfo/". Searching for it anywhere in the target lets relative links
    // work as well.
    if (at != std::string::npos) return target.substr(at + 9);
  }
  std::ifstream file("/etc/timezone");
  std::string line;
  if (std::getline(file, line) && !line.empty() && IsZoneName(line)) return line;
  return std::nullopt;
}

std::vector<std::string> TimeZoneNames() {
  std::vector<std::string> names;
  std::ifstream table(std::string(kZoneInfo) + "zone1970.tab");
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Country codes, coordinates, the name and a comment, separated by tabs.
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos) continue;
    // With no comment column the last find gives npos; the length is then still huge and substr
    // stops at the line's end.
    names.push_back(line.substr(second + 1, line.find('\t', second + 1) - second - 1));
  }
  // Returned before "UTC" is added, so an empty list still means there is no table.
  if (names.empty()) return names;
  names.push_back("UTC");
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring duplicates, so the sort must come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string LocalTextWithoutZone(const CivilTime& local) {
  return DateTimeText(local, DateTimeNotation::kIso);
}

TimeZoneChoice ParseTimeZone(std::string_view text) {
  TimeZoneChoice zone;
  zone.text = std::string(text);
  // The offset keeps its default of 0, and no zone database is needed.
  if (text == "UTC" || text == "Z" || text == "utc") {
    zone.kind = TimeZoneChoice::Kind::kOffset;
    return zone;
  }
  if (text == "unknown") return UnknownTimeZone();
  if (const auto offset = ParseOffset(text)) {
    zone.kind = TimeZoneChoice::Kind::kOffset;
    zone.offset_seconds = *offset;
    return zone;
  }
  // NotATimeZone throws, so the lines below see only names found in the database.
  if (!IsZoneName(text)) NotATimeZone(text);
  zone.kind = TimeZoneChoice::Kind::kNamed;
  zone.name = std::string(text);
  return zone;
}

RecordingInstant ToInstant(const CivilTime& local, const TimeZoneChoice& zone) {
  // The local fields read as if they were UTC; both branches measure the offset against this.
  const int64_t as_utc = SecondsSinceEpoch(local);
  RecordingInstant instant;
  if (zone.kind == TimeZoneChoice::Kind::kOffset) {
    instant.offset_seconds = zone.offset_seconds;
    instant.utc_seconds = as_utc - zone.offset_seconds;
    return instant;
  }
  instant.utc_seconds =
      MakeTime(local, zone.kind == TimeZoneChoice::Kind::kNamed ? &zone.name : nullptr);
  // Derived from the conversion, so daylight saving is included: 14:30:05 local that converts to
  // 06:30:05 UTC gives 28800.
  instant.offset_seconds = static_cast<int>(as_utc - instant.utc_seconds);
  return instant;
}

std::string OffsetText(int offset_seconds, bool colon) {
  // The sign is set aside so that division and remainder work on a positive number: -19800 gives
  // 330 minutes, written "-05:30".
  const int minutes = (offset_seconds < 0 ? -offset_seconds : offset_seconds) / 60;
  char text[16];
  std::snprintf(text, sizeof text, colon ? "%c%02d:%02d" : "%c%02d%02d",
                offset_seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

std::string UtcText(const RecordingInstant& instant) {
  return DateTimeText(CivilFromSeconds(instant.utc_seconds), DateTimeNotation::kIso) + ".000000Z";
}

std::string LocalText(const RecordingInstant& instant) {
  // Adding the offset first lets the zoneless calendar conversion yield local fields.
  return DateTimeText(CivilFromSeconds(instant.utc_seconds + instant.offset_seconds),
                      DateTimeNotation::kIso) +
         OffsetText(instant.offset_seconds, true);
}

}  // namespace tembrix::archive
