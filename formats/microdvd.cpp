// SPDX-License-Identifier: GPL-3.0-or-later
// MicroDVD: one "{start}{end}text" line per subtitle, in GB18030 bytes.
#include "formats/microdvd.h"

#include <charconv>

#include "core/base/text_codec.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/subtitle_job.h"
#include "formats/text_subtitles.h"

namespace tembrix {
namespace {

void AppendInteger(std::string& text, int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

}  // namespace

std::string MicroDvdFormat::Entry(int32_t /*counter*/, int32_t start_frame, int32_t end_frame,
                                  const RecordTexts& stamp) {
  // Expanded first: a conversion error leaves nothing of this subtitle. A line end in a
  // template line, a name or a symbol is a line break of the subtitle too: as itself it
  // would end the line and make the rest a subtitle line of its own.
  const std::string text = WithLineBreaks(ExpandStampTemplate(stamp, "|", settings_), "|");
  std::string line;
  line.reserve(text.size() + 32);
  line += '{';
  AppendInteger(line, start_frame);
  line += "}{";
  AppendInteger(line, end_frame);
  line += '}';
  line += text;
  line += "\r\n";
  return Utf8ToLocal(line);
}

namespace {

std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job, const std::string&) {
  return std::make_unique<MicroDvdFormat>(job.stamp);
}

}  // namespace

extern const SubtitleFormatDescriptor kMicroDvdDescriptor = {
    .id = "microdvd",
    .caption = "MicroDVD (*.sub)",
    .extension = ".sub",
    .has_scenarist_page = false,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
