// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/output_digests.h"

#include <cstdio>

#include "archive/stamp_record.h"
#include "core/presets/presets.h"

namespace tembrix::archive {
namespace {

// The version is part of every digest: a new program may read or write a file
// differently.
const std::string kVersion = "tembrix " TEMBRIX_VERSION "\n";

// The settings that shape each subtitle file and the date-time track.
std::string SubtitleSettingsText(const ArchivePlan& plan) {
  return PresetText(plan.stamp, plan.scenarist, plan.tv_type) +
         "\npictures=" + plan.scenarist.pictures_folder +
         "\ntv-type-forced=" + (plan.tv_type.forced ? "1" : "0") + "\n";
}

// Goes into the MP4, Matroska and split texts but not into the subtitle text, so this line alone
// never redoes a plain subtitle file.
std::string ZoneSettingsText(const ArchivePlan& plan) {
  return "time-zone=" + plan.time_zone.text + "\n";
}

std::string Mp4SettingsText(const ArchivePlan& plan) {
  // The default flag and the language come from the Matroska settings, which the MP4 shares:
  // changing either there gives the MP4 a new digest too.
  return "mp4\ncrf=" + std::to_string(plan.mp4.crf) + "\npreset=" + plan.mp4.preset +
         "\ndefault=" + (plan.mkv.subtitles_default ? "1" : "0") +
         "\nlanguage=" + plan.mkv.language + "\n" + (plan.mp4.burn_in ? "burn-in\n" : "") +
         ZoneSettingsText(plan);
}

std::string SplitSettingsText(const ArchivePlan& plan) {
  std::string text = "split\nformats=";
  // Order counts: "ass" then "srt" gives "ass,srt,", and the same two swapped give another digest.
  for (const std::string& id : plan.formats) text += id + ",";
  char mkv[128];
  // %.17g writes enough digits to tell any two doubles apart, so even a tiny change of the gap
  // shows. The language is appended outside the fixed buffer, where its length cannot cut the text
  // short.
  std::snprintf(mkv, sizeof mkv, "\nchapter-gap=%.17g\ndefault=%d\nlanguage=", plan.chapter_gap,
                plan.mkv.subtitles_default ? 1 : 0);
  // A split with neither container chosen gets the "mkv" line as well, so it has the same digest
  // as one with Matroska alone.
  return text + mkv + plan.mkv.language + "\n" + ZoneSettingsText(plan) +
         (plan.mkv.write || !plan.mp4.write ? "mkv\n" : "") +
         (plan.mp4.write ? Mp4SettingsText(plan) : "");
}

std::string MatroskaSettingsText(const ArchivePlan& plan) {
  char mkv[256];
  std::snprintf(mkv, sizeof mkv,
                "mkv\nchapter-gap=%.17g\ndefault=%d\nchecksums=%d\nlanguage=", plan.chapter_gap,
                plan.mkv.subtitles_default ? 1 : 0, plan.mkv.checksums ? 1 : 0);
  return mkv + plan.mkv.language + "\n" + ZoneSettingsText(plan);
}

}  // namespace

std::string ListDigest() { return SettingsDigest(kVersion); }

std::string SplitListDigest(const ArchivePlan& plan) {
  return SettingsDigest(kVersion + SplitSettingsText(plan) + SubtitleSettingsText(plan));
}

std::string SubtitleDigest(const ArchivePlan& plan, const std::string& format_id) {
  // The format line keeps two formats with equal settings from sharing a digest.
  return SettingsDigest(kVersion + "format=" + format_id + "\n" + SubtitleSettingsText(plan));
}

std::string Mp4Digest(const ArchivePlan& plan) {
  // The chapters are the recordings, cut where the time jumps by more than the gap.
  char gap[64];
  // Added here and not in Mp4SettingsText, because the split text, which takes that one in,
  // already has its own chapter-gap line.
  std::snprintf(gap, sizeof gap, "chapter-gap=%.17g\n", plan.chapter_gap);
  return SettingsDigest(kVersion + Mp4SettingsText(plan) + gap + SubtitleSettingsText(plan));
}

std::string MatroskaDigest(const ArchivePlan& plan) {
  return SettingsDigest(kVersion + MatroskaSettingsText(plan) + SubtitleSettingsText(plan));
}

}  // namespace tembrix::archive
