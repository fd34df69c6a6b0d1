// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The INI rules in their plainest form, as a reference for the fuzz target: a flat list
// of lines, every look-up a scan (for a section from the top, for a key through its
// section). Quadratic, and only for small inputs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::fuzz {

class ReferenceIni {
 public:
  explicit ReferenceIni(std::string_view bytes);

  static constexpr size_t kNoSection = static_cast<size_t>(-1);

  // The line of the first header of the section, or kNoSection. The reads take it, so
  // that a caller reading many keys of a section scans for the section once.
  size_t FindSection(std::string_view section) const;
  std::vector<std::string> KeyNames(size_t header) const;
  std::optional<std::string> Read(size_t header, std::string_view key) const;
  void Write(std::string_view section, std::string_view key, std::string_view value);
  void EraseSection(std::string_view section);
  std::string Bytes() const;
  // The names of every section header, in file order.
  std::vector<std::string> SectionNames() const;

 private:
  enum class LineKind { kOther, kSection, kKey };
  struct Line {
    std::string raw;
    LineKind kind = LineKind::kOther;
    std::string name;
    std::string value;
    std::string text;
    bool blank = false;
    bool comment = false;
  };

  Line MakeLine(std::string raw) const;
  Line MakeLineFromText(std::string_view text) const;
  size_t SectionEnd(size_t header) const;
  size_t FindKey(size_t header, std::string_view key) const;

  std::vector<Line> lines_;
  bool utf8_ = false;
};

}  // namespace tembrix::fuzz
