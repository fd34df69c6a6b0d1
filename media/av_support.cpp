// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/av_support.h"

extern "C" {
#include <libavutil/error.h>
}

namespace tembrix::media {

// Wraps two FFmpeg chores: putting an error code into words and finding the DV video among a
// file's streams.
std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

AVStream* FindDvStream(AVFormatContext* context) {
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    AVStream* stream = context->streams[i];
    // Both type and codec must match, and later DV streams are ignored.
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        stream->codecpar->codec_id == AV_CODEC_ID_DVVIDEO) {
      return stream;
    }
  }
  return nullptr;
}

}  // namespace tembrix::media
