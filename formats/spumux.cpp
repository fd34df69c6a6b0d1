// SPDX-License-Identifier: GPL-3.0-or-later
// dvdauthor's spumux: an XML file and one PNG picture per subtitle (formats/spumux.h).
#include "formats/spumux.h"

#include <charconv>
#include <filesystem>
#include <utility>

#include "core/base/errors.h"
#include "core/base/text_codec.h"
#include "core/base/time_notation.h"
#include "core/base/utf8_path.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/stamp_template.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/video_standard.h"
#include "pictures/spumux_picture.h"
#include "pictures/stamp_box.h"

namespace tembrix {
namespace {

// No int64_t is longer than 20 characters with its sign, so 24 bytes suffice and the error code of
// to_chars can go unread. to_chars writes no NUL, hence the append up to `end`.
void AppendInteger(std::string& text, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// The file name goes along because Header() needs it to find the pictures' folder.
std::unique_ptr<SubtitleFormat> MakeWriter(const SubtitleJob& job,
                                           const std::string& subtitle_file) {
  return std::make_unique<SpumuxFormat>(job.stamp, job.scenarist, job.tv_type.type, subtitle_file);
}

}  // namespace

int64_t SpumuxEndHundredths(int64_t start, int64_t end) {
  constexpr int64_t kTicksPerHundredth = 900;  // the 90 kHz clock of MPEG
  constexpr int64_t kStopStep = 1024;          // the unit of the subpicture's stop delay
  // From 0 to 100: 90000 ticks round to 88 steps, 90112 ticks, which is past the end, so 99 is
  // returned. From 0 to 500: 450000 ticks round down to 449536, and 500 stays.
  const int64_t ticks = (end - start) * kTicksPerHundredth;
  const int64_t stop = (ticks + kStopStep / 2) / kStopStep * kStopStep;
  // One hundredth is always enough: rounding adds at most 512 ticks and the step back takes off
  // 900. A display of one hundredth or less keeps its end, or it would last no time at all.
  return stop > ticks && end - start > 1 ? end - 1 : end;
}

std::string XmlAttributeText(std::string_view text) {
  // Checked over the whole text first, as the loop below looks at single bytes and cannot tell a
  // broken sequence.
  if (!IsValidUtf8(text)) {
    throw Error(Message(MessageId::kNotXmlText, {text}));
  }
  std::string xml;
  xml.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '"':
        xml += "&quot;";
        break;
      case '\'':
        xml += "&apos;";
        break;
      // An attribute keeps these only as references: a parser turns them into blanks.
      case '\t':
        xml += "&#9;";
        break;
      case '\n':
        xml += "&#10;";
        break;
      case '\r':
        xml += "&#13;";
        break;
      default:
        // XML 1.0 has no way at all to write the other control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          throw Error(Message(MessageId::kNotXmlText, {text}));
        }
        // The bytes of multi-byte characters pass here unchanged. Without the cast above, a signed
        // char would make them negative and so below 0x20.
        xml += c;
    }
  }
  return xml;
}

std::string SpumuxHeader() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<subpictures>\n"
         "  <stream>\n";
}

// Closes the two elements that SpumuxHeader() leaves open, innermost first.
std::string SpumuxFooter() {
  return "  </stream>\n"
         "</subpictures>\n";
}

std::string SpumuxSpuLine(int32_t start_frame, int32_t end_frame, FrameRate rate,
                          std::string_view image, int32_t xoffset, int32_t yoffset, bool forced) {
  std::string line;
  line.reserve(96 + image.size());
  line += "    <spu start=\"";
  constexpr TimeNotation kTimes = TimeNotation::kSpumux;
  // Widened before the subtraction, so that even the smallest int32_t cannot overflow. At 25
  // frames per second, list frames 26 to 50 give 100 and 200 hundredths; the end is then written
  // as 199, and a subtitle from frame 51 starts at 200.
  const int64_t start = FrameTime(int64_t{start_frame} - 1, UnitsPerSecond(kTimes), rate);
  line += TimeText(start, kTimes);
  line += "\" end=\"";
  const int64_t end = FrameTime(end_frame, UnitsPerSecond(kTimes), rate);
  line += TimeText(SpumuxEndHundredths(start, end), kTimes);
  line += "\" image=\"";
  line += image;
  line += "\" xoffset=\"";
  AppendInteger(line, xoffset);
  line += "\" yoffset=\"";
  AppendInteger(line, yoffset);
  // Both endings begin with the quote that closes yoffset.
  line += forced ? "\" force=\"yes\"/>\n" : "\"/>\n";
  return line;
}

