// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/base/ascii_text.h"
#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/system_files.h"
#include "core/base/text_codec.h"

namespace tembrix {
namespace {

// Holds an INI file as one byte buffer plus blocks of line spans that point into it by offset, one
// block per section. Parsing classifies each line and files it in the last block; look-ups go from
// an upper-cased section name to a block, then from a key name to a line in its body. An edit
// appends the new line's bytes to the buffer and points a span at them, so replaced bytes stay in
// memory but are not written out, because Bytes walks the blocks and not the buffer. Every change
// to the blocks must keep the section index and any key index already built in step.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Stands both for "not found" and for the end of a next_same chain, so it must equal the default
// value of Block::next_same.
constexpr size_t kNone = static_cast<size_t>(-1);

// Each break character becomes one blank, so a CR LF pair leaves two.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

bool IsAsciiText(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, and without the cast this test would
    // never be true.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// What one line of UTF-8 text is; the names and the value point into the text.
struct ParsedLine {
  bool section = false;
  bool key = false;
  bool blank = false;
  bool comment = false;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
  std::string_view text;   // the trimmed line
};

// At most one of the four flags is set, and a line with none of them is plain text without "=".
// The first character decides before any "=" is looked for, so "[a=b]" is a section and "; a=b" a
// comment.
ParsedLine ParseLine(std::string_view text) {
  ParsedLine line;
  line.text = TrimBlanks(text);
  line.blank = line.text.empty();
  line.comment = line.text.starts_with(';');
  if (line.text.starts_with('[')) {
    const size_t close = line.text.find(']');
    line.section = true;
    // Text after the "]" is dropped, and a header without one takes the rest of the line: "[Main"
    // names the section Main.
    line.name = TrimBlanks(
        line.text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (!line.comment) {
    // The first "=" splits the line, so "a=b=c" gives the name "a" and the value "b=c".
    const size_t equals = line.text.find('=');
    if (equals != std::string_view::npos) {
      line.key = true;
      line.name = TrimBlanks(line.text.substr(0, equals));
      line.value = TrimBlanks(line.text.substr(equals + 1));
    }
  }
  return line;
}

}  // namespace

// blocks_ starts with the block for lines before the first header. It is never removed, so
// blocks_.back() is valid even for an empty file.
IniFile::IniFile() : blocks_(1) {}

IniFile::IniFile(std::string bytes) : text_(std::move(bytes)), blocks_(1) {
  size_t at = 0;
  if (std::string_view(text_).starts_with(kUtf8Bom)) {
    utf8_ = true;
    // The mark stays outside the first line's span, because Bytes writes it by itself. Inside the
    // span it would hide a "[" at the start of the line.
    at = kUtf8Bom.size();
  }
  while (at < text_.size()) {
    size_t end = text_.find('\n', at);
    // A last line without a break ends at the end of the text. A break at the very end of the file
    // opens no further line, since the loop then stops.
    const size_t next = end == std::string::npos ? text_.size() : end + 1;
    if (end == std::string::npos) end = text_.size();
    // The test against `at` keeps an empty line from looking at a byte before its own start.
    if (end > at && text_[end - 1] == '\r') --end;
    AppendLine(ClassifyLine(at, end - at));
    at = next;
  }
}

IniFile IniFile::Load(const std::string& file_name) {
  sys::FileFacts info;
  // Only these two errors mean that there is no file. Any other failure goes on to ReadWholeFile,
  // so that an unreadable file is not taken for an empty one and later overwritten by a save.
  if (sys::Facts(file_name.c_str(), info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    return IniFile();
  }
  return IniFile(ReadWholeFile(file_name));
}

std::string_view IniFile::Raw(const Line& line) const {
  return std::string_view(text_).substr(line.begin, line.size);
}

template <typename Function>
auto IniFile::WithText(const Line& line, Function function) const {
  const std::string_view raw = Raw(line);
  if (utf8_ || IsAsciiText(raw)) return function(ParseLine(raw));
  // The parsed views may point into this local string, so the function must return a copy or a
  // plain value and never a view.
  const std::string text = LocalToUtf8(raw);
  return function(ParseLine(text));
}

IniFile::Line IniFile::ClassifyLine(size_t begin, size_t size) const {
  // Line::size has 32 bits; without this check the cast below would silently shorten the line.
  if (size > UINT32_MAX) throw Error(Message(MessageId::kIniLineTooLong));
  Line line;
  line.begin = begin;
  line.size = static_cast<uint32_t>(size);
  line.kind = WithText(line, [](const ParsedLine& parsed) {
    if (parsed.blank) return LineKind::kBlank;
    if (parsed.section) return LineKind::kSection;
    if (parsed.comment) return LineKind::kComment;
    if (parsed.key) return LineKind::kKey;
    return LineKind::kOther;
  });
  return line;
}

// The line is classified from its text and not from what the caller meant, so a key name starting
// with ";" yields a comment. Appending may move the buffer, so views obtained from Raw before this
// call must not be used after it.
IniFile::Line IniFile::AddLineFromText(std::string_view text) {
  const size_t begin = text_.size();
  text_ += utf8_ ? std::string(text) : Utf8ToLocal(text);
  return ClassifyLine(begin, text_.size() - begin);
}

std::string IniFile::FoldedName(const Line& line) const {
  return WithText(line, [](const ParsedLine& parsed) { return AsciiUpper(parsed.name); });
}

void IniFile::AppendLine(const Line& line) {
  if (line.kind == LineKind::kSection) {
    // Adding a block may move the others, which ends any Block reference or Line pointer held
    // outside.
    Block& block = blocks_.emplace_back();
    block.headed = true;
    block.header = line;
    block.folded_name = FoldedName(line);
    AddToIndex(blocks_.size() - 1);
    return;
  }
  Block& block = blocks_.back();
  if (line.kind == LineKind::kBlank) {
    // Blank lines that follow each other in the file share one span, line breaks
    // included, so a file of blank lines costs little more than its bytes.
    if (!block.tail.empty()) {
      Line& run = block.tail.back();
      const size_t end = run.begin + run.size;
      const std::string_view gap = std::string_view(text_).substr(end, line.begin - end);
      const size_t merged = line.begin + line.size - run.begin;
      // Two blank lines merge only when exactly one line break lies between them in the buffer.
      // For the text "\n\n" the spans are 0 and 1 with size 0, the gap is "\n", and the run
      // becomes one span of size 1. Blank lines added by Write have no break before them and stay
      // separate.
      if (line.begin > end && (gap == "\n" || gap == "\r\n") && merged <= UINT32_MAX) {
        run.size = static_cast<uint32_t>(merged);
        return;
      }
    }
    block.tail.push_back(line);
    return;
  }
  // A line that is not blank shows that the waiting blank lines lie inside the section, so they
  // move to the body ahead of it and file order is kept.
  block.body.insert(block.body.end(), block.tail.begin(), block.tail.end());
  block.tail.clear();
  block.body.push_back(line);
  // Without an index there is nothing to update, as FindKey will read the whole body later. With
  // one, emplace leaves an existing entry alone, so the first key of a name still wins.
  if (line.kind == LineKind::kKey && block.keys_indexed) {
    block.keys.emplace(FoldedName(line), block.body.size() - 1);
  }
}

// The search runs backwards through file order: tail, body, header. The result is null only when
// the last block is the headerless one and holds no lines.
const IniFile::Line* IniFile::LastLine() const {
  const Block& block = blocks_.back();
  if (!block.tail.empty()) return &block.tail.back();
  if (!block.body.empty()) return &block.body.back();
  return block.headed ? &block.header : nullptr;
}

size_t IniFile::FindBlock(std::string_view section) const {
  const auto found = sections_.find(AsciiUpper(TrimBlanks(section)));
  return found == sections_.end() ? kNone : found->second.first;
}

size_t IniFile::FindKey(const Block& block, std::string_view key) const {
  // The index is filled inside a const method, so look-ups on one object from several threads need
  // a lock around them.
  if (!block.keys_indexed) {
    for (size_t i = 0; i < block.body.size(); ++i) {
      if (block.body[i].kind == LineKind::kKey) block.keys.emplace(FoldedName(block.body[i]), i);
    }
    block.keys_indexed = true;
  }
  const auto found = block.keys.find(AsciiUpper(TrimBlanks(key)));
  return found == block.keys.end() ? kNone : found->second;
}

// Blocks must be added in ascending order, since each goes to the end of its name's chain. If
// blocks 1 and 4 share a name, the entry becomes {1, 4} and next_same of block 1 becomes 4.
void IniFile::AddToIndex(size_t index) {
  Block& block = blocks_[index];
  block.next_same = kNone;
  const auto [entry, added] = sections_.try_emplace(block.folded_name, SameName{index, index});
  if (!added) {
    blocks_[entry->second.last].next_same = index;
    entry->second.last = index;
  }
}

void IniFile::IndexSections() {
  // Erased blocks must go before the indexes are counted. Block 0 has no name and is not indexed,
  // so EraseSection cannot reach it and it stays first.
  std::erase_if(blocks_, [](const Block& block) { return block.erased; });
  sections_.clear();
  for (size_t i = 1; i < blocks_.size(); ++i) AddToIndex(i);
}

bool IniFile::HasSection(std::string_view section) const { return FindBlock(section) != kNone; }

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const size_t block = FindBlock(section);
  if (block == kNone) return names;
  // The tail needs no visit, as it holds blank lines only. Later sections of the same name are not
  // listed.
  for (const Line& line : blocks_[block].body) {
    if (line.kind == LineKind::kKey) {
      names.push_back(
          WithText(line, [](const ParsedLine& parsed) { return std::string(parsed.name); }));
    } else if (line.kind == LineKind::kOther) {
      // A line without "=" is listed as a key too.
      names.push_back(
          WithText(line, [](const ParsedLine& parsed) { return std::string(parsed.text); }));
    }
  }
  return names;
}

size_t IniFile::KeyCount(std::string_view section, std::optional<std::string_view> except) const {
  const size_t block = FindBlock(section);
  if (block == kNone) return 0;
  size_t count = 0;
  for (const Line& line : blocks_[block].body) {
    if (line.kind != LineKind::kKey && line.kind != LineKind::kOther) continue;
    // The name KeyNames lists: a key's name, or the text of a line without "=".
    const bool left_out = except && WithText(line, [&](const ParsedLine& parsed) {
                            return EqualsIgnoringAsciiCase(
                                line.kind == LineKind::kKey ? parsed.name : parsed.text, *except);
                          });
    if (!left_out) ++count;
  }
  return count;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const size_t block = FindBlock(section);
  if (block == kNone) return std::nullopt;
  const size_t line = FindKey(blocks_[block], key);
  if (line == kNone) return std::nullopt;
  return WithText(blocks_[block].body[line],
                  [](const ParsedLine& parsed) { return std::string(parsed.value); });
}

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view default_value) const {
  // The default stands in only for a missing key; a key with nothing after its "=" gives an empty
  // string.
  return Read(section, key).value_or(std::string(default_value));
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string section_name = OneLine(TrimBlanks(section));
  const std::string key_name = OneLine(TrimBlanks(key));
  const std::string value_text = OneLine(value);
  const size_t index = FindBlock(section_name);
  if (index == kNone) {
    const Line* last = LastLine();
    // The blank line is left out when the file is empty or already ends in one.
    if (last != nullptr && last->kind != LineKind::kBlank) AppendLine(AddLineFromText(""));
    AppendLine(AddLineFromText("[" + section_name + "]"));
    AppendLine(AddLineFromText(key_name + "=" + value_text));
    return;
  }
  // This reference survives AddLineFromText, which changes text_ and not blocks_, but not the
  // insert further down.
  Block& block = blocks_[index];
  const size_t existing = FindKey(block, key_name);
  if (existing != kNone) {
    // The key keeps the spelling it has in the file.
    Line& line = block.body[existing];
    // The name is copied because the next call may move the buffer it was read from.
    const std::string name =
        WithText(line, [](const ParsedLine& parsed) { return std::string(parsed.name); });
    const std::string folded = AsciiUpper(name);
    line = AddLineFromText(name + "=" + value_text);
    // While the line still reads as the same key, its place in the body and its index entry both
    // hold. Otherwise the index is dropped, and the next FindKey builds it anew.
    if (line.kind != LineKind::kKey || FoldedName(line) != folded) {
      block.keys.clear();
      block.keys_indexed = false;
    }
    return;
  }
  // After the section's last line that is not blank, so blank lines that part it from
  // the next section stay between them.
  const Line line = AddLineFromText(key_name + "=" + value_text);
  if (line.kind == LineKind::kSection) {
    // A key name that makes a header: the line opens a section of its own, as it will
    // when the file is read again.
    Block split;
    // For example, the key "[x" with the value "1" makes the line "[x=1", which ParseLine takes as
    // a header named "x=1".
    split.headed = true;
    split.header = line;
    split.folded_name = FoldedName(line);
    // The new header stands before the section's trailing blank lines, so they now belong to its
    // block.
    split.tail = std::move(block.tail);
    block.tail.clear();
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(split));
    // The insert moved every later block up by one, so the stored indexes and chains are stale
    // until they are rebuilt.
    IndexSections();
    return;
  }
  block.body.push_back(line);
  // A line that did not turn out to be a key, such as a comment, is stored but must not enter the
  // key index.
  if (line.kind == LineKind::kKey && block.keys_indexed) {
    block.keys.emplace(FoldedName(line), block.body.size() - 1);
  }
}

void IniFile::EraseSection(std::string_view section) {
  const auto found = sections_.find(AsciiUpper(TrimBlanks(section)));
  if (found == sections_.end()) return;
  // The blocks stay in place, emptied, so that no other section's index changes; those
  // at the end go, so that the last block is always one that stands in the file.
  for (size_t index = found->second.first; index != kNone;) {
    Block& block = blocks_[index];
    // The link is read first, because the next statement overwrites the block along with its
    // next_same.
    index = block.next_same;
    block = Block();
    block.erased = true;
  }
  // With the entry gone, a later Write of this name starts a new section at the end. The loop that
  // follows stops at blocks_[0] at the latest, since that block is never marked erased.
  sections_.erase(found);
  while (blocks_.back().erased) blocks_.pop_back();
}

std::string IniFile::Bytes() const {
  std::string bytes;
  if (utf8_) bytes = kUtf8Bom;
  const auto add = [&](const Line& line) {
    // A blank span may hold several lines, each ending in LF or CR LF.
    std::string_view raw = Raw(line);
    // A run of two blank lines, stored as "\n", passes here once for the first line and leaves an
    // empty rest, which is written below as the second. Lines of other kinds skip the loop.
    for (size_t end; line.kind == LineKind::kBlank && (end = raw.find('\n')) != raw.npos;) {
      bytes += raw.substr(0, end > 0 && raw[end - 1] == '\r' ? end - 1 : end);
      bytes += "\r\n";
      raw.remove_prefix(end + 1);
    }
    bytes += raw;
    bytes += "\r\n";
  };
  for (const Block& block : blocks_) {
    if (block.erased) continue;
    if (block.headed) add(block.header);
    for (const Line& line : block.body) add(line);
    for (const Line& line : block.tail) add(line);
  }
  return bytes;
}

void IniFile::Save(const std::string& file_name) const {
  // The whole text is built before the file is replaced. Files with LF breaks come out with CR LF.
  ReplaceFileAtomically(file_name, Bytes());
}

}  // namespace tembrix
