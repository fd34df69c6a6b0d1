// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/list_check.h"

#include <cstdint>
#include <optional>

#include "core/base/integer_text.h"
#include "core/base/text_codec.h"
#include "core/list/date_time_list.h"

namespace tembrix {
namespace {

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F;
}

bool HoldsControlBytes(std::string_view text) {
  for (const char c : text) {
    if (IsControlByte(c)) return true;
  }
  return false;
}

// The first line of the file as the message shows it.
std::string LineOneShown(const std::vector<std::string>& lines) {
  if (lines.empty()) return "empty";
  for (const std::string& line : lines) {
    if (HoldsControlBytes(line)) return "binary data, not text";
  }
  return "'" + ListWordShown(lines.front()) + "'";
}

std::string LineText(size_t line_index, std::string_view message) {
  return "line " + std::to_string(line_index + 1) + ": " + std::string(message);
}

// The frame number of a line's first word; raises ListLineError naming a word that is
// not a number.
int64_t FrameAt(const std::vector<std::string>& lines, size_t index) {
  const std::string_view word = ListWord(lines[index], 1);
  if (const std::optional<int32_t> frame = TryStrToInt(word)) return *frame;
  throw ListLineError(index, "'" + ListWordShown(word) + "' is not a valid integer value");
}

}  // namespace

NotADateTimeList::NotADateTimeList(std::string_view file_name, std::string_view line_one)
    : Error(std::string(file_name) + " is not a date-time list (line 1: " + std::string(line_one) +
            "); tembrix-cli extract makes one from a DV video") {}

ListLineError::ListLineError(size_t line_index, std::string_view message)
    : Error(LineText(line_index, message)) {}

Error InListFile(std::string_view file_name, const Error& error) {
  return Error(std::string(file_name) + ": " + error.what());
}

std::string ListWordShown(std::string_view word) { return ShownWord(LocalToUtf8(word)); }

ListShape ClassifyList(const std::vector<std::string>& lines) {
  if (lines.empty()) return ListShape::kList;
  // Lines hold no CR or LF; a binary file shows its control bytes within a few lines.
  for (const std::string& line : lines) {
    if (HoldsControlBytes(line)) return ListShape::kNotAList;
  }
  const std::string& first = lines.front();
  if (!first.empty() && !TryStrToInt(ListWord(first, 1))) return ListShape::kNotAList;
  // A record line has date words after its frame; the end-frame line has none.
  if (!ListWord(lines.back(), 2).empty()) return ListShape::kUnfinished;
  return ListShape::kList;
}

ListShape CheckIsDateTimeList(std::string_view file_name, const std::vector<std::string>& lines) {
  const ListShape shape = ClassifyList(lines);
  if (shape == ListShape::kNotAList) throw NotADateTimeList(file_name, LineOneShown(lines));
  return shape;
}

std::string UnfinishedListWarning(std::string_view file_name) {
  return std::string(file_name) +
         " was not finished (no end-frame line): its last record only ends it";
}

void CheckRecordFrames(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return;
  const size_t end_line = lines.size() - 1;
  int64_t previous = 0;
  for (size_t i = 0; i < end_line; ++i) {
    const int64_t frame = FrameAt(lines, i);
    const std::string shown = ListWordShown(ListWord(lines[i], 1));
    if (frame < 1) {
      throw ListLineError(i, "frame " + shown + ": the frames of a list count from 1");
    }
    if (i > 0 && frame <= previous) {
      throw ListLineError(i, "frame " + shown + " does not come after frame " +
                                 ListWordShown(ListWord(lines[i - 1], 1)) + " of line " +
                                 std::to_string(i));
    }
    previous = frame;
  }
  const int64_t end_frame = FrameAt(lines, end_line);
  if (end_frame < previous) {
    throw ListLineError(end_line, "the end frame " + ListWordShown(ListWord(lines[end_line], 1)) +
                                      " is before frame " +
                                      ListWordShown(ListWord(lines[end_line - 1], 1)) +
                                      " of line " + std::to_string(end_line) + ", the last record");
  }
}

bool ListHoldsADate(const std::string& file_name) {
  std::vector<std::string> lines;
  try {
    lines = LoadDateTimeList(file_name);
  } catch (const Error&) {
    return false;
  }
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const RecordTexts stamp = RecordStamp(lines[i]);
    for (const std::string* word :
         {&stamp.year, &stamp.month, &stamp.day, &stamp.hour, &stamp.minute, &stamp.second}) {
      if (*word != "00") return true;
    }
  }
  return false;
}

}  // namespace tembrix
