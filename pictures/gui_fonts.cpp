// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/gui_fonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "pictures/shipped_fonts.h"

namespace tembrix {
namespace {

// Debian's Chinese sans-serif face, from the fonts-wqy-zenhei package.
constexpr const char* kChineseFallbackFace = "WenQuanYi Zen Hei";

void InstallFaceSubstitutions() {
  for (const char* windows_face : {"黑体", "宋体", "SimHei", "SimSun"}) {
    QFont::insertSubstitution(QString::fromUtf8(windows_face),
                              QString::fromUtf8(kChineseFallbackFace));
  }
}

QtMessageHandler previous_message_handler = nullptr;

// Qt complains when the session has no runtime folder, which a headless command line
// does not need; every other message goes on as before.
void QuietStartupMessages(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previous_message_handler != nullptr) {
    previous_message_handler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void EnsureGuiApplication() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QCoreApplication::instance() == nullptr) {
      // QCoreApplication keeps references to argc and argv for its whole life.
      static int argc = 3;
      static char arg0[] = "tembrix";
      static char arg1[] = "-platform";
      static char arg2[] = "offscreen";
      static char* argv[] = {arg0, arg1, arg2, nullptr};
      // Never destroyed: Qt's own globals may go before it at exit. The application
      // object stays reachable through QCoreApplication::instance().
      previous_message_handler = qInstallMessageHandler(QuietStartupMessages);
      new QGuiApplication(argc, argv);
      qInstallMessageHandler(previous_message_handler);
    }
    LoadShippedFonts();
    InstallFaceSubstitutions();
  });
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    throw std::logic_error("drawing subtitle pictures needs a QGuiApplication");
  }
}

int PointsToPixels(int points) {
  // Rounded half away from zero, as Windows' MulDiv does.
  const long long scaled = static_cast<long long>(points) * 96;
  const long long pixels = scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
  return static_cast<int>(std::clamp<long long>(pixels, INT_MIN, INT_MAX));
}

QFont SubtitleQFont(const std::string& face_name, int size_points, const FontStyle& style) {
  EnsureGuiApplication();
  QFont font(QString::fromStdString(face_name));
  // A size below one pixel cannot be drawn; the smallest font is one pixel high.
  font.setPixelSize(std::max(1, PointsToPixels(size_points)));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  font.setStrikeOut(style.strike_out);
  font.setKerning(false);  // the width of a text is the sum of its glyphs' advances
  font.setStyleStrategy(QFont::NoAntialias);
  // Hinted vertically only, as fontconfig's default on Debian has it: the glyphs keep
  // their outlines' advances, on every system alike (Windows' default hints fully).
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace tembrix
