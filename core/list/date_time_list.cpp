// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/date_time_list.h"

#include <cstdio>

#include "core/base/text_support.h"
#include "core/dv/dv_date_time.h"

namespace tembrix {

DateTimeListWriter::DateTimeListWriter(const std::string& file_name)
    : file_(file_name, OutputFile::Buffering::kNone) {}

std::string DateTimeListWriter::RecordLine(std::string_view separator, int64_t frame_number,
                                           const DvDateTime& value) {
  char line[96];
  const int n = std::snprintf(line, sizeof line, "%.8lld %.2d %.2d %.2d %.2d %.2d %.2d",
                              static_cast<long long>(frame_number), value.year, value.month,
                              value.day, value.hour, value.minute, value.second);
  std::string bytes(separator);
  bytes.append(line, static_cast<size_t>(n));
  return bytes;
}

std::string DateTimeListWriter::EndFrameLine(int64_t end_frame) {
  char line[32];
  const int n = std::snprintf(line, sizeof line, "\r\n%.8lld", static_cast<long long>(end_frame));
  return std::string(line, static_cast<size_t>(n));
}

void DateTimeListWriter::WriteRecord(std::string_view separator, int64_t frame_number,
                                     const DvDateTime& value) {
  file_.Write(RecordLine(separator, frame_number, value));
}

void DateTimeListWriter::WriteEndFrame(int64_t end_frame) { file_.Write(EndFrameLine(end_frame)); }

void DateTimeListWriter::Close() { file_.Close(); }

std::string_view ListWord(std::string_view line, int n) {
  size_t pos = 0;
  for (int word = 1;; ++word) {
    const std::string_view text = NextSpaceWord(line, pos);
    if (text.empty() || word == n) return text;
  }
}

RecordTexts RecordStamp(std::string_view line) {
  // One pass over the line rather than six ListWord scans.
  std::string_view words[7];
  size_t pos = 0;
  for (auto& word : words) word = NextSpaceWord(line, pos);
  return RecordTexts{std::string(words[1]), std::string(words[2]), std::string(words[3]),
                     std::string(words[4]), std::string(words[5]), std::string(words[6])};
}

std::vector<std::string> LoadDateTimeList(const std::string& file_name) {
  return SplitLines(ReadWholeFile(file_name));
}

}  // namespace tembrix
