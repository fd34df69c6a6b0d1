// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers over libavformat shared by every reader and writer of media files: the
// one way an input is opened, owners of its contexts and packets, its error texts, the
// DV stream of a file.

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

#include "core/base/message.h"

namespace tembrix::media {

// libavutil's microseconds, AV_TIME_BASE_Q, as a C++ value: the macro is a C compound
// literal, which C++ compilers take only as an extension.
inline constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

struct FormatContextCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
// An opened input.
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextCloser>;

struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// The containers an input may be read as.
enum class InputFormats {
  kDv,     // those DV comes in: AVI, raw DV, QuickTime/MP4, Matroska
  kVideo,  // those and the other video containers a folder of tapes may hold (MPEG program
           // and transport streams, ASF, FLV, MXF, Ogg), to tell what such a file holds
};

// Opens an input as the local file it is and nothing more. Its bytes come through `io`
// where given (an AvInput's context, which must outlive the input), else through the file
// protocol alone; it is read only as one of `formats`; and the demuxer may open no other
// file or URL, so playlists (HLS), concatenation scripts, session descriptions (SDP) and
// references to other files (QuickTime's) are never followed, whatever the file is
// called. `options` as for avformat_open_input. Raises SourceError naming the file,
// "Cannot open file %s: not a media file (...)", with what libavformat took it for when
// that is a format not read here.
FormatContext OpenInput(const std::string& file_name, InputFormats formats,
                        AVIOContext* io = nullptr, AVDictionary** options = nullptr);

// A libavformat or libavcodec error code as the reason of a message: the system's for an
// errno code, the media reader's own for invalid data, FFmpeg's words otherwise.
MessageArg AvReason(int error);

// The first DV video stream of a file, or nullptr.
AVStream* FindDvStream(AVFormatContext* context);

}  // namespace tembrix::media
