// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/digest.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/sha.h>
}

#include <memory>
#include <new>

namespace tembrix::media {

// Hashes the whole input in a single update, using a libavutil context that lives only for this
// call.
std::array<uint8_t, 32> Sha256(std::string_view bytes) {
  struct Freer {
    void operator()(AVSHA* sha) const { av_free(sha); }
  };
  std::unique_ptr<AVSHA, Freer> sha(av_sha_alloc());
  // A failed init also surfaces as bad_alloc, and the unique_ptr frees the context on that path.
  if (!sha || av_sha_init(sha.get(), 256) < 0) throw std::bad_alloc();
  // av_sha_update takes the length as size_t in FFmpeg 5.
  av_sha_update(sha.get(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::array<uint8_t, 32> digest{};
  av_sha_final(sha.get(), digest.data());
  return digest;
}

}  // namespace tembrix::media
