// SPDX-License-Identifier: GPL-3.0-or-later
// Sonic Scenarist scripts with one four-color picture per subtitle (formats/scenarist.h).
#include "formats/scenarist.h"

#include <utility>

#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/video_standard.h"
#include "pictures/scenarist_picture.h"
#include "pictures/stamp_box.h"

namespace tembrix {

// Writes each subtitle as an event line of the script and a picture file that the line names.
// Header() has to run first: it derives one picture size from the settings and the stamp template
// and keeps it, and Entry() draws every picture at that size, which is 0 x 0 until then. Entry()
// makes the picture name once and uses it for both the line and the path, so the two agree.
ScenaristFormat::ScenaristFormat(StampSettings stamp, ScenaristSettings scenarist, int tv_type,
                                 std::string script_file_name)
    : stamp_(std::move(stamp)),
      scenarist_(std::move(scenarist)),
      tv_type_(tv_type),
      script_file_name_(std::move(script_file_name)) {}

ScenaristFormat::~ScenaristFormat() = default;

std::string ScenaristFormat::Header() {
  ScenaristPicturePath(scenarist_.pictures_folder, script_file_name_, "");  // a folder to fill
  const PictureGeometry geometry = SubtitlePictureGeometry(scenarist_, stamp_);
  picture_width_ = geometry.width;
  picture_height_ = geometry.height;
  return ScenaristHeader(scenarist_, geometry, tv_type_);
}

std::string ScenaristFormat::Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                                   const RecordTexts& stamp) {
  CheckPictureNameTexts(stamp);
  const std::string picture_name = ScenaristPictureName(stamp, counter);
  // Timecodes count whole frames, so NTSC passes 30 here, not its frame rate of 30000/1001.
  std::string event_line =
      ScenaristEventLine(counter, start_frame, end_frame, scenarist_.end_times, picture_name,
                         VideoStandardOf(tv_type_).timecode_rate);
  const std::string text = ExpandStampTemplate(stamp, "\r\n", stamp_);
  const std::string path =
      ScenaristPicturePath(scenarist_.pictures_folder, script_file_name_, picture_name);
  // Drawing goes to the name WritePicture hands over, not to `path`. An exception here keeps the
  // event line from being returned.
  WritePicture(path, [&](const std::string& write_name) {
    RenderScenaristPicture(text, write_name, picture_width_, picture_height_, scenarist_);
  });
  return event_line;
}

namespace {

// The constructor takes the settings by value, so the writer keeps its own copies.
std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job,
                                           const std::string& subtitle_file) {
  return std::make_unique<ScenaristFormat>(job.stamp, job.scenarist, job.tv_type.type,
                                           subtitle_file);
}

}  // namespace

// Without extern, a const at namespace scope would be invisible to other source files.
extern const SubtitleFormatDescriptor kScenaristDescriptor = {
    .id = "scenarist",
    .caption = "Sonic Scenarist NT, ReelDVD (*.sst)",
    .extension = ".sst",
    .has_scenarist_page = true,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
