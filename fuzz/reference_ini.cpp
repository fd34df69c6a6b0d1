// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/reference_ini.h"

#include <algorithm>

#include "core/base/ascii_text.h"
#include "core/base/text_codec.h"

namespace tembrix::fuzz {
namespace {

// Holds an INI text as a flat vector of parsed lines and answers look-ups by scanning it. The
// constructor strips a UTF-8 mark, splits at line feeds and parses each piece; edits build their
// lines through the same parser, and the raw texts are joined again for output. The flag set by
// the mark decides the encoding of every raw text, so it has to be settled before the first line
// is made. Header indices handed to callers may go stale after a write or an erase.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr size_t kNone = ReferenceIni::kNoSection;

// A CRLF becomes two spaces. Without this, a break inside a name or value would split into extra
// lines when the output is parsed again.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

}  // namespace

ReferenceIni::ReferenceIni(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) {
    utf8_ = true;
    bytes.remove_prefix(kUtf8Bom.size());
  }
  lines_.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  // A final line feed adds no empty line: "a\nb\n" and "a\nb" both give two lines.
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    lines_.push_back(MakeLine(std::string(raw)));
  }
}

ReferenceIni::Line ReferenceIni::MakeLine(std::string raw) const {
  Line line;
  line.raw = std::move(raw);
  std::string decoded;
  if (!utf8_) decoded = LocalToUtf8(line.raw);
  // The view may point into `decoded`, which therefore has to live as long as the parsing below.
  const std::string_view trimmed = TrimBlanks(utf8_ ? std::string_view(line.raw) : decoded);
  line.blank = trimmed.empty();
  line.comment = trimmed.starts_with(';');
  if (trimmed.starts_with('[')) {
    const size_t close = trimmed.find(']');
    line.kind = LineKind::kSection;
    // "[ab] x" has its bracket at 3, so two characters are taken and the name is "ab"; without a
    // bracket the name runs to the end.
    line.name = TrimBlanks(
        trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (!line.comment && trimmed.find('=') != std::string_view::npos) {
    // The first sign splits, so "a=b=c" is key "a" with value "b=c".
    const size_t equals = trimmed.find('=');
    line.kind = LineKind::kKey;
    line.name = TrimBlanks(trimmed.substr(0, equals));
    line.value = TrimBlanks(trimmed.substr(equals + 1));
  } else {
    line.text = trimmed;
  }
  return line;
}

ReferenceIni::Line ReferenceIni::MakeLineFromText(std::string_view text) const {
  // Raw text must match the file's encoding, because MakeLine decodes it again.
  return MakeLine(utf8_ ? std::string(text) : Utf8ToLocal(text));
}

size_t ReferenceIni::FindSection(std::string_view section) const {
  section = TrimBlanks(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::kSection && EqualsIgnoringAsciiCase(lines_[i].name, section))
      return i;
  }
  return kNone;
}

size_t ReferenceIni::SectionEnd(size_t header) const {
  size_t end = header + 1;
  while (end < lines_.size() && lines_[end].kind != LineKind::kSection) ++end;
  return end;
}

// Needs a real header index: kNoSection + 1 wraps to 0 and would search the lines before the first
// section.
size_t ReferenceIni::FindKey(size_t header, std::string_view key) const {
  key = TrimBlanks(key);
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == LineKind::kKey && EqualsIgnoringAsciiCase(lines_[i].name, key)) return i;
  }
  return kNone;
}

std::vector<std::string> ReferenceIni::KeyNames(size_t header) const {
  std::vector<std::string> names;
  if (header == kNone) return names;
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::kKey) {
      names.push_back(line.name);
    } else if (!line.blank && !line.comment) {
      // A line without an equals sign counts as a name, with its whole trimmed text.
      names.push_back(line.text);
    }
  }
  return names;
}

std::optional<std::string> ReferenceIni::Read(size_t header, std::string_view key) const {
  if (header == kNone) return std::nullopt;
  const size_t line = FindKey(header, key);
  if (line == kNone) return std::nullopt;
  return lines_[line].value;
}

void ReferenceIni::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string section_name = OneLine(TrimBlanks(section));
  const std::string key_name = OneLine(TrimBlanks(key));
  const std::string value_text = OneLine(value);
  const size_t header = FindSection(section_name);
  if (header == kNone) {
    if (!lines_.empty() && !lines_.back().blank) lines_.push_back(MakeLine(""));
    lines_.push_back(MakeLineFromText("[" + section_name + "]"));
    lines_.push_back(MakeLineFromText(key_name + "=" + value_text));
    return;
  }
  const size_t existing = FindKey(header, key_name);
  if (existing != kNone) {
    // Keeps the spelling found but not the spacing: writing 2 to "key" turns "Key = 1" into
    // "Key=2".
    lines_[existing] = MakeLineFromText(lines_[existing].name + "=" + value_text);
    return;
  }
  // With the header at 0, a key at 1 and blanks at 2 and 3, the end is 4 and the new key goes in
  // at 2, ahead of the blanks.
  size_t insert = SectionEnd(header);
  while (insert > header + 1 && lines_[insert - 1].blank) --insert;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert),
                MakeLineFromText(key_name + "=" + value_text));
}

void ReferenceIni::EraseSection(std::string_view section) {
  // One pass that keeps every line outside the sections of the name.
  section = TrimBlanks(section);
  std::vector<Line> kept;
  bool erasing = false;
  for (Line& line : lines_) {
    // Decided afresh at each header, so repeated sections of the name all go, while lines before
    // the first header stay.
    if (line.kind == LineKind::kSection) erasing = EqualsIgnoringAsciiCase(line.name, section);
    if (!erasing) kept.push_back(std::move(line));
  }
  lines_ = std::move(kept);
}

std::string ReferenceIni::Bytes() const {
  std::string bytes;
  if (utf8_) bytes = kUtf8Bom;
  for (const Line& line : lines_) {
    bytes += line.raw;
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> ReferenceIni::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::kSection) names.push_back(line.name);
  }
  return names;
}

}  // namespace tembrix::fuzz
