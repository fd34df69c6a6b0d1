// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/preset_values.h"

#include <algorithm>
#include <optional>

#include "core/base/integer_text.h"
#include "core/base/text_support.h"

namespace tembrix {
namespace {

// "L<index>", the key of a list line. Appended, not prepended: GCC 12 at -O2 warns
// (-Wrestrict) on the insert that a literal plus a temporary string becomes.
std::string ListLineKey(size_t index) {
  std::string key = "L";
  key += std::to_string(index);
  return key;
}

}  // namespace

std::string WrapPresetText(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '*';
  wrapped += text;
  wrapped += '*';
  return wrapped;
}

std::string UnwrapPresetText(std::string_view text) {
  // The last character first, then the first one.
  if (text.empty()) return std::string();
  size_t last = text.size() - 1;
  while (last > 0 && IsUtf8ContinuationByte(text[last])) --last;
  text = text.substr(0, last);
  if (text.empty()) return std::string();
  size_t first_end = 1;
  while (first_end < text.size() && IsUtf8ContinuationByte(text[first_end])) ++first_end;
  return std::string(text.substr(first_end));
}

int ReadPresetInteger(const IniFile& ini, std::string_view section, std::string_view key,
                      int default_value) {
  const std::optional<std::string> text = ini.Read(section, key);
  if (!text) return default_value;
  return TryStrToIntOrHex(*text).value_or(default_value);
}

bool ReadPresetBoolean(const IniFile& ini, std::string_view section, std::string_view key,
                       bool default_value) {
  return ReadPresetInteger(ini, section, key, default_value ? 1 : 0) != 0;
}

std::string PresetInteger(int value) { return std::to_string(value); }

std::string PresetBoolean(bool value) { return value ? "1" : "0"; }

std::vector<std::string> ReadPresetList(const IniFile& ini, std::string_view section) {
  const size_t count =
      section == kWeekdaySection ? ini.KeyCount(section, kFirstDayKey) : ini.KeyCount(section);
  // By index, not by the names in the file: "L0" and "L2" give the text of L0 and an
  // empty line.
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    lines.push_back(UnwrapPresetText(ini.Read(section, ListLineKey(i), "")));
  }
  return lines;
}

void WritePresetList(IniFile& ini, std::string_view section, const std::vector<std::string>& lines,
                     size_t limit) {
  if (ini.KeyCount(section) > 0) ini.EraseSection(section);
  const size_t count = std::min(lines.size(), limit);
  for (size_t i = 0; i < count; ++i) {
    ini.Write(section, ListLineKey(i), WrapPresetText(lines[i]));
  }
}

}  // namespace tembrix
