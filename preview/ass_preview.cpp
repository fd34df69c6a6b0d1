// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/ass_preview.h"

extern "C" {
#include <ass/ass.h>
}

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/errors.h"
#include "media/libass_fonts.h"

namespace tembrix {
namespace {

// One library and renderer for the whole program: setting up the font lookup costs far
// more than drawing a subtitle.
class AssRenderer {
 public:
  // Setup order matters: the library comes first because the renderer is made from it, and the
  // font folder is set before the renderer's font lookup is built.
  AssRenderer() : library_(ass_library_init()) {
    if (library_ == nullptr) throw Error(Message(MessageId::kLibassSetup));
    // An empty callback replaces libass's own handler, which would print its messages to stderr.
    ass_set_message_cb(
        library_, [](int, const char*, va_list, void*) {}, nullptr);
    ass_set_extract_fonts(library_, 1);
    const media::LibassFonts fonts = media::ShippedLibassFonts();
    if (!fonts.folder.empty()) ass_set_fonts_dir(library_, fonts.folder.c_str());
    renderer_ = ass_renderer_init(library_);
    if (renderer_ == nullptr) throw Error(Message(MessageId::kLibassSetup));
    // The final 1 makes libass build its font lookup now, so that this cost falls in the
    // constructor and not in a drawing.
    ass_set_fonts(renderer_, nullptr, fonts.family.empty() ? nullptr : fonts.family.c_str(),
                  ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
  }
  // The renderer was made from the library, so it is released first.
  ~AssRenderer() {
    if (renderer_ != nullptr) ass_renderer_done(renderer_);
    ass_library_done(library_);
  }
  // The object owns two raw handles; a copy would release them a second time.
  AssRenderer(const AssRenderer&) = delete;
  AssRenderer& operator=(const AssRenderer&) = delete;

  void Draw(QImage& frame, const std::string& script, int64_t time_ms) {
    // ass_read_memory takes a pointer to non-const bytes, so it works on this copy and the
    // caller's script stays untouched.
    std::vector<char> bytes(script.begin(), script.end());
    ASS_Track* track =
        ass_read_memory(library_, bytes.data(), bytes.size(), const_cast<char*>("UTF-8"));
    if (track == nullptr) throw Error(Message(MessageId::kLibassCannotRead));
    const std::unique_ptr<ASS_Track, void (*)(ASS_Track*)> owner(track, ass_free_track);
    // Set for each drawing, as one renderer serves frames of differing sizes.
    ass_set_frame_size(renderer_, frame.width(), frame.height());
    int changed = 0;
    for (const ASS_Image* image = ass_render_frame(renderer_, track, time_ms, &changed);
         image != nullptr; image = image->next) {
      Blend(frame, *image);
    }
  }

 private:
  // The image's color at its alpha times each mask value, as FFmpeg blends it.
  static void Blend(QImage& frame, const ASS_Image& image) {
    // The color is packed as RRGGBBTT, TT being transparency: 0xFF000040 gives red 255 and opacity
    // 255 - 64 = 191.
    const int red = static_cast<int>(image.color >> 24);
    const int green = static_cast<int>((image.color >> 16) & 0xFF);
    const int blue = static_cast<int>((image.color >> 8) & 0xFF);
    const int opacity = 255 - static_cast<int>(image.color & 0xFF);
    for (int y = 0; y < image.h; ++y) {
      const int frame_y = image.dst_y + y;
      if (frame_y < 0 || frame_y >= frame.height()) continue;
      uint8_t* row = frame.scanLine(frame_y);
      // Rows lie stride bytes apart, which can be more than the w bytes that count.
      const unsigned char* mask = image.bitmap + static_cast<ptrdiff_t>(y) * image.stride;
      for (int x = 0; x < image.w; ++x) {
        const int frame_x = image.dst_x + x;
        if (frame_x < 0 || frame_x >= frame.width() || mask[x] == 0) continue;
        // Adding 127 rounds to nearest: mask 128 at opacity 191 gives (24448 + 127) / 255 = 96.
        const int alpha = (mask[x] * opacity + 127) / 255;
        uint8_t* pixel = row + 3 * frame_x;
        pixel[0] = static_cast<uint8_t>((pixel[0] * (255 - alpha) + red * alpha + 127) / 255);
        pixel[1] = static_cast<uint8_t>((pixel[1] * (255 - alpha) + green * alpha + 127) / 255);
        pixel[2] = static_cast<uint8_t>((pixel[2] * (255 - alpha) + blue * alpha + 127) / 255);
      }
    }
  }

  ASS_Library* library_;
  ASS_Renderer* renderer_ = nullptr;
};

}  // namespace

void DrawAssScript(QImage& frame, const std::string& script, int64_t time_ms) {
  static std::mutex mutex;
  // Taken before the static renderer is reached, so that drawings, which share its state, run one
  // at a time. If its constructor throws, the next call tries again.
  std::lock_guard lock(mutex);
  static AssRenderer renderer;
  // Blend steps three bytes a pixel in red, green, blue order, which holds just for RGB888.
  if (frame.format() != QImage::Format_RGB888) frame.convertTo(QImage::Format_RGB888);
  renderer.Draw(frame, script, time_ms);
}

}  // namespace tembrix
