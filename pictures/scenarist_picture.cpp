// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/scenarist_picture.h"

namespace tembrix {

// Translates the Scenarist settings into a drawing spec, which RenderScenaristPicture passes
// straight to RenderSubBitmap and RenderSpumuxPicture draws into an indexed picture instead.
SubtitlePictureSpec ScenaristBitmapInfo(const std::string& text, const std::string& file_name,
                                        int32_t width, int32_t height,
                                        const ScenaristSettings& settings) {
  // Any size other than kTextArea counts as full screen, including one added to the enum later.
  const bool full_screen = settings.picture_size != PictureSize::kTextArea;
  SubtitlePictureSpec info;
  info.file_name = file_name;
  info.width = width;
  info.height = height;

  // These four are keys, not the settings' colors: RenderSpumuxPicture recolors the table entries
  // of exactly these constants and leaves the rest transparent, so change both together.
  info.back_color = kWhite;
  info.inner_border_color = kRed;
  info.inner_border_size = settings.inner_border_size;
  info.outer_border_color = kBlue;
  info.outer_border_size = settings.outer_border_size;
  info.font_color = kBlack;  // the font's own color is not used
  info.font_size = settings.font.size_points;
  info.font_name = settings.font.face_name;
  info.font_style = settings.font.style;
  info.text = text;
  // A stored left of 40 gives 0 in text-area mode.
  info.left = full_screen ? settings.left : 0;
  info.top = full_screen ? settings.top : 0;
  info.draw_inner_border = settings.draw_inner_border;
  info.draw_outer_border = settings.draw_outer_border;
  return info;
}

void RenderScenaristPicture(const std::string& text, const std::string& file_name, int32_t width,
                            int32_t height, const ScenaristSettings& settings) {
  RenderSubBitmap(ScenaristBitmapInfo(text, file_name, width, height, settings));
}

}  // namespace tembrix
