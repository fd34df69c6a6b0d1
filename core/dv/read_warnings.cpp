// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/read_warnings.h"

namespace tembrix {

std::vector<std::string> ReadProblemWarnings(const ReadProblems& problems) {
  std::vector<std::string> warnings;
  if (problems.numbered_by_order) {
    warnings.emplace_back(
        "the container's frame times are implausible; frames are numbered in the order they "
        "were read");
  }
  if (problems.frames_listed > 0) {
    warnings.push_back("ends after frame " + std::to_string(problems.frames_present) + " of the " +
                       std::to_string(problems.frames_listed) +
                       " its index lists (file truncated)");
  }
  if (const int64_t moved = problems.frames_moved; moved > 0) {
    warnings.push_back(std::to_string(moved) + " frame" + (moved == 1 ? " was" : "s were") +
                       " not where the index or the frame before put " +
                       (moved == 1 ? "it" : "them") +
                       " (bytes lost or added, or a damaged index); found by " +
                       (moved == 1 ? "its header" : "their headers"));
  }
  if (const int64_t unreadable = problems.unreadable_frames; unreadable > 0) {
    warnings.push_back(std::to_string(unreadable) + " frame" + (unreadable == 1 ? "" : "s") +
                       " could not be read");
  }
  return warnings;
}

std::vector<std::string> ExtractionWarnings(const ExtractionHandOver& hand_over, int64_t frames) {
  std::vector<std::string> warnings = ReadProblemWarnings(hand_over.problems);
  if (frames > 0 && !hand_over.holds_a_date) warnings.emplace_back(kNoRecordingDateWarning);
  if (hand_over.dates_from_ffmpeg_muxer) warnings.emplace_back(kFfmpegMuxerDatesWarning);
  return warnings;
}

}  // namespace tembrix
