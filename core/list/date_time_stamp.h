// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One record of a date-time list as text: the six date-time words exactly as they stand
// in the list ("03", "12", ...), in the list's code page (GB18030). Consumers convert the
// fields they need with LocalStrToInt, whose error quotes a bad word in UTF-8.

#include <string>

namespace tembrix {

struct RecordTexts {
  std::string year;  // last two digits
  std::string month;
  std::string day;
  std::string hour;
  std::string minute;
  std::string second;

  bool operator==(const RecordTexts&) const = default;
};

}  // namespace tembrix
