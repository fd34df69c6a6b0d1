#include "pictures/scenarist_picture.h"

namespace tembrix {

TSubBitmapInfo ScenaristBitmapInfo(const std::string& text, const std::string& file_name,
                                   int32_t width, int32_t height,
                                   const ScenaristSettings& settings) {
  const bool full_screen = settings.picture_size != PictureSize::kTextArea;
  TSubBitmapInfo info;
  info.FileName = file_name;
  info.Width = width;
  info.Height = height;
  info.PixelFormat = TPixelFormat::pf4bit;
  info.BackColor = kWhite;
  info.InnerBorderColor = kRed;
  info.InnerBorderSize = settings.inner_border_size;
  info.OuterBorderColor = kBlue;
  info.OuterBorderSize = settings.outer_border_size;
  info.FontColor = kBlack;  // the font's own colour is not used
  info.FontSize = settings.font.size_points;
  info.FontName = settings.font.face_name;
  info.FontStyle = settings.font.style;
  info.Text = text;
  info.Left = full_screen ? settings.left : 0;
  info.Top = full_screen ? settings.top : 0;
  info.DrawInnerBorder = settings.draw_inner_border;
  info.DrawOuterBorder = settings.draw_outer_border;
  return info;
}

void RenderScenaristPicture(const std::string& text, const std::string& file_name,
                            int32_t width, int32_t height, const ScenaristSettings& settings) {
  RenderSubBitmap(ScenaristBitmapInfo(text, file_name, width, height, settings));
}

}  // namespace tembrix
