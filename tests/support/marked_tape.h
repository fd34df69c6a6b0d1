// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A raw DV tape made at test time with what a camcorder's tape carries besides its dates:
// two stretches written by FFmpeg (PAL, 16-bit 48 kHz audio) one after the other, then
// patched frame by frame as a camcorder and a worn head would leave them.
//
//   frames   1-150   from 2003-12-25 14:30:05, timecode 01:00:00:00 on
//   frames 151-250   from 2004-01-01 10:00:00, timecode 02:00:00:00 on, except that from
//                    frame 201 on it runs one frame behind (frame 201 repeats 200's)
//   REC ST           "a recording starts" on frames 76-78 (inside steady dates) and
//                    151-153 (with the date jump), "continues" everywhere else
//   damage           frame 100: video blocks 0-4 of sequence 0 concealed (STA 7), block
//                    20 of sequence 3 in error (STA 0xF); frame 200: blocks 10-12 of
//                    sequence 5 STA 2; frame 210: audio block 2 of sequence 1 all error
//                    samples (36 times 0x8000)
//
// So: recordings 1-75 (first), 76-150 (camcorder flag), 151-250 (date jump); a timecode
// jump at 151 and a repeat at 201; damage 6 video blocks in recording 2, 3 in recording 3,
// 36 audio error samples in recording 3.

#include <string>

namespace tembrix::testing {

// Writes the tape as `path` (a .dv file).
void MakeMarkedTape(const std::string& path);

}  // namespace tembrix::testing
