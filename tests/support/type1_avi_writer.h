// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a DV type-1 AVI ("iavs": one interleaved stream carrying the whole DV frames) from a
// raw DV file, laid out as DV capture programs write them: an idx1 index, and optionally the
// OpenDML indexes (an "indx" super index over one "ix00" chunk index) that dvgrab and
// Windows capture tools add. ffmpeg cannot write this kind of AVI.

#include <cstdint>
#include <filesystem>

namespace tembrix::testing {

struct Type1AviLayout {
  bool open_dml_index = false;
  // When above 0, the frames from this one on go into an "AVIX" RIFF after the first, as
  // files past 1 GiB are written; idx1 then covers only the first RIFF.
  uint32_t extension_from = 0;
};

// Every frame of `raw_dv` (whole frames of the size its first frame's header announces)
// becomes one "00__" chunk of `avi`.
void WriteType1Avi(const std::filesystem::path& raw_dv, const std::filesystem::path& avi,
                   Type1AviLayout layout);

}  // namespace tembrix::testing