std::string SpumuxPictureName(const RecordTexts& stamp, int32_t counter) {
  std::string name = ScenaristPictureName(stamp, counter);
  // Relies on the Scenarist name ending in a four-character extension; a change of that length
  // there must be followed here.
  name.replace(name.size() - 4, 4, ".png");  // in place of ".bmp"
  return name;
}

// Only stores the settings and looks up the frame rate. Folder, offsets and picture size are set
// by Header(), which therefore has to run before the first Entry().
SpumuxFormat::SpumuxFormat(StampSettings stamp, ScenaristSettings scenarist, int tv_type,
                           std::string xml_file_name)
    : stamp_(std::move(stamp)),
      scenarist_(std::move(scenarist)),
      xml_file_name_(std::move(xml_file_name)),
      rate_(VideoStandardOf(tv_type).rate) {}

SpumuxFormat::~SpumuxFormat() = default;

std::string SpumuxFormat::Header() {
  // The pictures' folder as the Scenarist script names it ("" when the XML file lies in
  // the current folder), made absolute.
  const std::string folder = ScenaristPicturePath(scenarist_.pictures_folder, xml_file_name_, "");
  // For an empty folder, "." in /home/u becomes "/home/u/.", and taking off the last character
  // leaves "/home/u/". A folder "pics" becomes "/home/u/pics" and gets its slash below.
  pictures_prefix_ = std::filesystem::absolute(Utf8Path(folder.empty() ? "." : folder)).string();
  if (folder.empty()) pictures_prefix_.pop_back();  // ".": keep the "/" before it
  if (pictures_prefix_.back() != '/') pictures_prefix_ += '/';
  // Named in every event: the folder of the XML file, and the current folder for a relative
  // one, are part of it.
  CheckPicturesFolder(pictures_prefix_);
  // Escaped once for all events. The unescaped prefix stays in use for saving the pictures, since
  // the file system needs the real name.
  pictures_prefix_xml_ = XmlAttributeText(pictures_prefix_);

  const PictureGeometry geometry = SubtitlePictureGeometry(scenarist_, stamp_);
  // A full-screen picture is the whole frame, with the text at left/top inside it.
  const bool text_area = scenarist_.picture_size == PictureSize::kTextArea;
  xoffset_ = text_area ? scenarist_.left : 0;
  yoffset_ = text_area ? scenarist_.top : 0;
  if (geometry.width > kSpumuxMaxWidth || geometry.height > kSpumuxMaxHeight) {
    throw Error(Message(MessageId::kSpumuxTooLarge,
                        {std::to_string(geometry.width), std::to_string(geometry.height),
                         std::to_string(kSpumuxMaxWidth), std::to_string(kSpumuxMaxHeight)}));
  }
  // Kept for Entry(), so each picture is drawn in the size that was checked here.
  picture_width_ = geometry.width;
  picture_height_ = geometry.height;
  return SpumuxHeader();
}

std::string SpumuxFormat::Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                                const RecordTexts& stamp) {
  // Comes before the name is built from these texts.
  CheckPictureNameTexts(stamp);
  const std::string picture_name = SpumuxPictureName(stamp, counter);
  // Only the name is escaped here: the prefix is XML text already, and a second pass would turn
  // its "&amp;" into "&amp;amp;".
  std::string line = SpumuxSpuLine(start_frame, end_frame, rate_,
                                   pictures_prefix_xml_ + XmlAttributeText(picture_name), xoffset_,
                                   yoffset_, scenarist_.display_start == DisplayStart::kForced);
  // Expanded before WritePicture, so a conversion error comes up before this subtitle's picture is
  // begun.
  const std::string text = ExpandStampTemplate(stamp, "\r\n", stamp_);
  // Draws under the name WritePicture hands in, which need not be the final one. The line is
  // returned only afterwards, so an exception from here leaves no event without its picture.
  WritePicture(pictures_prefix_ + picture_name, [&](const std::string& write_name) {
    RenderSpumuxPicture(text, write_name, picture_width_, picture_height_, scenarist_);
  });
  return line;
}

std::string SpumuxFormat::Footer() { return SpumuxFooter(); }

// A const at namespace scope is local to its file unless declared extern; the format table refers
// to this one from another file.
extern const SubtitleFormatDescriptor kSpumuxDescriptor = {
    .id = "spumux",
    .caption = "dvdauthor spumux (*.xml)",
    .extension = ".xml",
    .has_scenarist_page = true,
    .make_writer = MakeWriter,
};

}  // namespace tembrix
