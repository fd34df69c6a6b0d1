// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/stamp_record.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/system_files.h"
#include "core/base/text_support.h"
#include "core/base/utf8_path.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

// Version 2 escapes its texts; version 1, written by older versions, holds them raw.
constexpr std::string_view kHeader = "tembrix stamp record 2";
// Still accepted by ParseStampRecord; StampRecordText no longer writes it.
constexpr std::string_view kHeaderVersion1 = "tembrix stamp record 1";

// Splits "key value" into its first word and the rest after the space that ends it.
bool SplitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  size_t pos = 0;
  key = NextSpaceWord(line, pos);
  // The word reached the end of the line, so there is no space and no value. A key followed by a
  // space and nothing more passes, with an empty value.
  if (pos == line.size()) return false;
  value = line.substr(pos + 1);
  return true;
}

// Splits at the first space: the field before it (which may be empty) and the rest.
bool SplitField(std::string_view line, std::string_view& field, std::string_view& rest) {
  // Unlike SplitLine, this keeps an empty field, so an output with an empty digest, written as two
  // spaces in a row, reads back as it was.
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  field = line.substr(0, space);
  rest = line.substr(space + 1);
  return true;
}

std::optional<int64_t> ParseInt(std::string_view text) {
  // The longest 64-bit value, -9223372036854775808, has exactly 20 characters.
  if (text.empty() || text.size() > 20) return std::nullopt;
  // strtoll needs a terminating NUL, which a view into the record's text does not have.
  const std::string copy(text);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise make a good number fail.
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  // All of it: strtoll stops at a NUL inside the text.
  if (errno != 0 || end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

// A text as a record line holds it: a backslash, the line's break and every other
// control byte as an escape ("\\", "\x0a"), and in a field that a space ends, the space
// too. Every other byte stays as it is.
std::string Escaped(std::string_view text, bool field = false) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash has to be escaped as well, or a name that really contains "\x0a" would read
    // back as a line break.
    if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F || (field && c == ' ')) {
      escaped += "\\x";
      // The high half of the byte goes first: a line break, byte 10, gives 0 and 10 and so "\x0a";
      // a space in a field gives "\x20".
      escaped += kDigits[byte >> 4];
      escaped += kDigits[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The value of a hexadecimal digit, or -1 for any other character. Capitals are read too, although
// Escaped() writes lower case.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text back from its escapes; nullopt for an escape that Escaped() does not write.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      plain += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      plain += '\\';
      i += 1;
      continue;
    }
    // An escape takes four characters, so i + 3 must still lie inside the text. The length is
    // tested first, which keeps a lone backslash at the end from reading past it.
    if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
    const int high = HexDigit(text[i + 2]), low = HexDigit(text[i + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "\x0a" this is 0 * 16 + 10, the line break.
    plain += static_cast<char>(high * 16 + low);
    // Three steps here and one from the loop pass the four characters of the escape.
    i += 3;
  }
  return plain;
}

// The texts of a line as the record's version holds them.
struct TextReader {
  // True for version 2. Raw version 1 texts must not go through Unescaped(), which would refuse or
  // change a name with a backslash in it; they are returned as they stand and cannot fail.
  bool escaped;
  std::optional<std::string> operator()(std::string_view text) const {
    return escaped ? Unescaped(text) : std::optional<std::string>(text);
  }
};

}  // namespace

std::optional<InputIdentity> IdentifyInput(const std::string& file_name) {
  sys::FileFacts info;
  // A failed query and anything but a regular file give the same empty result. IsUpToDate relies
  // on this to notice an output that is gone.
  if (sys::Facts(file_name.c_str(), info) != 0 || info.kind != sys::FileKind::kRegular)
    return std::nullopt;
  return InputIdentity{info.size, info.changed_ns};
}

std::string SettingsDigest(std::string_view settings) {
  // The start value and the multiplier are those of 64-bit FNV-1a, and the unsigned product wraps
  // as the method needs. Digests are kept in records and compared later, so a change to this
  // calculation makes every recorded output look out of date.
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : settings) {
    // Through unsigned char, so that bytes above 127 hash the same whether char is signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  // Room for 16 digits and the terminating NUL.
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

std::string StampRecordText(const StampRecord& record) {
  std::string text = std::string(kHeader) + "\n";
  text += FormatText("input-size %" PRId64 "\ninput-modified %" PRId64 "\n", record.input.size,
                     record.input.modified_ns);
  // Seventeen significant digits are enough for a double to read back as exactly the same value.
  text += FormatText("frames %" PRId64 "\nrecordings %d\nseconds %.17g\n", record.frames,
                     record.recordings, record.seconds);
  // An empty date still leaves the space after its key, which the parser needs to accept the line.
  text += "first " + Escaped(record.first) + "\nlast " + Escaped(record.last) + "\n";
  for (const RecordedOutput& output : record.outputs) {
    // The digest is ended by a space and so has its own spaces escaped. The name comes last and
    // runs to the end of the line, so its spaces can stay: "output DIGEST 512 my tape.dvdt".
    text += "output " + Escaped(output.digest, true) + " " + std::to_string(output.size) + " " +
            Escaped(output.name) + "\n";
  }
  for (const std::string& warning : record.warnings) text += "warning " + Escaped(warning) + "\n";
  return text;
}

std::optional<StampRecord> ParseStampRecord(std::string_view text) {
  StampRecord record;
  // Empty until the first line has been read, which makes that line the header and nothing else.
  // It also carries the version to every later line.
  std::optional<TextReader> read;  // known from the header
  size_t pos = 0;
  while (pos < text.size()) {
    // The last line may lack its line break: find then gives npos, and the minimum turns that into
    // the end of the text.
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!read) {
      // The header must match to the byte. A record of an unknown version is refused here and not
      // read by guesswork.
      if (line != kHeader && line != kHeaderVersion1) return std::nullopt;
      read = TextReader{line == kHeader};
      continue;
    }
    // Version 1 lets spaces stand before a line's key and its output's digest.
    std::string_view key, value;
    // The version picks the splitter. In version 2 an empty line has no space to split at, so it
    // makes the whole text invalid.
    if (!(read->escaped ? SplitField(line, key, value) : SplitLine(line, key, value)))
      return std::nullopt;
    if (key == "first" || key == "last" || key == "warning") {
      auto plain = (*read)(value);
      if (!plain) return std::nullopt;
      if (key == "first") {
        record.first = std::move(*plain);
      } else if (key == "last") {
        record.last = std::move(*plain);
      } else {
        record.warnings.push_back(std::move(*plain));
      }
      continue;
    }
    if (key == "seconds") {
      const std::string copy(value);
      char* end_of_number = nullptr;
      record.seconds = std::strtod(copy.c_str(), &end_of_number);
      // The number must take up the whole value; trailing characters make the record invalid.
      if (end_of_number != copy.c_str() + copy.size()) return std::nullopt;
      continue;
    }
    if (key == "output") {
      // output DIGEST SIZE NAME
      std::string_view digest, rest, size, name;
      if (read->escaped) {
        // The fields are split off before unescaping, since an escaped space in the digest would
        // otherwise end it too early.
        if (!SplitField(value, digest, rest) || !SplitField(rest, size, name)) return std::nullopt;
      } else if (!SplitLine(value, digest, rest) || !SplitLine(rest, size, name) || name.empty()) {
        return std::nullopt;
      }
      const auto bytes = ParseInt(size);
      auto plain_digest = (*read)(digest);
      auto plain_name = (*read)(name);
      if (!bytes || !plain_digest || !plain_name) return std::nullopt;
      record.outputs.push_back({std::move(*plain_name), std::move(*plain_digest), *bytes});
      continue;
    }
    // The keys left over all hold whole numbers, so the value is parsed once before the key is
    // looked at.
    const auto number = ParseInt(value);
    if (!number) return std::nullopt;
    if (key == "input-size") {
      record.input.size = *number;
    } else if (key == "input-modified") {
      record.input.modified_ns = *number;
    } else if (key == "frames") {
      record.frames = *number;
    } else if (key == "recordings") {
      record.recordings = static_cast<int>(*number);
    } else {
      // An unknown key makes the whole record invalid. A missing one does not: its field keeps the
      // default, such as -1 for the frames.
      return std::nullopt;
    }
  }
  // A text without any line has no header and is no record.
  if (!read) return std::nullopt;
  return record;
}

std::optional<StampRecord> ReadStampRecord(const std::string& file_name) {
  std::error_code error;
  // The overload with an error code does not throw, so a path that cannot be examined counts as
  // having no record.
  if (!fs::is_regular_file(Utf8Path(file_name), error)) return std::nullopt;
  try {
    return ParseStampRecord(ReadWholeFile(file_name));
  } catch (const Error&) {
    // A read error ends up like a missing record, so the caller has only one case to handle.
    return std::nullopt;
  }
}

void WriteStampRecord(const std::string& file_name, const StampRecord& record) {
  ReplaceFileAtomically(file_name, StampRecordText(record));
}

bool IsUpToDate(const std::string& record_file, const StampRecord& record,
                const InputIdentity& input, const std::vector<WantedOutput>& wanted) {
  // Compared first, as a changed input makes every output stale whatever its digest. With no
  // wanted outputs, this comparison alone decides.
  if (!(record.input == input)) return false;
  const fs::path folder = Utf8Path(record_file).parent_path();
  for (const WantedOutput& output : wanted) {
    const fs::path path = Utf8Path(output.path);
    // Records hold bare file names, so an output in another folder could be mistaken for one of
    // the same name beside the record. The paths are compared as written: two spellings of one
    // folder differ, and the answer is then false.
    if (path.parent_path() != folder) return false;
    const std::string name = path.filename().string();
    const auto recorded = std::find_if(record.outputs.begin(), record.outputs.end(),
                                       [&](const RecordedOutput& r) { return r.name == name; });
    // A digest that differs means the settings have changed since, even if the file itself is
    // intact.
    if (recorded == record.outputs.end() || recorded->digest != output.digest) return false;
    const auto present = IdentifyInput(output.path);
    // The size on disk is held against the recorded one, which catches a file that was cut short
    // or replaced by one of another length.
    if (!present || present->size != recorded->size) return false;
  }
  return true;
}

}  // namespace tembrix::archive
