// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/subtitles/placeholders.h"

namespace tembrix {

// Builds the result in `scratch` and swaps it into `text` only once all of it fits `max_size`, so
// a failure leaves `text` intact and a success leaves the old buffer in `scratch` for the next
// call.
bool ReplaceAll(std::string& text, std::string_view pattern, std::string_view value,
                std::string& scratch, size_t max_size) {
  size_t found = text.find(pattern);
  // With nothing to replace, a text already over the limit still fails.
  if (found == std::string::npos) return text.size() <= max_size;
  scratch.clear();
  size_t rest = 0;
  do {
    scratch.append(text, rest, found - rest);
    if (scratch.size() + value.size() > max_size) return false;
    scratch.append(value);
    rest = found + pattern.size();
    found = text.find(pattern, rest);
  } while (found != std::string::npos);
  if (scratch.size() + (text.size() - rest) > max_size) return false;
  scratch.append(text, rest, std::string::npos);
  text.swap(scratch);
  return true;
}

}  // namespace tembrix
