// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date-time list (".dvdt"): record lines "%.8d %.2d %.2d %.2d %.2d %.2d %.2d" and one
// end-frame line, with CR LF in front of every line but the first and no break after
// the last. This file is the one place that knows the format, for writing and reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_io.h"
#include "core/list/date_time_stamp.h"

namespace tembrix {

struct DvDateTime;

// ---- Writing -------------------------------------------------------------------------

// The list being written by one extraction run. Every piece goes to the operating
// system at once, so another program can read the list while it grows.
class DateTimeListWriter {
 public:
  // Creates the file, truncating an existing one. Raises "Cannot create file %s".
  explicit DateTimeListWriter(const std::string& file_name);

  // The bytes of one record line with the separator in front ("" or "\r\n").
  static std::string RecordLine(std::string_view separator, int64_t frame_number,
                                const DvDateTime& value);
  // The bytes of the end-frame line, CR LF in front.
  static std::string EndFrameLine(int64_t end_frame);

  // Appends a record. Raises "Unable to write to %s".
  void WriteRecord(std::string_view separator, int64_t frame_number, const DvDateTime& value);
  // Appends the end-frame line. Raises "Unable to write to %s".
  void WriteEndFrame(int64_t end_frame);
  // Closes the file; harmless when already closed. Raises "Unable to write to %s".
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& FileName() const { return file_.FileName(); }

 private:
  OutputFile file_;
};

// ---- Reading -------------------------------------------------------------------------

// Word `n` (1-based) of a line: words are runs of characters other than the space;
// only the space separates (a tab is part of a word). A missing word is empty text.
std::string_view ListWord(std::string_view line, int n);

// The six date-time words (2 to 7) of a record line.
RecordTexts RecordStamp(std::string_view line);

// Loads a list file as lines (split as SplitLines splits them), its bytes as they are.
// Raises "Cannot open file %s". Lines 0 to size-2 are record lines; the last line is the
// end-frame line.
std::vector<std::string> LoadDateTimeList(const std::string& file_name);

}  // namespace tembrix
