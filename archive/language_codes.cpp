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

std::optional<Message> LanguageCodeFault(std::string_view code) {
  if (IsIso6392Code(code)) return std::nullopt;
  return Message(MessageId::kNotALanguageCode, {ShownWord(code)});
}

}  // namespace tembrix::archive
