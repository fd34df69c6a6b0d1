// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date-time list (".dvdt"): record lines "%.8d %.2d %.2d %.2d %.2d %.2d %.2d" and one
// end-frame line, with CR LF in front of every line but the first and no break after
// the last. This file is the one place that knows the format, for writing and reading.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/errors.h"
#include "core/base/file_sink.h"
#include "core/dv/dv_date_time.h"
#include "core/list/date_time_stamp.h"

namespace tembrix {

// ---- Writing -------------------------------------------------------------------------

// The list being written by one extraction run, as every output is written (FileSink):
// under its scratch name ("NAME.part-HOST-BOOT-PID-N") until Finish() puts it under its
// name, so that the older list stays there until the new one is complete or stopped.
// Every piece goes to the operating system at once, so another program can read the list
// under its scratch name (WriteName) while it grows.
class DateTimeListWriter {
 public:
  // Creates the scratch file (a device or FIFO is written in place). Raises "Cannot
  // create file %s (reason)".
  explicit DateTimeListWriter(const std::string& file_name);

  // The bytes of one record line with the separator in front ("" or "\r\n").
  static std::string RecordLine(std::string_view separator, int64_t frame_number,
                                const DvDateTime& value);
  // The bytes of the end-frame line, CR LF in front.
  static std::string EndFrameLine(int64_t end_frame);

  // Appends a record. Raises "Unable to write to %s (reason)".
  void WriteRecord(std::string_view separator, int64_t frame_number, const DvDateTime& value);
  // Appends the end-frame line. Raises "Unable to write to %s (reason)".
  void WriteEndFrame(int64_t end_frame);
  // Puts the list on the disk and under its name; harmless when done. Raises "Unable to
  // write to %s (reason)", leaving the older list.
  void Finish();
  // Drops the list: the scratch file goes, the older list stays.
  void Abandon() { file_.Abandon(); }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& FileName() const { return file_.FileName(); }
  const std::string& WriteName() const { return file_.WriteName(); }

 private:
  FileSink file_;
};

// ---- Reading -------------------------------------------------------------------------

// One line of a loaded list as the reader found it. Lines 1 to N-1 of a list are
// records, line N is its end-frame line (the same shape: its word 1 is the end frame).
// Words are runs of characters other than the space; only the space separates (a tab is
// part of a word); words past the seventh are ignored, a missing word is empty text.
// The words stay where they are in the loaded bytes and are found again in the line
// when asked for (DateTimeList::Word): the texts a subtitle shows and the names of its
// pictures are the list's own bytes. 24 bytes a line: the date and time are kept as six
// small numbers, and a list's few words that hold larger ones keep theirs in a table of
// the list (DateTimeList::Value).
struct ListRecord {
  static constexpr uint8_t kUndated = 1;    // the six date-time words are all "00"
  static constexpr uint8_t kWideValue = 2;  // a date-time number beyond -128 to 127

  uint32_t line_offset = 0;  // first byte of the line in the list's bytes
  uint32_t line_length = 0;
  uint32_t line_number = 0;  // in the file, counting from 1
  int32_t frame = 0;         // word 1, when it is a number (IsNumber(1))
  // Words 2 to 7 where they are numbers, 0 where not; with kWideValue the place of the
  // line's date and time in the list's table instead.
  int8_t small_value[6] = {};
  uint8_t numbers = 0;  // bit n-1: word n is a decimal number (TryStrToInt)
  uint8_t flags = 0;

  bool IsNumber(int n) const { return (numbers >> (n - 1)) & 1u; }
  bool IsUndated() const { return flags & kUndated; }
};

// A word of a list that should be a number and is not: what() is the bare
// "'%s' is not a valid integer value" (the word in UTF-8, as ShownWord shows it), and
// LineNumber() the line of the file that holds it. A consumer reading a whole list
// names the file and the line (ListLineError, core/list/list_check.h).
class ListWordError : public ConversionError {
 public:
  ListWordError(std::string_view utf8_word, uint32_t line_number)
      : ConversionError(utf8_word), line_number_(line_number) {}
  uint32_t LineNumber() const { return line_number_; }

