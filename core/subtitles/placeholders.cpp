#include "core/subtitles/placeholders.h"

namespace tembrix {

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view value,
                std::string& scratch) {
  size_t found = text.find(pattern);
  if (found == std::string::npos) return;
  scratch.clear();
  size_t rest = 0;
  do {
    scratch.append(text, rest, found - rest);
    scratch.append(value);
    rest = found + pattern.size();
    found = text.find(pattern, rest);
  } while (found != std::string::npos);
  scratch.append(text, rest, std::string::npos);
  text.swap(scratch);
}

}  // namespace tembrix
