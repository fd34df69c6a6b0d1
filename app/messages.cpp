// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <vector>

namespace tembrix::app {
namespace {

constexpr const char* kContext = "tembrix::app::Messages";

// The messages at a line of a list end in a message of their own, translated too.
constexpr const char* kAtListLine = QT_TRANSLATE_NOOP("tembrix::app::Messages", "%1: line %2: %3");
constexpr const char* kAtLine = QT_TRANSLATE_NOOP("tembrix::app::Messages", "line %1: %2");

// The messages, with %1, %2, ... for what varies. Longer forms come before the shorter
// forms they begin with.
constexpr const char* kMessages[] = {
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1: %2"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1 (%2)"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot open file %1"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot read file %1: %2"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot read file %1 (%2)"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot create file %1 (%2)"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Cannot create file %1"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Unable to write to %1 (%2)"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Unable to write to %1"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "'%1' is not a valid integer value"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Invalid file name - %1"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one "
                      "from a DV video"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "%1 was not finished (no end-frame line): its last record only ends it"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "%1 has too few one-second steps to tell its video standard: PAL is used"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "the subtitle file %1 is the date-time list itself"),
    // A scan's warnings about the dates, told after the file's name on the command line.
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "no recording date found in any frame"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "the dates in its frames were written by FFmpeg's DV muxer, not by the "
                      "camcorder; copy with `-f rawvideo` to keep the camcorder's"),
    kAtListLine,
    kAtLine,
};

// The reasons that follow a file's name, from the system and the media reader.
constexpr const char* kReasons[] = {
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "No such file or directory"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Permission denied"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "No space left on device"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Is a directory"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Not a directory"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Read-only file system"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "File name too long"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Input/output error"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "Invalid data found when processing input"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "not a media file (%1)"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV video stream"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "no DV frames"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "it holds %1 video, not DV"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "it holds no video"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "it is %1, not AVI, DV, QuickTime/MP4 or Matroska"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages", "out of memory"),
    QT_TRANSLATE_NOOP("tembrix::app::Messages",
                      "a symbolic link: a batch does not follow links at the names it gives "
                      "its outputs"),
};

struct Pattern {
  const char* source;
  QRegularExpression match;
};

// "Cannot open file %1 (%2)" as "^Cannot open file (.*) \((.*)\)$".
std::vector<Pattern> Patterns(const auto& sources) {
  static const QRegularExpression kPlaceholder(QStringLiteral("%[1-9]"));
  std::vector<Pattern> patterns;
  for (const char* source : sources) {
    const QString text = QString::fromUtf8(source);
    QString expression = QStringLiteral("^");
    qsizetype at = 0;
    for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch placeholder = it.next();
      expression += QRegularExpression::escape(text.mid(at, placeholder.capturedStart() - at));
      expression += QStringLiteral("(.*)");
      at = placeholder.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(at)) + QLatin1Char('$');
    patterns.push_back(
        {source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
  }
  return patterns;
}

// `text` in the installed language when it matches one of `patterns`, its parts that
// are reasons translated as well; nothing when it matches none.
std::optional<QString> Translated(const QString& text, const std::vector<Pattern>& patterns);

QString Reason(const QString& text) {
  static const std::vector<Pattern> reasons = Patterns(kReasons);
  return Translated(text, reasons).value_or(text);
}

bool EndsInAMessage(const char* source) { return source == kAtListLine || source == kAtLine; }

QString Message(const QString& text);

std::optional<QString> Translated(const QString& text, const std::vector<Pattern>& patterns) {
  for (const Pattern& pattern : patterns) {
    const QRegularExpressionMatch match = pattern.match.match(text);
    if (!match.hasMatch()) continue;
    const QString shown = QCoreApplication::translate(kContext, pattern.source);
    QStringList parts;
    for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
      const bool tail = i == match.lastCapturedIndex() && EndsInAMessage(pattern.source);
      parts << (tail ? Message(match.captured(i)) : Reason(match.captured(i)));
    }
    // In one pass, so that a "%2" in a file's name stays as it is.
    switch (parts.size()) {
      case 0:
        return shown;
      case 1:
        return shown.arg(parts[0]);
      case 2:
        return shown.arg(parts[0], parts[1]);
      default:
        return shown.arg(parts[0], parts[1], parts[2]);
    }
  }
  return std::nullopt;
}

QString Message(const QString& text) {
  static const std::vector<Pattern> messages = Patterns(kMessages);
  return Translated(text, messages).value_or(text);
}

}  // namespace

QString ShownMessage(const QString& message) {
  QStringList lines = message.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    // Untranslated, a line stays byte for byte as the core wrote it.
    if (QCoreApplication::translate(kContext, kMessages[0]) == QLatin1String(kMessages[0])) break;
    line = Message(line);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tembrix::app
