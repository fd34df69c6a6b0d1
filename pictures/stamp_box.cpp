#include "pictures/stamp_box.h"

#include <QFontMetrics>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/gui_fonts.h"

namespace tembrix {
namespace {

// Replaces every occurrence of `from` left to right; inserted text is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  size_t start = 0;
  for (size_t found; (found = text.find(from, start)) != std::string::npos;
       start = found + from.size()) {
    result.append(text, start, found - start);
    result.append(to);
  }
  if (start == 0) return;
  result.append(text, start, std::string::npos);
  text = std::move(result);
}

int TextWidth(const QFontMetrics& metrics, const std::string& text) {
  return metrics.horizontalAdvance(QString::fromStdString(text));
}

// The first of the widest names; the empty text for an empty list.
std::string WidestName(const QFontMetrics& metrics, const std::vector<std::string>& names) {
  std::string widest;
  int widest_width = 0;
  for (const std::string& name : names) {
    const int width = TextWidth(metrics, name);
    if (width > widest_width) {
      widest = name;
      widest_width = width;
    }
  }
  return widest;
}

}  // namespace

StampBox MeasureStampBox(const SubtitleFont& font, int32_t border_sum,
                         const StampSettings& stamp) {
  const QFontMetrics metrics(SubtitleQFont(font.face_name, font.size_points, font.style));
  // Equal widths choose the PM symbol.
  const std::string& am_pm = TextWidth(metrics, stamp.am_symbol) > TextWidth(metrics, stamp.pm_symbol)
                                 ? stamp.am_symbol
                                 : stamp.pm_symbol;
  const std::string month = WidestName(metrics, stamp.month_names);
  const std::string weekday = WidestName(metrics, stamp.weekday_names);

  // The placeholders in the order the template expansion replaces them.
  const std::pair<std::string_view, std::string_view> widest_values[] = {
      {"{H}", "00"},    {"{HH}", "00"}, {"{h}", "00"},   {"{hh}", "00"},  {"{M}", "00"},
      {"{MM}", "00"},   {"{m}", "00"},  {"{mm}", "00"},  {"{S}", "00"},   {"{SS}", "00"},
      {"{s}", "00"},    {"{ss}", "00"}, {"{AM}", am_pm}, {"{PM}", am_pm}, {"{Y}", "0000"},
      {"{y}", "0000"},  {"{N}", "00"},  {"{NN}", "00"},  {"{n}", month},  {"{D}", "00"},
      {"{DD}", "00"},   {"{d}", "00"},  {"{dd}", "00"},  {"{DW}", weekday},
      {"{dw}", weekday},
  };

  int64_t max_width = 0;
  for (std::string line : stamp.template_lines) {
    for (const auto& [placeholder, value] : widest_values) ReplaceAll(line, placeholder, value);
    max_width = std::max<int64_t>(max_width, TextWidth(metrics, line));
  }
  // The text cell height is the same for every string of the font.
  const int64_t text_height = metrics.height();
  const int64_t b = border_sum;
  const int64_t lines = static_cast<int64_t>(stamp.template_lines.size());
  return StampBox{static_cast<int32_t>(max_width + 2 * b + 4),
                  static_cast<int32_t>((text_height + 2 * b + 4) * lines)};
}

}  // namespace tembrix
