// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_probe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "core/dv/frame_source.h"
#include "media/av_support.h"

namespace tembrix::media {

MediaContent ProbeMediaContent(const std::string& file_name) {
  av_log_set_level(AV_LOG_QUIET);  // what the file is, is ours to tell
  FormatContext context;
  try {
    context = OpenInput(file_name, InputFormats::kVideo);
  } catch (const SourceError&) {
    return MediaContent::kUnreadable;
  }
  // Containers without a header (MPEG program streams) show their streams only in
  // their packets.
  if (context->nb_streams == 0 && avformat_find_stream_info(context.get(), nullptr) < 0) {
    return MediaContent::kUnreadable;
  }
  if (context->nb_streams == 0) return MediaContent::kUnreadable;
  if (FindDvStream(context.get()) != nullptr) return MediaContent::kDvVideo;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVCodecParameters* codec = context->streams[i]->codecpar;
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      return MediaContent::kOtherVideo;
    }
  }
  return MediaContent::kNoVideo;
}

}  // namespace tembrix::media
