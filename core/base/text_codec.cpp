// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "core/base/text_support.h"

namespace tembrix {
namespace {

// Converts text between UTF-8 and GB18030 through iconv, and checks UTF-8 by hand. Pure ASCII is
// the same in both encodings, so it is returned as a copy before a converter is needed. Other text
// goes through a Converter kept for each thread and direction, which does not fail on bad bytes
// but writes a replacement for them.
bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// One converter per direction and thread; iconv_open is far too slow to call per line.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; each input byte that cannot be converted is skipped and
  // `replacement` is written in its place.
  std::string Convert(std::string_view in, std::string_view replacement) {
    // Puts the descriptor back in its initial state, since it is reused from call to call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    size_t used = 0;
    while (true) {
      char* out_ptr = out.data() + used;
      size_t out_left = out.size() - used;
      const size_t rc = iconv(cd_, in_left ? &in_ptr : nullptr, &in_left, &out_ptr, &out_left);
      used = out.size() - out_left;
      if (rc != static_cast<size_t>(-1)) {
        if (in_left == 0) break;
        continue;
      }
      if (errno == E2BIG) {
        // iconv has already moved in_ptr past what it converted, and `used` counts what it wrote,
        // so the next round goes on from there in the larger buffer.
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL: skip one byte of input
        out.replace(used, std::string::npos, replacement);
        used += replacement.size();
        out.resize(std::max(out.size(), used + in_left * 2 + 16));
        ++in_ptr;
        --in_left;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (in_left == 0) break;
      }
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToLocal(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter converter("GB18030", "UTF-8");
  return converter.Convert(utf8, "?");
}

std::string LocalToUtf8(std::string_view local) {
  if (IsAscii(local)) return std::string(local);
  thread_local Converter converter("UTF-8", "GB18030");
  return converter.Convert(local, "\xEF\xBF\xBD");
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the character's last byte: a character cut off by the end of the
    // text is refused before its missing bytes are read.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if (!IsUtf8ContinuationByte(text[i + k])) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by the number of continuation bytes, to refuse overlong forms: C0 80 decodes to 0,
    // below 0x80.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tembrix
