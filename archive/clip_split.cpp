// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/clip_split.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "archive/stamp_record.h"
#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/base/system_files.h"
#include "core/base/time_notation.h"
#include "core/list/date_time_list.h"

namespace tembrix::archive {
namespace {

int64_t FrameOf(const DateTimeList& list, size_t index) {
  return list.Line(index).IsNumber(1) ? list.Line(index).frame : 0;
}

std::string ClaimText(const std::string& owner) { return "clip-of=" + owner + "\n"; }

// The claim file's owner line, or empty when it cannot be read.
std::string ReadClaim(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  std::string line;
  std::getline(file, line);
  return line + "\n";
}

}  // namespace

std::string ClipBaseName(const std::optional<CivilTime>& start) {
  if (!start) return "undated";
  return DateTimeText(*start, DateTimeNotation::kFileName);
}

std::optional<CivilTime> RecordingStart(const Recording& recording, int start_year) {
  const DvDateTime& s = recording.start;
  if (s == DvDateTime{}) return std::nullopt;
  const CivilTime time{FullYear(s.year, start_year), s.month, s.day, s.hour, s.minute, s.second};
  if (!IsValid(time)) return std::nullopt;
  return time;
}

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

std::string ClaimClipName(const std::string& folder, const std::string& base,
                          const std::string& owner, std::vector<std::string>& taken) {
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "_" + std::to_string(n);
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    const std::string claim = folder + "/" + name + std::string(kStampRecordExtension);
    const int fd = sys::Open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      const std::string text = ClaimText(owner);
      const bool written = sys::Write(fd, text.data(), text.size()) == long(text.size());
      sys::Close(fd);
      if (!written) throw UnableToWrite(claim, errno);
      taken.push_back(name);
      return name;
    }
    if (errno != EEXIST) throw CannotCreateFile(claim, errno);
    if (ReadClaim(claim) == ClaimText(owner)) {  // ours, from an earlier run
      taken.push_back(name);
      return name;
    }
  }
}

}  // namespace tembrix::archive
