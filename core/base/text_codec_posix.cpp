// SPDX-License-Identifier: GPL-3.0-or-later
// GB18030 through the C library's iconv (glibc).
#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "core/base/text_codec_tables.h"

namespace tembrix {
namespace {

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

std::string Gb18030FromUtf8(std::string_view utf8) {
  thread_local Converter converter("GB18030", "UTF-8");
  return converter.Convert(utf8, "?");
}

std::string Utf8FromGb18030(std::string_view local) {
  thread_local Converter converter("UTF-8", "GB18030");
  return converter.Convert(local, "\xEF\xBF\xBD");
}

}  // namespace tembrix
