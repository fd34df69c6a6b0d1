// SPDX-License-Identifier: GPL-3.0-or-later
// The MP4 of `stamp --split --mp4` in a real browser: Debian's Chromium, headless, opens
// a local page (nothing served) with the clip in a <video> and its NAME.vtt as the
// default <track>. The page's own script writes what the browser did into the page,
// read over the DevTools pipe, and a screenshot shows the cue. Skipped when chromium is not
// installed.
//
// TEMBRIX_BROWSER_SHOT=FILE.png keeps the screenshot (docs/mp4-in-browser.png).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/chromium.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using testing::Chromium;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::Shell;
using testing::ShellQuote;
using testing::TempDir;

// The page: the clip and its track; once the video has played past `until` seconds
// with the cue of that time showing, it pauses and writes what it saw into #result.
std::string Page(const std::string& clip, bool track, double until) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>"
         "body{margin:0;background:#202020;color:#a0a0a0;font:16px sans-serif}"
         "p{margin:6px 10px}video{display:block;width:768px;height:576px}</style></head>"
         "<body><p>" +
         clip +
         ".mp4</p>\n"
         "<video id=\"v\" src=\"" +
         clip + ".mp4\" muted autoplay playsinline>" +
         (track ? "<track id=\"t\" kind=\"subtitles\" src=\"" + clip +
                      ".vtt\" srclang=\"und\" label=\"Date\" default>"
                : std::string()) +
         "</video>\n<pre id=\"result\" style=\"display:none\"></pre>\n<script>\n"
         "const v = document.getElementById('v');\n"
         "const t = document.getElementById('t');\n"
         "function check() {\n"
         "  const cues = t ? t.track.activeCues : null;\n"
         "  const active = cues && cues.length ? cues[0] : null;\n"
         "  const cue = active ? active.text : '';\n"
         "  const now = v.currentTime;\n"
         "  // The cue list follows the time at each time update: until then an older cue.\n"
         "  if (now > " +
         std::to_string(until) +
         " && (!t || (active && active.startTime <= now && now < active.endTime))) {\n"
         "    v.pause();\n"
         "    const q = v.getVideoPlaybackQuality();\n"
         "    document.getElementById('result').textContent = JSON.stringify({\n"
         "      time: v.currentTime, cue: cue, frames: q.totalVideoFrames,\n"
         "      width: v.videoWidth, height: v.videoHeight,\n"
         "      mode: t ? t.track.mode : '', error: v.error ? v.error.code : 0});\n"
         "    return;\n"
         "  }\n"
         "  setTimeout(check, 20);\n"
         "}\n"
         "v.play();\n"
         "check();\n"
         "</script></body></html>\n";
}

// Pixels of a screenshot that are nearly white: the cue's text (the page and the video
// have none).
int WhitePixels(const QImage& shot) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220) ++count;
    }
  }
  return count;
}

TEST(StampBrowser, ChromiumPlaysTheMp4ClipAndShowsItsDateCue) {
  if (!testing::ChromiumInstalled())
    GTEST_SKIP() << "chromium is not installed (scripts/ensure-deps.sh installs it)";
  TempDir dir;
  // A tape of one recording of 3 s from 2003-12-25 14:30:05: soft colours without white.
  Shell("cd " + ShellQuote(dir.Path().string()) +
        " && ffmpeg -nostdin -loglevel error -y -f lavfi -i "
        "gradients=s=720x576:r=25:c0=0x203870:c1=0x705020:c2=0x306040:speed=0.02 -f lavfi "
        "-i sine=frequency=440:sample_rate=48000 -t 3 -c:v dvvideo -pix_fmt yuv420p "
        "-c:a pcm_s16le -ac 2 -metadata creation_time=2003-12-25T14:30:05Z -f dv tape.dv");
  Shell(testing::CliPath() + " stamp -q --split --mp4 --encoder-preset ultrafast --time-zone UTC " +
        ShellQuote(dir.File("tape.dv")));
  const std::string clip = "2003-12-25_14-30-05";
  const fs::path folder = dir.Path() / "tape";
  ASSERT_TRUE(fs::exists(folder / (clip + ".mp4")));
  ASSERT_TRUE(fs::exists(folder / (clip + ".vtt")));
  testing::WriteFileBytes(folder / "page.html", Page(clip, true, 1.2));
  testing::WriteFileBytes(folder / "plain.html", Page(clip, false, 1.2));

  // The video plays (its time advances over frames decoded from the H.264), and the
  // WebVTT cue of that second is showing; the screenshot shows it over the video.
  QImage with, without;
  std::string result;
  {
    Chromium browser;
    browser.Open("file://" + (folder / "page.html").string());
    result = browser.WaitFor("document.getElementById('result').textContent", 60);
    with = browser.Screenshot();
  }
  {
    Chromium browser;
    browser.Open("file://" + (folder / "plain.html").string());
    EXPECT_NE(browser.WaitFor("document.getElementById('result').textContent", 60), "");
    without = browser.Screenshot();
  }
  const QJsonObject seen = QJsonDocument::fromJson(QByteArray::fromStdString(result)).object();
  ASSERT_FALSE(seen.isEmpty()) << result;
  EXPECT_EQ(seen["cue"].toString().toStdString(), "14:30:06\n2003.12.25");
  EXPECT_EQ(seen["mode"].toString(), "showing");
  EXPECT_EQ(seen["error"].toInt(), 0);
  EXPECT_EQ(seen["width"].toInt(), 768);  // 720 x 576 shown at 4:3
  EXPECT_EQ(seen["height"].toInt(), 576);
  EXPECT_GT(seen["time"].toDouble(), 1.2);
  EXPECT_LT(seen["time"].toDouble(), 2.0);
  EXPECT_GT(seen["frames"].toInt(), 10);

  // Without the track nothing white is shown; with it, the cue's text.
  ASSERT_FALSE(with.isNull());
  ASSERT_FALSE(without.isNull());
  EXPECT_EQ(WhitePixels(without), 0);
  EXPECT_GT(WhitePixels(with), 500);
  if (const char* keep = std::getenv("TEMBRIX_BROWSER_SHOT")) with.save(keep);
}

}  // namespace
}  // namespace tembrix
