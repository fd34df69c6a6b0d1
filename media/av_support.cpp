// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/av_support.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/error.h>
}

#include "core/dv/frame_source.h"

namespace tembrix::media {
namespace {

struct FormatList {
  // libavformat's names of the demuxers allowed (a name matches any of those a demuxer
  // goes by: "mov" is "mov,mp4,m4a,3gp,3g2,mj2").
  const char* names;
};

FormatList FormatsOf(InputFormats formats) {
  switch (formats) {
    case InputFormats::kDv:
      return {"avi,dv,mov,matroska"};
    case InputFormats::kVideo:
      break;
  }
  return {"avi,dv,mov,matroska,mpeg,mpegts,asf,flv,mxf,ogg"};
}

// The opener of every file or URL a demuxer asks for besides the input itself.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

}  // namespace

FormatContext OpenInput(const std::string& file_name, InputFormats formats, AVIOContext* io,
                        AVDictionary** options) {
  const auto refuse = [&](MessageArg why) {
    return CannotOpenSource(file_name, Message(MessageId::kNotAMediaFile, {std::move(why)}));
  };
  // Opened here rather than by libavformat, so that it never takes the name for a URL or
  // a device (libavformat's open by name tries its demuxers that read no file on the name
  // alone first).
  AVIOContext* own_io = nullptr;
  if (io == nullptr) {
    AVDictionary* file_options = nullptr;
    av_dict_set(&file_options, "protocol_whitelist", "file", 0);
    const int opened =
        avio_open2(&own_io, ("file:" + file_name).c_str(), AVIO_FLAG_READ, nullptr, &file_options);
    av_dict_free(&file_options);
    if (opened < 0) throw refuse(AvReason(opened));
    io = own_io;
  }
  // The format from the first bytes (and the name's extension), as libavformat finds it,
  // so that one not read here can be named.
  const AVInputFormat* format = nullptr;
  if (const int probed = av_probe_input_buffer2(io, &format, file_name.c_str(), nullptr, 0, 0);
      probed < 0) {
    avio_closep(&own_io);
    throw refuse(AvReason(probed));
  }
  const FormatList allowed = FormatsOf(formats);
  if (av_match_list(format->name, allowed.names, ',') <= 0) {
    avio_closep(&own_io);
    const char* name = format->long_name != nullptr ? format->long_name : format->name;
    throw refuse(Message(
        formats == InputFormats::kDv ? MessageId::kOtherContainer : MessageId::kNotAVideoContainer,
        {std::string(name)}));
  }

  AVFormatContext* context = avformat_alloc_context();
  if (context == nullptr) {
    avio_closep(&own_io);
    throw CannotOpenSource(file_name, Message(MessageId::kOutOfMemory));
  }
  context->pb = io;
  context->io_open = RefuseOpen;
  context->format_whitelist = av_strdup(allowed.names);
  context->protocol_whitelist = av_strdup("file");
  if (context->format_whitelist == nullptr || context->protocol_whitelist == nullptr) {
    avformat_free_context(context);
    avio_closep(&own_io);
    throw CannotOpenSource(file_name, Message(MessageId::kOutOfMemory));
  }
  if (const int opened = avformat_open_input(&context, file_name.c_str(), format, options);
      opened < 0) {  // the context is freed, the I/O left open
    avio_closep(&own_io);
    throw refuse(AvReason(opened));
  }
  // The file opened here is the input's own, closed with it as one libavformat opened.
  if (own_io != nullptr) context->flags &= ~AVFMT_FLAG_CUSTOM_IO;
  return FormatContext(context);
}

MessageArg AvReason(int error) {
  if (error == AVERROR_INVALIDDATA) return Message(MessageId::kInvalidData);
  // AVERROR(e) is -e; FFmpeg's own codes are tags far below any errno value.
  if (error < 0 && error > -4096) return MessageArg::SystemError(-error);
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return std::string(text);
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
