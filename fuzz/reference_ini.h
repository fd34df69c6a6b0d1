// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The INI rules in their plainest form, as a reference for the fuzz target: a flat list
// of lines, every look-up a scan from the top. Quadratic, and only for small inputs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::fuzz {

class ReferenceIni {
 public:
  explicit ReferenceIni(std::string_view bytes);

  bool HasSection(std::string_view section) const;
  std::vector<std::string> KeyNames(std::string_view section) const;
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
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
  size_t FindSection(std::string_view section) const;
  size_t SectionEnd(size_t header) const;
  size_t FindKey(size_t header, std::string_view key) const;

  std::vector<Line> lines_;
  bool utf8_ = false;
};

}  // namespace tembrix::fuzz
