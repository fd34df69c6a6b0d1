// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/language_codes.h"

#include <algorithm>
#include <iterator>

#include "core/base/errors.h"

namespace tembrix::archive {
namespace {

// A code, or a range of codes from `first` to `last` (qaa-qtz); sorted by `first`.
struct CodeRange {
  std::string_view first;
  std::string_view last;
};

constexpr CodeRange kCodes[] = {
#include "iso639_2_codes.inc"
};

}  // namespace

bool IsIso6392Code(std::string_view code) {
  if (code.size() != 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return false;
  }
  // The last range that starts at or before the code.
  const auto after =
      std::upper_bound(std::begin(kCodes), std::end(kCodes), code,
                       [](std::string_view c, const CodeRange& range) { return c < range.first; });
  return after != std::begin(kCodes) && code <= std::prev(after)->last;
}

std::string LanguageCodeFault(std::string_view code) {
  if (IsIso6392Code(code)) return {};
  // Appended piece by piece: gcc 12 warns (-Wrestrict) of "'" + std::string at -O2.
  std::string fault = "'";
  fault += ShownWord(code);
  fault +=
      "' is not an ISO 639-2 language code: give its three lowercase letters, in either "
      "form where it has two (ger or deu, chi or zho), or und when it is not known";
  return fault;
}

}  // namespace tembrix::archive
