// SPDX-License-Identifier: GPL-3.0-or-later
// bench_preview: what the preview costs as the user types. For each video and format,
// decoding a frame (a different record each time, so the decoder seeks) and drawing the
// subtitle over it, as the window does on a change of record; drawing alone, as it does
// on a change of setting; and the memory the open preview window takes.
//   bench_preview VIDEO LIST [ROUNDS]     one line "name value" per measure
//   bench_preview window VIDEO LIST       resident memory before and after opening it
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/preview_window.h"
#include "core/subtitles/video_standard.h"
#include "media/frame_decoder.h"
#include "preview/subtitle_preview.h"

namespace {

// Resident memory of this process in KiB.
long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// This thread's processor time in milliseconds.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc >= 4 && std::strcmp(argv[1], "window") == 0) {
    tembrix::app::MainWindow window;
    window.show();
    QApplication::processEvents();
    window.findChild<QLineEdit*>(QStringLiteral("edSubDT"))
        ->setText(QString::fromLocal8Bit(argv[3]));
    window.findChild<QComboBox*>(QStringLiteral("cbSubType"))->setCurrentIndex(1);
    QApplication::processEvents();
    const long before = ResidentKib();
    window.findChild<QAbstractButton*>(QStringLiteral("buSubPreview"))->click();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const long after = ResidentKib();
    std::printf("window_rss_before_kib %ld\nwindow_rss_open_kib %ld\npreview_window_kib %ld\n",
                before, after, after - before);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_preview VIDEO LIST [ROUNDS] | window VIDEO LIST\n");
    return 2;
  }
  const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 50;
  tembrix::media::DvFrameDecoder video(argv[1]);
  tembrix::SubtitleJob job;
  const tembrix::PreviewList list = tembrix::LoadPreviewList(argv[2], job.stamp);
  if (list.entries.empty()) return 1;
  job.tv_type.forced = true;
  tembrix::SetTvType(job.tv_type, job.scenarist,
                     video.IsNtsc() ? tembrix::kTvNtsc : tembrix::kTvPal);
  for (const char* format : {"scenarist", "spumux", "ass", "srt"}) {
    job.format_id = format;
    // The first drawing sets up fonts and libass: measured on its own.
    QElapsedTimer first;
    first.start();
    tembrix::DrawSubtitlePreview(tembrix::FrameImage(video.Decode(1)), &list.entries[0].stamp, job);
    std::printf("%s_first_ms %.2f\n", format, first.nsecsElapsed() / 1e6);
    // Wall-clock and this thread's processor time of each step: on a shared machine the
    // wall clock also counts the time others had the processor.
    std::vector<double> whole, whole_cpu, draw, decode, aspect;
    const tembrix::media::DecodedFrame decoded = video.Decode(1);
    const QImage frame = tembrix::FrameImage(decoded);
    for (int r = 0; r < rounds; ++r) {
      const tembrix::PreviewSubtitle& entry =
          list.entries[static_cast<size_t>(r) % list.entries.size()];
      // A new template each round, as typing gives.
      job.stamp.template_lines = {"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD} #" + std::to_string(r)};
      QElapsedTimer timer;
      timer.start();
      double cpu = CpuMs();
      const QImage shot = tembrix::ToDisplayAspect(
          tembrix::DrawSubtitlePreview(tembrix::FrameImage(video.Decode(entry.start_frame)),
                                       &entry.stamp, job),
          decoded.display_width, decoded.display_height);
      whole.push_back(timer.nsecsElapsed() / 1e6);
      whole_cpu.push_back(CpuMs() - cpu);
      // Another text again: nothing drawn before is reused.
      job.stamp.template_lines = {"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD} *" + std::to_string(r)};
      cpu = CpuMs();
      const QImage again = tembrix::DrawSubtitlePreview(frame, &entry.stamp, job);
      draw.push_back(CpuMs() - cpu);
      cpu = CpuMs();
      const tembrix::media::DecodedFrame alone = video.Decode(entry.start_frame);
      decode.push_back(CpuMs() - cpu);
      cpu = CpuMs();
      const QImage shown =
          tembrix::ToDisplayAspect(again, decoded.display_width, decoded.display_height);
      aspect.push_back(CpuMs() - cpu);
    }
    std::printf("%s_decode_and_draw_wall_ms %.2f\n%s_decode_and_draw_cpu_ms %.2f\n", format,
                Median(whole), format, Median(whole_cpu));
    std::printf("%s_decode_cpu_ms %.2f\n%s_draw_cpu_ms %.2f\n%s_display_aspect_cpu_ms %.2f\n",
                format, Median(decode), format, Median(draw), format, Median(aspect));
  }
  std::printf("rss_kib %ld\n", ResidentKib());
  return 0;
}
