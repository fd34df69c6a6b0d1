// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sonic Scenarist scripts: a 13-line header, then one event line per subtitle, each
// with a four-color BMP picture drawn and saved before its line is returned.

#include <string>

#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

class ScenaristFormat : public SubtitleFormat {
 public:
  // `script_file_name` is the script being written; an empty pictures folder means the
  // script's own folder. `tv_type` is the video standard (TvType) of the timecodes.
  ScenaristFormat(StampSettings stamp, ScenaristSettings scenarist, int tv_type,
                  std::string script_file_name);
  ~ScenaristFormat() override;
  std::string Header() override;
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override;

 private:
  const StampSettings stamp_;
  const ScenaristSettings scenarist_;
  const int tv_type_;
  std::string script_file_name_;
  int picture_width_ = 0;
  int picture_height_ = 0;
};

}  // namespace tembrix
