// SPDX-License-Identifier: GPL-3.0-or-later
// One hour of Scenarist subtitles (3600, one a second) through the whole subtitle run:
// pictures per second and peak memory. Also prints the pictures' geometry, so that a
// script can make comparable pictures with other tools. The spumux modes write the
// spumux XML file and PNG pictures instead of the script and BMPs.
//
//   bench_scenarist [spumux-]text-area|[spumux-]full-screen OUTPUT_FOLDER [SUBTITLES]

#include "formats/scenarist.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/dv/dv_date_time.h"
#include "core/list/date_time_list.h"
#include "core/scenarist/scenarist_script.h"
#include "core/subtitles/subtitle_run.h"
#include "core/subtitles/video_standard.h"
#include "formats/spumux.h"
#include "pictures/gui_fonts.h"
#include "pictures/stamp_box.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A list of `count` records one second (25 frames) apart, from 2003-06-15 10:00:00.
std::string OneRecordASecond(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    const int seconds = 10 * 3600 + i;
    tembrix::DvDateTime value{
        3, 6, 15 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    list += tembrix::DateTimeListWriter::RecordLine(i == 0 ? "" : "\r\n", 1 + 25 * i, value);
  }
  return list + tembrix::DateTimeListWriter::EndFrameLine(25 * count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s [spumux-]text-area|[spumux-]full-screen OUTPUT_FOLDER [SUBTITLES]\n",
                 argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const bool spumux = mode.starts_with("spumux-");
  const std::filesystem::path folder = argv[2];
  const int count = argc > 3 ? std::atoi(argv[3]) : 3600;
  std::filesystem::create_directories(folder / "pictures");

  const std::string list_file = (folder / "hour.dvdt").string();
  {
    std::FILE* list = std::fopen(list_file.c_str(), "wb");
    const std::string bytes = OneRecordASecond(count);
    std::fwrite(bytes.data(), 1, bytes.size(), list);
    std::fclose(list);
  }

  tembrix::StampSettings stamp;
  tembrix::ScenaristSettings scenarist;
  scenarist.picture_size = mode.ends_with("full-screen") ? tembrix::PictureSize::kFullScreen
                                                         : tembrix::PictureSize::kTextArea;
  scenarist.pictures_folder = (folder / "pictures").string();
  const std::string script = (folder / (spumux ? "hour.xml" : "hour.sst")).string();

  const auto start = Clock::now();
  tembrix::EnsureGuiApplication();
  const auto gui_ready = Clock::now();
  tembrix::ScenaristFormat scenarist_format(stamp, scenarist, tembrix::kTvPal, script);
  tembrix::SpumuxFormat spumux_format(stamp, scenarist, tembrix::kTvPal, script);
  tembrix::SubtitleFormat& format =
      spumux ? static_cast<tembrix::SubtitleFormat&>(spumux_format) : scenarist_format;
  const tembrix::SubtitleRunResult result = tembrix::RunSubtitles(list_file, script, stamp, format);
  const auto end = Clock::now();

  const double run_seconds = Seconds(end - gui_ready);
  std::printf("mode=%s subtitles=%d\n", mode.c_str(), result.subtitles);
  std::printf("qt_start_seconds=%.4f\n", Seconds(gui_ready - start));
  std::printf("run_seconds=%.4f\n", run_seconds);
  std::printf("pictures_per_second=%.1f\n", result.subtitles / run_seconds);
  std::printf("ms_per_picture=%.4f\n", 1000 * run_seconds / result.subtitles);
  std::printf("peak_rss_kb=%ld\n", PeakResidentKilobytes());

  // What a comparable picture needs: its size and the text block's corner.
  const tembrix::StampBox box =
      tembrix::MeasureStampBox(scenarist.font, tembrix::BorderSum(scenarist), stamp);
  const bool full_screen = scenarist.picture_size != tembrix::PictureSize::kTextArea;
  std::printf("picture_width=%d\n", full_screen ? std::stoi(scenarist.video_width) : box.width);
  std::printf("picture_height=%d\n", full_screen ? std::stoi(scenarist.video_height) : box.height);
  std::printf("text_left=%d\n", full_screen ? scenarist.left : 0);
  std::printf("text_top=%d\n", full_screen ? scenarist.top : 0);
  return result.subtitles == count ? 0 : 1;
}
