/*
 * Chooses the subtitle file's extension by type: .sst for Scenarist, otherwise .sub.
 */
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

std::string_view SubtitleExtension(SubtitleType type) {
  return type == kSubtitleScenarist ? ".sst" : ".sub";
}

}  // namespace tembrix
