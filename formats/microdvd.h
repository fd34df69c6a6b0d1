// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MicroDVD subtitles: "{start}{end}text\r\n" per subtitle, "|" between template lines.

#include <utility>

#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

class MicroDvdFormat : public SubtitleFormat {
 public:
  explicit MicroDvdFormat(StampSettings settings) : settings_(std::move(settings)) {}
  std::string Header() override { return {}; }
  // The line in GB18030 bytes.
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override;

 private:
  const StampSettings settings_;
};

}  // namespace tembrix
