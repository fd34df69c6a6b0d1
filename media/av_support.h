// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers over libavformat shared by the frame reader and the Matroska writer:
// owners of its contexts and packets, its error texts, the DV stream of a file.

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

namespace tembrix::media {

struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An opened input.
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextCloser>;

struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// libavformat's text for an error code.
std::string AvErrorText(int error);

// The first DV video stream of a file, or nullptr.
AVStream* FindDvStream(AVFormatContext* context);

}  // namespace tembrix::media
