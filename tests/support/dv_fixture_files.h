// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real DV files for the end-to-end tests, made with the ffmpeg command line (and our own
// writer for the type-1 AVIs, which ffmpeg cannot write) the first time a test asks for
// them, then kept in the build tree and shared by every test process.
//
// ffmpeg's raw DV muxer stamps each frame with the creation time plus the whole seconds
// elapsed, so the recorded second changes every 25 PAL frames and every 30 NTSC frames.
//   pal.*   75 frames (3 s), 720x576, from 2003-12-25 14:30:05
//   ntsc.*  89 frames (3 s), 720x480, 30000/1001, from 2019-02-28 23:59:58
//   pal250.avi  250 frames (10 s) of PAL video, type 2, from 2003-12-25 14:30:05
// Containers: .dv (raw), .avi (type 2, OpenDML), .mov, .mkv; ntsc_type1.avi and
// pal_type1.avi (interleaved DV, "iavs"; PAL with OpenDML indexes); pal_gap.avi (pal.dv with an
// empty chunk for a dropped frame 31); pal_cut.dv (the last frame cut to 1000 bytes); nodv.avi
// (MPEG-4 video); notmedia.avi (text); pal_avix.avi (type 1, frames 41 on in an "AVIX" RIFF, idx1
// only) and ntsc_avix_odml.avi (the same with OpenDML indexes); ntsc_type1_cut.avi and pal_cut.avi
// (type 1 and type 2 cut within the last frame, without index); pal_offset.mov and
// ntsc_offset.mkv (timestamps starting at 5 s); pal_short.{dv,avi,mov,mkv} and
// pal_short_type1.avi (10 PAL frames from 14:30:05, 14:30:06 from the sixth on).

#include <string>
#include <string_view>

namespace tembrix::testing {

// The path of a fixture file; makes the files first when needed.
std::string DvFixture(std::string_view name);

}  // namespace tembrix::testing
