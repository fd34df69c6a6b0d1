// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli preview LIST [VIDEO] [--record N | --frame N | --at TIME] -o SHOT.png: one
// frame of the video with its subtitle drawn as the subtitle's consumer shows it, the
// picture the window's preview shows.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/subtitle_options.h"
#include "core/base/atomic_file.h"
#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/standard_input.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/video_standard.h"
#include "media/frame_decoder.h"
#include "pictures/gui_fonts.h"
#include "preview/subtitle_preview.h"

namespace tembrix::cli {
namespace {

// Writes a PNG of one video frame with its subtitle drawn on it. RunPreviewCommand works in two
// stages: the first reads and checks the arguments, the second loads the list, opens the video,
// picks a frame, decodes it, draws and saves. The frame comes from --frame directly, or from a
// record of the list chosen by number or by time. Inside the code records are counted from 0, with
// a negative value for none, while options and messages count them from 1. Usage mistakes add a
// pointer to the help; later failures print just their message.
constexpr const char* kUsage =
    "Usage: tembrix-cli preview LIST [VIDEO] [--record N | --frame N | --at TIME] -o SHOT.png\n"
    "                           [subtitle options]\n"
    "\n"
    "Draws one frame of the video with its subtitle as the subtitle's reader shows it and\n"
    "writes it as a PNG picture; no subtitle file is written. Scenarist and spumux show as\n"
    "a DVD player mixes the picture (palette colours and contrasts), ASS as libass draws it,\n"
    "SRT, WebVTT and MicroDVD in a plain player style (white, black outline, bottom\n"
    "centre), since the player chooses their look.\n"
    "\n"
    "  VIDEO                   the DV video (default: the file beside LIST with its name\n"
    "                          and a DV extension: .avi, .dv, .dif, .mov, .mkv)\n"
    "  --record N              the frame of the list's record N (1 = the first; default)\n"
    "  --frame N               frame N of the video, counted as the list counts (from 1)\n"
    "  --at \"YYYY-MM-DD hh:mm:ss\"  the first record of that time, or the soonest after it\n"
    "  -o FILE                 the PNG picture to write (required)\n"
    "  --size display|stored   the frame at its display aspect (default: 768 x 576 for PAL\n"
    "                          4:3, 1024 x 576 for 16:9, 640 x 480 and 853 x 480 for NTSC)\n"
    "                          or as stored (720 x 576, 720 x 480)\n"
    "  --format FORMAT         the subtitle format whose look is shown (default microdvd)\n";

// "YYYY-MM-DD hh:mm:ss" as seconds since 1970.
int64_t ParseAt(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  // The trailing %c catches anything after the seconds: "2003-12-25 14:30:05" fills six fields and
  // passes, "2003-12-25 14:30:05x" fills seven and a date without a time three, and both of these
  // are refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                  &second, &tail) != 6) {
    throw UsageError("option --at takes a date and time \"YYYY-MM-DD hh:mm:ss\", not '" + text +
                     "'");
  }
  const CivilTime time{year, month, day, hour, minute, second};
  // sscanf checks the shape alone; a text like 2003-02-30 10:00:00 gets this far and is stopped
  // here.
  if (!IsValid(time)) throw UsageError("option --at: '" + text + "' is not a real date and time");
  return SecondsSinceEpoch(time);
}

}  // namespace

