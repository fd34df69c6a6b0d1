// SPDX-License-Identifier: GPL-3.0-or-later
// Preset load and save on a large preset file: a file of N sections (default 20,000) of
// other settings, each with a few keys, around the preset's own sections, whose template
// holds 1,000 lines. Times, each the best of five:
// - parse: the file's bytes into an IniFile;
// - load: both items (subtitles, Scenarist) from it;
// - save: both items merged into it, and its bytes;
// - erase: every section erased one by one, as a tool that prunes a shared file does.
//
//   bench_presets [sections]
//
// Build: cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_BENCH=ON

#include "core/presets/presets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/presets/ini_file.h"

namespace {

using namespace tembrix;

std::string MakeFile(long sections) {
  StampSettings stamp;
  ScenaristSettings scenarist;
  const TvTypeChoice tv_type;
  for (int i = 0; i < 1000; ++i) stamp.template_lines.push_back("Line " + std::to_string(i));
  stamp.records.clock_correction = "+1h";
  std::string bytes;
  for (long i = 0; i < sections; ++i) {
    if (i == sections / 2) bytes += PresetText(stamp, scenarist, tv_type) + "\r\n";
    bytes += "[Other " + std::to_string(i) + "]\r\nA=1\r\nB=two\r\nC=3\r\n\r\n";
  }
  return bytes;
}

double BestMs(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const long sections = argc > 1 ? std::atol(argv[1]) : 20000;
  const std::string bytes = MakeFile(sections);
  std::printf("preset file: %ld sections, %zu bytes\n", sections, bytes.size());
  const double parse = BestMs([&] { IniFile ini(bytes); });
  const IniFile file(bytes);
  const double load = BestMs([&] {
    StampSettings stamp;
    ScenaristSettings scenarist;
    TvTypeChoice tv_type;
    LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
    LoadPreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type);
  });
  StampSettings stamp;
  ScenaristSettings scenarist;
  TvTypeChoice tv_type;
  LoadPreset(file, PresetItem::kSubtitles, stamp, scenarist, tv_type);
  LoadPreset(file, PresetItem::kScenarist, stamp, scenarist, tv_type);
  // Saving the settings the file holds again merges the same sections each time.
  IniFile ini(bytes);
  size_t saved_size = 0;
  const double save = BestMs([&] {
    SavePreset(ini, PresetItem::kSubtitles, stamp, scenarist, tv_type);
    SavePreset(ini, PresetItem::kScenarist, stamp, scenarist, tv_type);
    saved_size = ini.Bytes().size();
  });
  double erase = 1e300;
  for (int i = 0; i < 3; ++i) {
    IniFile pruned(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (long s = 0; s < sections; ++s) pruned.EraseSection("Other " + std::to_string(s));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    erase = std::min(erase, took.count());
  }
  std::printf("parse %.2f ms, load %.2f ms, save %.2f ms (%zu bytes), erase all %.2f ms\n", parse,
              load, save, saved_size, erase);
  return 0;
}
