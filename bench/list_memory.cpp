// SPDX-License-Identifier: GPL-3.0-or-later
// The memory a loaded date-time list takes: writes a list of N records (default
// 1,000,000; one record per second, 25 frames each) piece by piece, then loads it with
// DateTimeList::Load and prints the growth of the process's peak resident size
// (getrusage ru_maxrss) over the load, in all and per record, with the time it took.
//
//   bench_list_memory [records]
//
// The list is written before the peak is first read and in small pieces, so only the
// load itself (the file's bytes and the records, with every growth on the way) counts.
//
// Build: cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_BENCH=ON

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/dv/dv_date_time.h"
#include "core/list/date_time_list.h"

namespace {

long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void WriteList(const std::string& file_name, long records) {
  FILE* file = std::fopen(file_name.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", file_name.c_str());
    std::exit(1);
  }
  bool written = true;
  for (long i = 0; i < records && written; ++i) {
    const long day = i / 86400;
    tembrix::DvDateTime value{};
    value.year = static_cast<int>(3 + day / 336 % 90);
    value.month = static_cast<int>(day / 28 % 12 + 1);
    value.day = static_cast<int>(day % 28 + 1);
    value.hour = static_cast<int>(i / 3600 % 24);
    value.minute = static_cast<int>(i / 60 % 60);
    value.second = static_cast<int>(i % 60);
    const std::string line =
        tembrix::DateTimeListWriter::RecordLine(i ? "\r\n" : "", 1 + 25 * i, value);
    written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  }
  const std::string end = tembrix::DateTimeListWriter::EndFrameLine(25 * records);
  written = written && std::fwrite(end.data(), 1, end.size(), file) == end.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "cannot write %s\n", file_name.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tembrix-bench-list-memory-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string list_file = (dir / "bench.dvdt").string();
  WriteList(list_file, records);
  const auto file_bytes = static_cast<long>(std::filesystem::file_size(list_file));

  const long before = PeakKib();
  const auto start = std::chrono::steady_clock::now();
  const tembrix::DateTimeList list = tembrix::DateTimeList::Load(list_file);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  const long after = PeakKib();

  const double growth = static_cast<double>(after - before) * 1024.0;
  std::printf("records: %zu  list: %ld bytes (%.1f a record)  ListRecord: %zu bytes\n",
              list.RecordCount(), file_bytes,
              static_cast<double>(file_bytes) / static_cast<double>(records),
              sizeof(tembrix::ListRecord));
  std::printf("load: %.3f s  peak growth: %.1f MiB, %.1f bytes a record\n", seconds.count(),
              growth / (1024.0 * 1024.0), growth / static_cast<double>(records));
  std::filesystem::remove_all(dir);
  return 0;
}
