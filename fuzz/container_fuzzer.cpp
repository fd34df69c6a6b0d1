// SPDX-License-Identifier: GPL-3.0-or-later
// The container reader on any file (AVI, raw DV, QuickTime, Matroska, or none): opening
// either succeeds or names the file, and every frame it hands on has the bytes it claims.
#include <cstdint>
#include <string>

#include "core/dv/dv_date_time.h"
#include "core/dv/frame_source.h"
#include "fuzz/fuzz_support.h"
#include "media/dv_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix;
  const std::string file_name =
      fuzz::WriteScratchFile("input.bin", std::string(reinterpret_cast<const char*>(data), size));
  try {
    const auto reader = media::OpenDvFile(file_name);
    FUZZ_CHECK(reader != nullptr);
    reader->Rate();
    reader->FrameCount();
    FrameBuffer frame;
    int32_t loaded = 0;
    // Every frame's head; every other frame whole, as the decoder asks for some.
    for (int n = 0; n < 100000 && reader->ReadFrame(frame, kDvFrameHeadSize, loaded); ++n) {
      FUZZ_CHECK(frame.length >= 0);
      FUZZ_CHECK(loaded >= 0 && loaded <= frame.length);
      FUZZ_CHECK(loaded >= std::min<int32_t>(frame.length, kDvFrameHeadSize));
      if (n % 2 == 1) {
        reader->ReadRest(frame, loaded);
        FUZZ_CHECK(loaded == frame.length);
        DecodeDvDateTime(frame.data, static_cast<size_t>(frame.length));
      } else {
        DecodeDvDateTime(frame.data, static_cast<size_t>(loaded));
      }
    }
  } catch (const SourceError& error) {
    FUZZ_CHECK(std::string(error.what()).find(file_name) != std::string::npos);
  }
  return 0;
}
