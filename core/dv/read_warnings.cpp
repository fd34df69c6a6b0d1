// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dv/read_warnings.h"

namespace tembrix {

// Turns what a reader worked around and what a scan found about dates into user messages, one per
// problem, in a fixed order. ExtractionWarnings starts from the list ReadProblemWarnings builds
// and appends to it, so read problems come before date findings. An empty list means there is
// nothing to tell.
std::vector<Message> ReadProblemWarnings(const ReadProblems& problems) {
  std::vector<Message> warnings;
  if (problems.numbered_by_order) warnings.emplace_back(MessageId::kNumberedByOrder);
  // The listed count decides, because a present count of 0 can also belong to a cut file.
  if (problems.frames_listed > 0) {
    warnings.emplace_back(MessageId::kFileTruncated,
                          std::vector<MessageArg>{std::to_string(problems.frames_present),
                                                  std::to_string(problems.frames_listed)});
  }
  if (const int64_t moved = problems.frames_moved; moved > 0) {
    warnings.emplace_back(moved == 1 ? MessageId::kFrameMoved : MessageId::kFramesMoved,
                          std::vector<MessageArg>{std::to_string(moved)});
  }
  if (const int64_t unreadable = problems.unreadable_frames; unreadable > 0) {
    warnings.emplace_back(
        unreadable == 1 ? MessageId::kFrameUnreadable : MessageId::kFramesUnreadable,
        std::vector<MessageArg>{std::to_string(unreadable)});
  }
  return warnings;
}

std::vector<Message> ExtractionWarnings(const ExtractionHandOver& hand_over, int64_t frames) {
  std::vector<Message> warnings = ReadProblemWarnings(hand_over.problems);
  // A scan that read no frame gets no complaint about missing dates.
  if (frames > 0 && !hand_over.holds_a_date) warnings.emplace_back(MessageId::kNoRecordingDate);
  if (hand_over.dates_from_ffmpeg_muxer) warnings.emplace_back(MessageId::kFfmpegMuxerDates);
  return warnings;
}

}  // namespace tembrix
