// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small INI file layer that keeps a file's layout: lines it does not change stay byte
// for byte, a written key replaces its value in place, and the file is saved in one
// atomic replacement.
//
// A line "[name]" opens a section; "key=value" lines inside it give values. Section and
// key names match without regard to ASCII letter case; names and values are trimmed of
// blanks when read. Lines starting with ";" are comments; other lines are kept and
// ignored. The text is GB18030 (GBK and ASCII read as they are) with CR LF line breaks;
// LF-only files are read too. A file that starts with a UTF-8 byte-order mark is read as
// UTF-8 and stays UTF-8, mark included, when it is saved, so one file never mixes two
// encodings. Text in and out of this class is UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tembrix {

class IniFile {
 public:
  IniFile();
  // Parses the bytes of a file, in time and memory linear in their size.
  explicit IniFile(std::string bytes);

  // Reads a file. A file that does not exist gives an empty one; a file that exists
  // but cannot be read raises "Cannot open file %s".
  static IniFile Load(const std::string& file_name);

  // True when a header of the section stands in the file.
  bool HasSection(std::string_view section) const;
  // The names of the section's keys in file order, as Windows lists them: a name that
  // stands twice is listed twice, and a line without "=" (not blank, not a comment) is
  // listed as a key of that name. Empty when the section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // How many names KeyNames lists, those equal to `except` (ASCII letter case aside) left
  // out; no name is left out without it. Builds no names.
  size_t KeyCount(std::string_view section,
                  std::optional<std::string_view> except = std::nullopt) const;
  // The trimmed value of the key; nullopt when the section or key is missing. The first
  // section and the first key of a name count when a name stands twice.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  std::string Read(std::string_view section, std::string_view key,
                   std::string_view default_value) const;

  // Replaces the key's value in place, or adds the key after the last line of its
  // section, or adds the section (after a blank line) at the end of the file. Line
  // breaks inside the key or value become blanks, so one key stays one line.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  // Removes every section of the name: its header and all the lines up to the next one.
  // Takes time in the size of those sections, not of the file.
  void EraseSection(std::string_view section);

  // The file's bytes: every line followed by CR LF.
  std::string Bytes() const;
  // Replaces the file with Bytes() atomically. Raises "Unable to write to %s" and
  // leaves the old file as it was when the system refuses.
  void Save(const std::string& file_name) const;

 private:
  enum class LineKind : uint8_t { kBlank, kComment, kSection, kKey, kOther };
  // A line's bytes in text_, in the file's encoding, without the line break. A blank
  // line may stand for a run of blank lines, the breaks between them included.
  struct Line {
    size_t begin = 0;
    uint32_t size = 0;
    LineKind kind = LineKind::kBlank;
  };
  // A section: its header and the lines up to the next header. The lines before the
  // first header make a block without a header. Blank lines at the block's end stand
  // apart, in `tail`, so that a key added to the section goes in before them in
  // constant time.
  struct Block {
    bool headed = false;
    bool erased = false;  // removed by EraseSection: holds no lines, writes no bytes
    size_t next_same = static_cast<size_t>(-1);  // the next block of the same name
    Line header;
    std::string folded_name;  // the header's name, ASCII letters upper-cased
    std::vector<Line> body;
    std::vector<Line> tail;  // blank lines only
    // Upper-cased key name -> index in `body` of the first key of that name; built on
    // the first look-up, for the first section of a name only.
    mutable std::unordered_map<std::string, size_t> keys;
    mutable bool keys_indexed = false;
  };

  std::string_view Raw(const Line& line) const;
  // Calls the function with the line parsed as UTF-8 text; decodes only lines that
  // need it.
  template <typename Function>
  auto WithText(const Line& line, Function function) const;
  Line ClassifyLine(size_t begin, size_t size) const;
  // Appends the bytes of a line, given as UTF-8 text, to text_ and classifies it.
  Line AddLineFromText(std::string_view text);
  std::string FoldedName(const Line& line) const;
  // Appends a line at the end of the file.
  void AppendLine(const Line& line);
  const Line* LastLine() const;
  // Index in blocks_ of the first section of the name, or npos.
  size_t FindBlock(std::string_view section) const;
  // Index in the block's body of the first key of the name, or npos.
  size_t FindKey(const Block& block, std::string_view key) const;
  // Adds blocks_[index], the last block of its name so far, to sections_.
  void AddToIndex(size_t index);
  // Rebuilds sections_, dropping erased blocks, after a block was put between others.
  void IndexSections();

  std::string text_;           // the bytes of every line, those of edited lines appended
  std::vector<Block> blocks_;  // blocks_[0] holds the lines before the first header
  // Upper-cased section name -> indexes in blocks_ of the first and the last section of
  // that name; Block::next_same leads from one to the next.
  struct SameName {
    size_t first;
    size_t last;
  };
  std::unordered_map<std::string, SameName> sections_;
  bool utf8_ = false;  // the file started with a UTF-8 byte-order mark
};

}  // namespace tembrix
