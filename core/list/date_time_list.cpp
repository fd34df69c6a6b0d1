#include "core/list/date_time_list.h"

#include <algorithm>
#include <cstdio>

#include "core/dv/dv_date_time.h"

namespace tembrix {

DateTimeListWriter::DateTimeListWriter(const std::string& file_name)
    : file_(file_name, OutputFile::Buffering::kNone) {}

std::string DateTimeListWriter::RecordLine(std::string_view separator, int64_t frame_number,
                                           const TDVDateTime& value) {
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
                                     const TDVDateTime& value) {
  file_.Write(RecordLine(separator, frame_number, value));
}

void DateTimeListWriter::WriteEndFrame(int64_t end_frame) { file_.Write(EndFrameLine(end_frame)); }

void DateTimeListWriter::Close() { file_.Close(); }

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < size) lines.emplace_back(text.substr(start));
  return lines;
}

std::string_view ListWord(std::string_view line, int n) {
  size_t pos = 0;
  for (int word = 1;; ++word) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) return {};
    const size_t end = line.find(' ', pos);
    const size_t stop = end == std::string_view::npos ? line.size() : end;
    if (word == n) return line.substr(pos, stop - pos);
    pos = stop;
  }
}

TsDateTimeStamp RecordStamp(std::string_view line) {
  // One pass over the line rather than six ListWord scans.
  std::string_view words[7];
  size_t pos = 0;
  for (auto& word : words) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const size_t end = std::min(line.find(' ', pos), line.size());
    word = line.substr(std::min(pos, line.size()), end - std::min(pos, line.size()));
    pos = end;
  }
  return TsDateTimeStamp{std::string(words[1]), std::string(words[2]), std::string(words[3]),
                         std::string(words[4]), std::string(words[5]), std::string(words[6])};
}

std::vector<std::string> LoadDateTimeList(const std::string& file_name) {
  return SplitLines(ReadWholeFile(file_name));
}

}  // namespace tembrix
