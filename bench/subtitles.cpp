// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a date-time list of N records (default 1,000,000; one record per second, 25
// frames each) and times the subtitle run that turns it into a MicroDVD file, or into
// another text format of the table (srt, webvtt, ass).
//
//   bench_subtitles [records] [unit 0..6, -1 for none] [zh|en] [format] [pal|ntsc]
//
// Prints the records per second of the whole run: loading the list, cutting it,
// expanding the template (the default one, or with "zh" one with Chinese month and
// weekday names, which go through the code-page conversion) and writing the file.
// Peak memory: run it under /usr/bin/time -v (Debian package "time").
//
// Build: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_BENCH=ON

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/dv/dv_date_time.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/subtitle_job.h"
#include "core/subtitles/subtitle_run.h"
#include "core/subtitles/video_standard.h"
#include "formats/microdvd.h"
#include "formats/subtitle_formats.h"

namespace {

void WriteList(const std::string& file_name, long records) {
  std::string bytes;
  long second = 0;
  for (long i = 0; i < records; ++i, ++second) {
    const long day = second / 86400;
    tembrix::DvDateTime value{};
    value.year = static_cast<int>(3 + day / 336 % 90);
    value.month = static_cast<int>(day / 28 % 12 + 1);
    value.day = static_cast<int>(day % 28 + 1);
    value.hour = static_cast<int>(second / 3600 % 24);
    value.minute = static_cast<int>(second / 60 % 60);
    value.second = static_cast<int>(second % 60);
    bytes += tembrix::DateTimeListWriter::RecordLine(i ? "\r\n" : "", 1 + 25 * i, value);
  }
  bytes += tembrix::DateTimeListWriter::EndFrameLine(25 * records);
  FILE* file = std::fopen(file_name.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write %s\n", file_name.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int unit = argc > 2 ? std::atoi(argv[2]) : 0;  // seconds
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tembrix-bench-subtitles-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string list = (dir / "bench.dvdt").string();
  const std::string format_id = argc > 4 ? argv[4] : "microdvd";
  const tembrix::SubtitleFormatDescriptor* descriptor = tembrix::FindSubtitleFormat(format_id);
  if (!descriptor || descriptor->has_scenarist_page != (format_id == "ass")) {
    std::fprintf(stderr, "not a text format: %s\n", format_id.c_str());
    return 1;
  }
  const std::string subtitles = (dir / ("bench" + std::string(descriptor->extension))).string();
  const auto made = std::chrono::steady_clock::now();
  WriteList(list, records);
  const std::chrono::duration<double> making = std::chrono::steady_clock::now() - made;
  std::fprintf(stderr, "list made in %.3f s\n", making.count());

  tembrix::StampSettings settings;
  settings.unit_of_change = static_cast<tembrix::UnitOfChange>(unit);
  if (argc > 3 && std::string(argv[3]) == "zh") {
    settings.template_lines = {"{HH}:{MM}:{SS}", "{Y}年{n}{d}日 {DW}"};
    settings.month_names = {"一月", "二月", "三月", "四月", "五月",   "六月",
                            "七月", "八月", "九月", "十月", "十一月", "十二月"};
    settings.weekday_names = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  }
  tembrix::SubtitleJob job;
  job.stamp = settings;
  tembrix::SetTvType(
      job.tv_type, job.scenarist,
      argc > 5 && std::string(argv[5]) == "ntsc" ? tembrix::kTvNtsc : tembrix::kTvPal);
  const auto writer = descriptor->make_writer(job, subtitles);
  tembrix::SubtitleFormat& format = *writer;
  const std::clock_t cpu_start = std::clock();
  const auto start = std::chrono::steady_clock::now();
  const auto result = tembrix::RunSubtitles(list, subtitles, settings, format);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

  std::printf("records: %ld  subtitles: %d  list: %ju bytes  output: %ju bytes\n", records,
              result.subtitles, static_cast<uintmax_t>(std::filesystem::file_size(list)),
              static_cast<uintmax_t>(std::filesystem::file_size(subtitles)));
  std::printf("run: %.3f s wall, %.3f s CPU  %.0f records/s (%.0f per CPU second)\n",
              seconds.count(), cpu_seconds, records / seconds.count(), records / cpu_seconds);
  std::filesystem::remove_all(dir);
  return 0;
}
