// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/list_check.h"

#include <cstdint>
#include <optional>

#include "core/base/text_codec.h"
#include "core/list/date_time_list.h"

namespace tembrix {
namespace {

// The first line of the file as the message shows it.
std::string LineOneShown(const DateTimeList& list) {
  if (list.LineCount() == 0) return "empty";
  if (list.IsBinary()) return "binary data, not text";
  return "'" + ListWordShown(list.LineText(0)) + "'";
}

std::string AtLine(std::string_view file_name, uint32_t line_number, std::string_view message) {
  std::string text;
  if (!file_name.empty()) text = ShownFileName(file_name) + ": ";
  text += "line " + std::to_string(line_number) + ": ";
  text += message;
  return text;
}

// The frame number of a line's first word; raises ListLineError naming a word that is
// not a number.
int64_t FrameAt(const DateTimeList& list, size_t index) {
  const ListRecord& line = list.Line(index);
  if (line.IsNumber(1)) return line.frame;
  throw ListLineError(list, index,
                      "'" + ListWordShown(list.Word(index, 1)) + "' is not a valid integer value");
}

}  // namespace

NotADateTimeList::NotADateTimeList(std::string_view file_name, std::string_view line_one)
    : Error(ShownFileName(file_name) + " is not a date-time list (line 1: " +
            std::string(line_one) + "); tembrix-cli extract makes one from a DV video") {}

ListLineError::ListLineError(const DateTimeList& list, size_t index, std::string_view message)
    : ListLineError(list.FileName(), list.Line(index).line_number, message) {}

ListLineError::ListLineError(std::string_view file_name, uint32_t line_number,
                             std::string_view message)
    : Error(AtLine(file_name, line_number, message)) {}

ListLineError::ListLineError(std::string_view file_name, const ListWordError& error)
    : ListLineError(file_name, error.LineNumber(), error.what()) {}

std::string ListWordShown(std::string_view word) { return ShownWord(LocalToUtf8(word)); }

ListShape CheckIsDateTimeList(std::string_view file_name, const DateTimeList& list) {
  const ListShape shape = list.Shape();
  if (shape == ListShape::kNotAList) throw NotADateTimeList(file_name, LineOneShown(list));
  return shape;
}

std::string UnfinishedListWarning(std::string_view file_name) {
  return ShownFileName(file_name) +
         " was not finished (no end-frame line): its last record only ends it";
}

void CheckRecordFrames(const DateTimeList& list) {
  if (list.LineCount() < 2) return;
  const size_t end_line = list.LineCount() - 1;
  int64_t previous = 0;
  for (size_t i = 0; i < end_line; ++i) {
    const int64_t frame = FrameAt(list, i);
    if (frame < 1 || (i > 0 && frame <= previous)) {
      // Quoted only for the message: a good list quotes nothing.
      const std::string shown = ListWordShown(list.Word(i, 1));
      if (frame < 1) {
        throw ListLineError(list, i, "frame " + shown + ": the frames of a list count from 1");
      }
      throw ListLineError(list, i,
                          "frame " + shown + " does not come after frame " +
                              ListWordShown(list.Word(i - 1, 1)) + " of line " + std::to_string(i));
    }
    previous = frame;
  }
  const int64_t end_frame = FrameAt(list, end_line);
  if (end_frame < previous) {
    throw ListLineError(list, end_line,
                        "the end frame " + ListWordShown(list.Word(end_line, 1)) +
                            " is before frame " + ListWordShown(list.Word(end_line - 1, 1)) +
                            " of line " + std::to_string(end_line) + ", the last record");
  }
}

}  // namespace tembrix
