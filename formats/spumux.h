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
// s to list frame e shows from (s - 1) / rate to e / rate, and one subtitle ends where
// the next begins (spumux itself ends a subpicture 1 ms before the next one starts).
// Pictures are named by absolute paths: spumux opens them relative to the folder it runs
// in, not to the XML file's folder, so an absolute path works from anywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

namespace tembrix {

// Frames per `seconds` seconds: PAL 25 / 1, NTSC 30000 / 1001.
struct FrameRate {
  int64_t frames = 25;
  int64_t seconds = 1;
};
inline constexpr FrameRate kPalFrameRate{25, 1};

// The frame rate of the settings' video standard.
FrameRate SpumuxFrameRate(const ScenaristSettings& settings);

// spumux's "hh:mm:ss.cc" for the time of frame boundary `boundary` (boundary / rate
// seconds; 0 and below give 0). Hours have at least two digits. A time between two
// hundredths is rounded down: it then still lies after the frame before, so the
// subpicture appears and disappears on the same frames as with the exact time.
std::string SpumuxTime(int64_t boundary, FrameRate rate);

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
  SpumuxFormat(StampSettings stamp, ScenaristSettings scenarist, std::string xml_file_name);
  ~SpumuxFormat() override;
  // Raises Error for a picture larger than spumux reads (it would skip every one) and
  // for a pictures folder that cannot be named in XML.
  std::string Header() override;
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override;
  std::string Footer() override;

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
