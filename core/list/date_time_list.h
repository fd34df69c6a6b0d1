// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date-time list (".dvdt"): record lines "%.8d %.2d %.2d %.2d %.2d %.2d %.2d" and one
// end-frame line, with CR LF in front of every line but the first and no break after
// the last. This file is the one place that knows the format, for writing and reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_sink.h"
#include "core/list/date_time_stamp.h"
#include "core/list/list_check.h"

namespace tembrix {

struct DvDateTime;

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

// Word `n` (1-based) of a line: words are runs of characters other than the space;
// only the space separates (a tab is part of a word). A missing word is empty text.
std::string_view ListWord(std::string_view line, int n);

// The six date-time words (2 to 7) of a record line.
RecordTexts RecordStamp(std::string_view line);

// Loads a list file as lines (split as SplitLines splits them), its bytes as they are.
// Raises "Cannot open file %s", and NotADateTimeList for a file that is not a list
// (core/list/list_check.h). Lines 0 to size-2 are record lines; the last line is the
// end-frame line. `shape`, when given, tells whether the list was finished.
std::vector<std::string> LoadDateTimeList(const std::string& file_name, ListShape* shape = nullptr);

}  // namespace tembrix
