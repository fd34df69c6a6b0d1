// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/list/list_check.h"

#include <cstdint>
#include <optional>

#include "core/base/text_codec.h"
#include "core/list/date_time_list.h"

namespace tembrix {
namespace {

// The first line of the file as the message shows it.
Message LineOneShown(const DateTimeList& list) {
  // This test comes first because LineText(0) below needs a line to exist; a binary file is then
  // named as such instead of having its bytes quoted.
  if (list.LineCount() == 0) return Message(MessageId::kLineOneEmpty);
  if (list.IsBinary()) return Message(MessageId::kLineOneBinary);
  return Message(MessageId::kQuoted, {ListWordShown(list.LineText(0))});
}

Message AtLine(std::string_view file_name, uint32_t line_number, Message message) {
  if (file_name.empty()) {
    return Message(MessageId::kAtLine, {std::to_string(line_number), std::move(message)});
  }
  return Message(MessageId::kAtListLine,
                 {ShownFileName(file_name), std::to_string(line_number), std::move(message)});
}

// The frame number of a line's first word; raises ListLineError naming a word that is
// not a number.
int64_t FrameAt(const DateTimeList& list, size_t index) {
  // The frame field holds word 1 only when IsNumber(1) is set, so the bit is tested before the
  // field is used.
  const ListRecord& line = list.Line(index);
  if (line.IsNumber(1)) return line.frame;
  throw ListLineError(list, index,
                      Message(MessageId::kNotAnInteger, {ListWordShown(list.Word(index, 1))}));
}

}  // namespace

NotADateTimeList::NotADateTimeList(std::string_view file_name, Message line_one)
    : Error(
          Message(MessageId::kNotADateTimeList, {ShownFileName(file_name), std::move(line_one)})) {}

// The index is a position in the loaded list, which shifts when DropRecords removes records;
// line_number stays with its record, so the message still points at the line in the file.
ListLineError::ListLineError(const DateTimeList& list, size_t index, Message message)
    : ListLineError(list.FileName(), list.Line(index).line_number, std::move(message)) {}

ListLineError::ListLineError(std::string_view file_name, uint32_t line_number, Message message)
    : Error(AtLine(file_name, line_number, std::move(message))) {}

ListLineError::ListLineError(std::string_view file_name, const ListWordError& error)
    : ListLineError(file_name, error.LineNumber(), error.message()) {}

std::string ListWordShown(std::string_view word) { return ShownWord(LocalToUtf8(word)); }

// Only kNotAList raises. kUnfinished comes back as a normal result, so the caller has to look at
// it to give UnfinishedListWarning.
ListShape CheckIsDateTimeList(std::string_view file_name, const DateTimeList& list) {
  const ListShape shape = list.Shape();
  if (shape == ListShape::kNotAList) throw NotADateTimeList(file_name, LineOneShown(list));
  return shape;
}

Message UnfinishedListWarning(std::string_view file_name) {
  return Message(MessageId::kUnfinishedList, {ShownFileName(file_name)});
}

void CheckRecordFrames(const DateTimeList& list) {
  // With fewer than two lines there is no record to check, and a lone end-frame line passes even
  // when its word is not a number.
  if (list.LineCount() < 2) return;
  const size_t end_line = list.LineCount() - 1;
  int64_t previous = 0;
  for (size_t i = 0; i < end_line; ++i) {
    const int64_t frame = FrameAt(list, i);
    // Frames must rise strictly: 1, 5, 5 fails at the third record, since 5 <= 5.
    if (frame < 1 || (i > 0 && frame <= previous)) {
      // Quoted only for the message: a good list quotes nothing.
      const std::string shown = ListWordShown(list.Word(i, 1));
      // Frames 5, 0 break both rules; the count from one is reported.
      if (frame < 1) {
        throw ListLineError(list, i, Message(MessageId::kFramesCountFromOne, {shown}));
      }
      throw ListLineError(list, i,
                          Message(MessageId::kFrameNotAfter,
                                  {shown, ListWordShown(list.Word(i - 1, 1)), std::to_string(i)}));
    }
    previous = frame;
  }
  const int64_t end_frame = FrameAt(list, end_line);
  // Equality passes: with the last record at 100, an end frame of 100 is accepted and 99 raises.
  // In an unfinished list the last line is a record, and it gets this looser test.
  if (end_frame < previous) {
    throw ListLineError(
        list, end_line,
        Message(MessageId::kEndFrameBefore,
                {ListWordShown(list.Word(end_line, 1)), ListWordShown(list.Word(end_line - 1, 1)),
                 std::to_string(end_line)}));
  }
}

}  // namespace tembrix
