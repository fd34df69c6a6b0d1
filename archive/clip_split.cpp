// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/clip_split.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "archive/stamp_record.h"
#include "core/base/atomic_file.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/file_names.h"
#include "core/base/integer_text.h"
#include "core/base/system_files.h"
#include "core/base/time_notation.h"
#include "core/list/date_time_list.h"
#include "media/digest.h"

namespace tembrix::archive {
namespace {

// A line whose first word is no number counts as frame 0, so ClipListText treats it as lying
// before a clip that starts later.
int64_t FrameOf(const DateTimeList& list, size_t index) {
  return list.Line(index).IsNumber(1) ? list.Line(index).frame : 0;
}

// A claim reads "clip-of=PATH", a line break, "tape=IDENTITY" and a final line break. ReadClaim
// takes apart what ClaimText puts together, so the two must change together.
constexpr std::string_view kClaimPath = "clip-of=";
constexpr std::string_view kClaimTape = "\ntape=";
// How much of a tape's start is hashed. Another value would change the identity of longer tapes,
// and their stored claims would then match by path only.
constexpr size_t kIdentityBytes = 1 << 20;
constexpr size_t kMaxClaimBytes = 1 << 16;

std::string ClaimText(const ClipOwner& owner) {
  return std::string(kClaimPath) + owner.path + std::string(kClaimTape) + owner.tape + "\n";
}

// What a claim file holds: the tape's path, and its identity unless an older version
// wrote it ("clip-of=PATH" alone). False when it is no claim or cannot be read.
bool ReadClaim(const std::string& file_name, std::string& path, std::optional<std::string>& tape) {
  // One byte more than the limit is asked for, so an overlong file shows by its size. A file that
  // cannot be opened yields an empty text, which fails the prefix test.
  std::ifstream file(file_name, std::ios::binary);
  std::string text(kMaxClaimBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxClaimBytes || !text.starts_with(kClaimPath) || !text.ends_with('\n'))
    return false;
  text.pop_back();
  text.erase(0, kClaimPath.size());
  // The path may hold a line break; the identity, last, holds none.
  const size_t mark = text.rfind(kClaimTape);
  // The search starts past the mark's own line break: a further one means the mark was part of the
  // path, and the whole text is then the path.
  if (mark != std::string::npos && text.find('\n', mark + 1) == std::string::npos) {
    tape = text.substr(mark + kClaimTape.size());
    text.resize(mark);
  } else {
    tape.reset();
  }
  path = std::move(text);
  return true;
}

// The same identity is enough for a tape that was moved, the same path for one whose content
// changed. The names in owner.recorded count only for a claim without an identity; one that names
// another identity and path is never taken over.
bool IsOwnClaim(const std::string& claim, const std::string& name, const ClipOwner& owner) {
  std::string path;
  std::optional<std::string> tape;
  if (!ReadClaim(claim, path, tape)) return false;
  if (tape && *tape == owner.tape) return true;
  if (path == owner.path) return true;
  return !tape &&
         std::find(owner.recorded.begin(), owner.recorded.end(), name) != owner.recorded.end();
}

}  // namespace

std::string ClipBaseName(const std::optional<CivilTime>& start) {
  if (!start) return "undated";
  return DateTimeText(*start, DateTimeNotation::kFileName);
}

// Nullopt when the recording has no start or its fields make no valid time; ClipBaseName then
// gives "undated".
std::optional<CivilTime> RecordingStart(const Recording& recording, int start_year) {
  const DvDateTime& s = recording.start;
  if (s == DvDateTime{}) return std::nullopt;
  const CivilTime time{FullYear(s.year, start_year), s.month, s.day, s.hour, s.minute, s.second};
  if (!IsValid(time)) return std::nullopt;
  return time;
}

// The records must be in ascending frame order. For a clip of frames 100 to 199 and records at 1,
// 90, 150 and 250, the first is dropped, 90 becomes 1, 150 becomes 51, and 250 ends the loop.
std::string ClipListText(const DateTimeList& lines, const Recording& recording) {
  std::string text;
  // A record of the clip: its frame counted from the clip's start, and the rest of its
  // line (the date and time words) as the list holds it.
  const auto add = [&](int64_t frame, size_t index) {
    char number[24];
    std::snprintf(number, sizeof number, "%08" PRId64, frame);
    if (!text.empty()) text += "\r\n";
    text += number;
    const std::string_view line = lines.LineText(index);
    const std::string_view frame_word = lines.Word(index, 1);
    // The offset is a difference of pointers, so the word must be a view into this very line.
    text += line.substr(static_cast<size_t>(frame_word.data() + frame_word.size() - line.data()));
  };
  const size_t records = lines.RecordCount();
  for (size_t i = 0; i < records; ++i) {
    const int64_t frame = FrameOf(lines, i);
    if (frame > recording.last_frame) break;
    const bool next_inside = i + 1 < records && FrameOf(lines, i + 1) <= recording.first_frame;
    if (frame < recording.first_frame && next_inside) continue;  // over before the clip
    add(std::max<int64_t>(frame - recording.first_frame + 1, 1), i);
  }
  char end[24];
  std::snprintf(end, sizeof end, "%08" PRId64, recording.Frames());
  return text + "\r\n" + end;
}

// The size in bytes, a space and the SHA-256 of the first 1 MiB in hex. A change past that point
// which keeps the size leaves the identity as it was.
std::string TapeIdentityText(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw CannotOpenFile(file_name, errno);
  std::string head(kIdentityBytes, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  if (file.bad()) throw CannotOpenFile(file_name, errno);
  // Reading a file shorter than the buffer sets the fail state, and tellg would then return -1.
  file.clear();
  file.seekg(0, std::ios::end);
  const auto size = static_cast<int64_t>(file.tellg());
  if (size < 0) throw CannotOpenFile(file_name, errno);
  std::string text = std::to_string(size) + " ";
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const uint8_t byte : media::Sha256(head)) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string ClaimClipName(const std::string& folder, const std::string& base,
                          const ClipOwner& owner, std::vector<std::string>& taken) {
  const std::string stem = SafeOutputStem(base);
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? stem : stem + "_" + std::to_string(n);
    // Needed besides the claim files: a second clip of this tape with the same start would find
    // the first one's claim to be its own. It gets "_2" instead.
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    const std::string claim = folder + "/" + name + std::string(kStampRecordExtension);
    const std::string text = ClaimText(owner);
    // O_EXCL makes the test and the creation one step, so two runs cannot both create the same
    // claim.
    const int fd = sys::Open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      const bool written = sys::Write(fd, text.data(), text.size()) == long(text.size());
      sys::Close(fd);
      if (!written) throw UnableToWrite(claim, errno);
      taken.push_back(name);
      return name;
    }
    // Only a name in use leads on to the next number; another error, such as a missing folder,
    // would recur for each number without end.
    if (errno != EEXIST) throw CannotCreateFile(claim, errno);
    if (IsOwnClaim(claim, name, owner)) {  // ours, from an earlier run
      // Brings a claim with an older path, identity or form up to date; a matching one is not
      // written again.
      if (ReadWholeFile(claim) != text) ReplaceFileAtomically(claim, text);
      taken.push_back(name);
      return name;
    }
  }
}

}  // namespace tembrix::archive