int RunPreviewCommand(int argc, char** argv) {
  bool help = false;
  std::optional<int> record_option;
  std::optional<int> frame_option;
  std::optional<int64_t> at_option;
  std::string at_text;
  bool stored_size = false;
  SubtitleOptions options;
  try {
    // Options for which this callback returns false, -o and --format among them, are left to the
    // shared parser; their values arrive in options.
    options = ParseSubtitleOptions(argc, argv, [&](ArgumentCursor& cursor) {
      const std::string_view option = cursor.Current();
      if (option == "--help" || option == "-h") {
        help = true;
      } else if (option == "--record") {
        record_option = ParseRangedInt(option, cursor.Value(), 1, INT32_MAX);
      } else if (option == "--frame") {
        frame_option = ParseRangedInt(option, cursor.Value(), 1, INT32_MAX);
      } else if (option == "--at") {
        at_text = cursor.Value();
        at_option = ParseAt(at_text);
      } else if (option == "--size") {
        const std::string value = cursor.Value();
        if (value != "display" && value != "stored") {
          throw UsageError("option --size takes display|stored, not '" + value + "'");
        }
        stored_size = value == "stored";
      } else {
        return false;
      }
      return true;
    });
    // Looked at after parsing and before the checks below, so --help works without a list or an
    // output file.
    if (help) {
      std::printf("%s\n%s", kUsage, kSubtitleOptionsHelp);
      return kExitOk;
    }
    if (options.positional.empty()) throw UsageError("preview needs a date-time list");
    if (options.positional.size() > 2) throw UsageError("preview takes a list and a video");
    // An option counts 1 when given, so --record 3 with --frame 10 makes 2 and is refused. A sum
    // of 0 is fine and means the first record.
    if (int(record_option.has_value()) + int(frame_option.has_value()) +
            int(at_option.has_value()) >
        1) {
      throw UsageError("give one of --record, --frame and --at");
    }
    if (options.output.empty()) throw UsageError("preview needs the picture to write: -o FILE.png");
  } catch (const UsageError& error) {
    ReportError(error.what());
    std::fputs("Try 'tembrix-cli preview --help'.\n", stderr);
    return kExitError;
  } catch (const Error& error) {
    return ReportError(error.what());
  }

  try {
    SubtitleJob job;
    job.list_file = options.positional[0];
    job.format_id = options.format_id;
    // The settings are moved out of options here; from now on they are read from job, while
    // positional and output stay usable in options.
    job.stamp = std::move(options.stamp);
    job.scenarist = std::move(options.scenarist);

    std::string video_file = options.positional.size() == 2 ? options.positional[1]
                                                            : media::FindVideoOfList(job.list_file);
    if (video_file.empty()) {
      throw Error(
          "no video beside " + ShownFileName(job.list_file) +
          " (a file of its name with .avi, .dv, .dif, .mov or .mkv); name one after the list");
    }
    const PreviewList list = LoadPreviewList(job.list_file, job.stamp);
    media::DvFrameDecoder video(video_file);
    // The video tells its own standard unless the user chose one.
    if (!job.tv_type.forced)
      SetTvType(job.tv_type, job.scenarist, video.IsNtsc() ? kTvNtsc : kTvPal);

    int record = -1;
    int64_t frame = 0;
    if (frame_option) {
      frame = *frame_option;
      // The frame stands as given; the record serves the closing message and is negative when
      // there is none for that frame.
      record = RecordAtFrame(list, frame);
    } else {
      if (RecordCount(list) == 0) throw Error(ShownFileName(job.list_file) + " holds no records");
      // --record counts from 1 and the index from 0: --record 3 gives 2, and no option gives 0.
      record = record_option ? *record_option - 1 : 0;
      if (at_option) {
        record = RecordAtTime(list, *at_option, job.stamp.start_year);
        if (record < 0) {
          throw Error("no record of " + ShownFileName(job.list_file) + " is at " + at_text +
                      " or later");
        }
      }
      // Parsing could not know the list's length, so it is checked here: with 5 records, index 4
      // is the last, and --record 6 (index 5) fails with "has 5 records, not 6".
      if (record >= RecordCount(list)) {
        throw Error(ShownFileName(job.list_file) + " has " + std::to_string(RecordCount(list)) +
                    " records, not " + std::to_string(record + 1));
      }
      frame = RecordFrame(list, record);
    }

    const media::DecodedFrame decoded = video.Decode(frame);
    // Qt needs a QGuiApplication before text is drawn, so this comes ahead of DrawSubtitlePreview.
    EnsureGuiApplication();
    // Looked up by frame, so --frame and the record options share one path from here. A negative
    // result means no subtitle, and the drawing then gets a null stamp.
    const int shown = SubtitleAtFrame(list, frame);
    QImage shot = DrawSubtitlePreview(
        FrameImage(decoded), shown >= 0 ? &list.entries[static_cast<size_t>(shown)].stamp : nullptr,
        job);
    // Scaling follows the drawing, so the subtitle is stretched together with the picture; --size
    // stored leaves this step out.
    if (!stored_size) shot = ToDisplayAspect(shot, decoded.display_width, decoded.display_height);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is built in memory and the file is replaced afterwards, so a failed encoding leaves
    // an existing picture untouched.
    if (!shot.save(&buffer, "PNG")) throw Error("cannot encode the picture as PNG");
    const std::string output = OutputPath(options.output);
    ReplaceFileAtomically(output,
                          std::string_view(png.constData(), static_cast<size_t>(png.size())));

    std::printf("%s: frame %lld of %s", ShownFileName(output).c_str(),
                static_cast<long long>(frame), ShownFileName(video_file).c_str());
    if (record >= 0) {
      std::printf(", record %d (%s)", record + 1,
                  RecordDateText(list, record, job.stamp.start_year).c_str());
    }
    std::printf("%s\n  drawn as: %s\n", shown < 0 ? ", no subtitle" : "",
                PreviewStyleDescription(job.format_id).c_str());
    return kExitOk;
  } catch (const std::exception& error) {
    return ReportError(error.what());
  }
}

}  // namespace tembrix::cli