 private:
  uint32_t line_number_;
};

enum class ListShape {
  kList,        // record lines and an end-frame line (or nothing at all)
  kUnfinished,  // the last line is a record: it only ends the list
  kNotAList,
};

// A date-time list, read once: its bytes as they are and one ListRecord per line. The
// one reader of the format: every consumer (the subtitle run, the recordings, the video
// standard, stamp, the window) takes this and asks it for words, numbers and notes.
class DateTimeList {
 public:
  DateTimeList() = default;

  // Reads a list file. Raises "Cannot open file %s", and NotADateTimeList for a file that
  // is not a list (core/list/list_check.h).
  static DateTimeList Load(const std::string& file_name);
  // Reads the bytes of a list as Load does, without judging its shape. `file_name`, when
  // given, is the name its errors show.
  static DateTimeList FromBytes(std::string bytes, std::string file_name = {});

  // The name of the file the list was read from ("" for bytes from elsewhere), as given.
  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string file_name) { file_name_ = std::move(file_name); }

  // Lines 0 to LineCount()-2 are records; the last line is the end-frame line.
  size_t LineCount() const { return lines_.size(); }
  size_t RecordCount() const { return lines_.empty() ? 0 : lines_.size() - 1; }
  const ListRecord& Line(size_t index) const { return lines_[index]; }
  const ListRecord& EndLine() const { return lines_.back(); }

  // Word `n` (1 to 7) of the line at `index`, its bytes as they stand in the list.
  std::string_view Word(size_t index, int n) const { return WordOf(lines_[index], n); }
  std::string_view WordOf(const ListRecord& line, int n) const;
  // Words 2 to 7 of the line at `index` where they are numbers, 0 where not.
  DvDateTime Value(size_t index) const { return ValueOf(lines_[index]); }
  DvDateTime ValueOf(const ListRecord& line) const;
  // The whole line at `index` as it stands (without its line break).
  std::string_view LineText(size_t index) const;
  // The six date-time words (2 to 7) of the line at `index`.
  RecordTexts Texts(size_t index) const;
  // Word `n` of the line at `index` as a number; raises ListWordError quoting the word
  // in UTF-8 ("'%s' is not a valid integer value"), as a word of the list is quoted.
  int32_t Number(size_t index, int n) const;

  // What the reader noticed.
  ListShape Shape() const { return shape_; }
  // The bytes are not text: a NUL, the first bytes of a video or picture, or a quarter
  // control bytes (another byte than tab, CR and LF below 0x20, or 0x7F).
  bool IsBinary() const { return binary_; }
  // The line of the first frame that is not a number, below 1, or not after the frame
  // before it, or the end-frame line when the end frame is before the last record's;
  // -1 when the frames are in order (CheckRecordFrames names the fault).
  int64_t FrameOrderFault() const { return frame_order_fault_; }
  // The end frame is before the last record's frame: a record lies past the end.
  bool RecordPastEnd() const { return record_past_end_; }
  // True when a record holds a date (not six "00" words).
  bool HoldsADate() const;

  // Steps on the records (the subtitle run's settings, core/subtitles/record_settings.h).
  // Gives the record at `index` the date and time `value`, its words written as two
  // digits each ("%02d"), its frame word as it was.
  void SetDateTime(size_t index, const DvDateTime& value);
  // Drops the records for which `drop` is true; the end-frame line stays.
  template <typename Predicate>
  void DropRecords(Predicate drop) {
    if (lines_.empty()) return;
    const auto records_end = lines_.end() - 1;
    lines_.erase(std::remove_if(lines_.begin(), records_end, drop), records_end);
    NoticeFrames();
  }

  // The bytes of the list as loaded (with the words SetDateTime wrote after them).
  std::string_view Bytes() const { return bytes_; }
  // The texts of every line as loaded, for checks.
  std::vector<std::string> Lines() const;

 private:
  ListRecord ReadLine(uint32_t offset, uint32_t length, uint32_t line_number);
  void Notice();
  void NoticeFrames();

  std::string bytes_;
  std::string file_name_;
  std::vector<ListRecord> lines_;
  std::vector<DvDateTime> wide_values_;  // of the lines with kWideValue
  ListShape shape_ = ListShape::kList;
  bool binary_ = false;
  int64_t frame_order_fault_ = -1;
  bool record_past_end_ = false;
};

}  // namespace tembrix
