// SPDX-License-Identifier: GPL-3.0-or-later
// The digests of a stamped file's outputs: each changes with the settings that shape that
// output and with no other, so a changed setting redoes the outputs it shapes and only those.
#include "archive/output_digests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tembrix::archive {
namespace {

struct Digests {
  std::string list, split_list, srt, mp4, mkv;
};

Digests DigestsOf(const ArchivePlan& plan) {
  return {ListDigest(), SplitListDigest(plan), SubtitleDigest(plan, "srt"), Mp4Digest(plan),
          MatroskaDigest(plan)};
}

struct Change {
  const char* what;
  std::function<void(ArchivePlan&)> apply;
  bool split_list, srt, mp4, mkv;  // which digests it changes (the plain list's never)
};

TEST(OutputDigests, ChangeWithTheSettingsOfTheirOutputOnly) {
  ArchivePlan base;
  base.formats = {"srt"};
  base.mkv.write = true;
  base.mp4.write = true;
  const Change changes[] = {
      {"template", [](ArchivePlan& p) { p.stamp.template_lines = {"{HH}:{MM}"}; }, true, true, true,
       true},
      {"crf", [](ArchivePlan& p) { p.mp4.crf = 30; }, true, false, true, false},
      {"x264 preset", [](ArchivePlan& p) { p.mp4.preset = "fast"; }, true, false, true, false},
      {"burn-in", [](ArchivePlan& p) { p.mp4.burn_in = true; }, true, false, true, false},
      {"checksums", [](ArchivePlan& p) { p.mkv.checksums = true; }, false, false, false, true},
      {"chapter gap", [](ArchivePlan& p) { p.chapter_gap = 5; }, true, false, true, true},
      {"track language", [](ArchivePlan& p) { p.mkv.language = "ger"; }, true, false, true, true},
      {"track shown", [](ArchivePlan& p) { p.mkv.subtitles_default = true; }, true, false, true,
       true},
      {"time zone", [](ArchivePlan& p) { p.time_zone.text = "+08:00"; }, true, false, true, true},
      {"pictures folder", [](ArchivePlan& p) { p.scenarist.pictures_folder = "pics"; }, true, true,
       true, true},
      {"formats", [](ArchivePlan& p) { p.formats.push_back("ass"); }, true, false, false, false},
  };
  const Digests before = DigestsOf(base);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    ArchivePlan plan = base;
    change.apply(plan);
    const Digests after = DigestsOf(plan);
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(after.split_list != before.split_list, change.split_list);
    EXPECT_EQ(after.srt != before.srt, change.srt);
    EXPECT_EQ(after.mp4 != before.mp4, change.mp4);
    EXPECT_EQ(after.mkv != before.mkv, change.mkv);
  }
  // A subtitle file's digest is its format's: the WebVTT beside an MP4 is not the SRT.
  EXPECT_NE(SubtitleDigest(base, "webvtt"), before.srt);
}

}  // namespace
}  // namespace tembrix::archive
