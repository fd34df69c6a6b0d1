// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists made in a test from their lines, read by the list's own reader.

#include <string>
#include <string_view>
#include <vector>

#include "core/list/date_time_list.h"

namespace tembrix::testing {

// The list of these lines, joined with CR LF as a list file joins them.
inline DateTimeList ListOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) bytes += "\r\n";
    bytes += lines[i];
  }
  return DateTimeList::FromBytes(std::move(bytes));
}

// The six date-time words of one record line.
inline RecordTexts TextsOf(std::string_view line) {
  return DateTimeList::FromBytes(std::string(line) + "\r\n").Texts(0);
}

}  // namespace tembrix::testing
