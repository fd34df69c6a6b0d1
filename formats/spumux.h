// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// dvdauthor's spumux: an XML file of subpictures, each a PNG picture shown from a start
// to an end time at a position of the video frame.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <subpictures>
//     <stream>
//       <spu start="00:00:00.00" end="00:00:01.00" image="/pics/030615101558.1.png"
//            xoffset="110" yoffset="410"/>                          (on one line)
//     </stream>
//   </subpictures>
//
// Times are exact to the frame: list frames count from 1, so a subtitle from list frame
// s to list frame e shows from (s - 1) / rate to e / rate, its end moved back within its
// last frame where spumux's rounding would pass the next start (SpumuxEndHundredths).
// Pictures are named by absolute paths: spumux opens them relative to the folder it runs
// in, not to the XML file's folder, so an absolute path works from anywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/frame_rate.h"
#include "core/list/date_time_stamp.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

// spumux's times are TimeNotation::kSpumux, "hh:mm:ss.cc", of frame boundaries
// (FrameTime, 0 and below give 0). A time between two hundredths is rounded down: it
// then still lies after the frame before, so the subpicture appears and disappears on
// the same frames as with the exact time.

// The end to write for a subpicture from `start` to `end` (hundredths). spumux turns
// the display time into a stop delay in steps of 1024/90000 s, rounded to the nearest
// step; rounded up, the stop passes the next subpicture's start, and dvdauthor warns
// "Subpicture pts ... moves backwards ... please remultiplex input" for each subtitle.
// Such an end is written one hundredth earlier: the stop then comes at most 15 ms
// before the frame boundary, still within the subtitle's last frame (33 ms or more).
int64_t SpumuxEndHundredths(int64_t start, int64_t end);

// `text` as an XML attribute value: & < > " ' as entities, tab, line feed and carriage
// return as character references. Raises Error "%s cannot be written into an XML file"
// for text that is not UTF-8 or holds other control characters.
std::string XmlAttributeText(std::string_view text);

// The lines before the first and after the last <spu> line.
std::string SpumuxHeader();
std::string SpumuxFooter();

// One <spu .../> line and its line feed. `image` is already XML text
// (XmlAttributeText); `forced` adds force="yes".
std::string SpumuxSpuLine(int32_t start_frame, int32_t end_frame, FrameRate rate,
                          std::string_view image, int32_t xoffset, int32_t yoffset, bool forced);

// "yymmddhhmmss.N.png": the Scenarist picture name with the PNG extension.
std::string SpumuxPictureName(const RecordTexts& stamp, int32_t counter);

// The largest picture spumux reads.
inline constexpr int32_t kSpumuxMaxWidth = 720;
inline constexpr int32_t kSpumuxMaxHeight = 576;

// The writer: pictures by the Scenarist settings (size, position, font, borders, colors
// and contrasts; display start "强制" forces the subpictures), saved into the pictures
// folder, or the XML file's own folder when that is empty.
class SpumuxFormat : public SubtitleFormat {
 public:
  // `tv_type` is the video standard (TvType) of the times.
  SpumuxFormat(StampSettings stamp, ScenaristSettings scenarist, int tv_type,
               std::string xml_file_name);
  ~SpumuxFormat() override;
  // Raises Error for a picture larger than spumux reads (it would skip every one) and
  // for a pictures folder that cannot be named in XML.
  std::string Header() override;
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override;
  std::string Footer() override;
  bool TimedByFrames() const override { return true; }

 private:
  const StampSettings stamp_;
  const ScenaristSettings scenarist_;
  std::string xml_file_name_;
  FrameRate rate_;
  std::string pictures_prefix_;      // absolute folder path ending in "/"
  std::string pictures_prefix_xml_;  // the same as XML text
  int32_t picture_width_ = 0;
  int32_t picture_height_ = 0;
  int32_t xoffset_ = 0;
  int32_t yoffset_ = 0;
};

}  // namespace tembrix
