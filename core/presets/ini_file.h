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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix {

class IniFile {
 public:
  IniFile() = default;
  // Parses the bytes of a file.
  explicit IniFile(std::string_view bytes);

  // Reads a file. A file that does not exist gives an empty one; a file that exists
  // but cannot be read raises "Cannot open file %s".
  static IniFile Load(const std::string& file_name);

  // True when a header of the section stands in the file.
  bool HasSection(std::string_view section) const;
  // The names of the section's keys in file order, as Windows lists them: a name that
  // stands twice is listed twice, and a line without "=" (not blank, not a comment) is
  // listed as a key of that name. Empty when the section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;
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
  void EraseSection(std::string_view section);

  // The file's bytes: every line followed by CR LF.
  std::string Bytes() const;
  // Replaces the file with Bytes() atomically. Raises "Unable to write to %s" and
  // leaves the old file as it was when the system refuses.
  void Save(const std::string& file_name) const;

 private:
  enum class LineKind { kOther, kSection, kKey };
  struct Line {
    std::string raw;  // the line's bytes in the file's encoding, without the line break
    LineKind kind = LineKind::kOther;
    std::string name;   // section or key name, trimmed, UTF-8
    std::string value;  // key value, trimmed, UTF-8
    std::string text;   // kOther: the trimmed line, UTF-8
    bool blank = false;
    bool comment = false;  // starts with ";"
  };

  Line MakeLine(std::string raw) const;
  Line MakeLineFromText(std::string_view text) const;
  // Index of the first header of the section, or npos.
  size_t FindSection(std::string_view section) const;
  // One past the last line of the section whose header stands at `header`.
  size_t SectionEnd(size_t header) const;
  size_t FindKey(size_t header, std::string_view key) const;

  std::vector<Line> lines_;
  bool utf8_ = false;  // the file started with a UTF-8 byte-order mark
};

}  // namespace tembrix
