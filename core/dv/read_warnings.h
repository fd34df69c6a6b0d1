// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader worked around in a damaged file, and what a scan found wanting in the
// dates themselves, as the user is told it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/message.h"
#include "core/dv/extraction_run.h"
#include "core/dv/frame_source.h"

namespace tembrix {

// One message each: the list is then not what a sound file would give, so the front ends
// tell it even when they are asked to be quiet.
std::vector<Message> ReadProblemWarnings(const ReadProblems& problems);

// Every warning of a scan that read `frames` frames: the read problems, then a tape
// without any recording date (MessageId::kNoRecordingDate) or one whose dates FFmpeg's DV
// muxer wrote (kFfmpegMuxerDates), told after the file's name ("tape.dv: no recording
// date found in any frame").
std::vector<Message> ExtractionWarnings(const ExtractionHandOver& hand_over, int64_t frames);

}  // namespace tembrix
