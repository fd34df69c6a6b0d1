// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One picture of a DV video: the frame at a frame number, decoded by libavcodec's DV
// decoder to RGB, as the preview of the subtitles shows it under them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tembrix::media {

// A decoded frame as stored: 720 x 576 (PAL) or 720 x 480 (NTSC), three bytes a pixel
// (red, green, blue), rows top first without padding; and the size it is shown at.
struct DecodedFrame {
  int32_t width = 0;
  int32_t height = 0;
  // The picture's shape as the DV header tells it: 16:9 or 4:3.
  bool wide = false;
  // The frame at its display aspect: the stored width times the decoder's pixel aspect
  // (768 x 576 for PAL 4:3, 1024 x 576 for PAL 16:9, 640 x 480 and 853 x 480 for NTSC).
  int32_t display_width = 0;
  int32_t display_height = 0;
  std::vector<uint8_t> rgb;
};

// The display width of a stored frame: width x sar_num / sar_den, rounded to the
// nearest pixel; the width itself for an unknown aspect (a sar of 0).
int32_t DisplayWidth(int32_t width, int sar_num, int sar_den);

// Scales an RGB picture (three bytes a pixel) to another size with libswscale's
// bilinear filter: the frame with its subtitle to the display aspect. Rows are `stride`
// and `out_stride` bytes apart. Raises Error when libswscale cannot scale it.
void ScaleRgb(const uint8_t* rgb, int32_t width, int32_t height, int32_t stride, uint8_t* out,
              int32_t out_width, int32_t out_height, int32_t out_stride);

// A DV video file opened for single frames. Frames are numbered as in the date-time
// list: the first frame is 1.
class DvFrameDecoder {
 public:
  // Opens the file and its first DV video stream. Raises SourceError naming the file:
  // "Cannot open file %s: ..." for a missing or unreadable file, a file that is no media
  // file, or one without DV video ("it holds H.264 video, not DV").
  explicit DvFrameDecoder(const std::string& file_name);
  ~DvFrameDecoder();
  DvFrameDecoder(const DvFrameDecoder&) = delete;
  DvFrameDecoder& operator=(const DvFrameDecoder&) = delete;

  const std::string& FileName() const;
  // The number of frames as the container tells it; 0 when it does not.
  int64_t FrameCount() const;
  // True for a 30000/1001 frames a second video.
  bool IsNtsc() const;

  // Decodes frame `frame_number` (1 = the first), seeking through the container's index
  // where it has one. Raises SourceError naming the file: "frame N is past the end of
  // FILE (it has M frames)" for a frame number below 1 or past the last frame, "Cannot
  // read file %s: ..." when the frame cannot be read or decoded.
  DecodedFrame Decode(int64_t frame_number);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The DV video of a date-time list: the file beside it with its base name and a DV
// extension (.avi, .dv, .dif, .mov, .mkv, in any case), or "" when there is none.
std::string FindVideoOfList(const std::string& list_file);

}  // namespace tembrix::media
