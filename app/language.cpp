// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace tembrix::app {
namespace {

// Chooses between Chinese and English and installs the matching translations. A saved choice wins
// over the environment's locale variables, and English is the last resort. Choices are kept in the
// user's tembrix INI file, which also holds the dialogs' last folders. A Translations object keeps
// its catalogs in force for as long as it lives.
constexpr const char* kLanguageKey = "language";
constexpr const char* kDateNamesOfferedKey = "chineseDateNamesOffered";

// Each call makes a short-lived object, whose destructor writes out any change.
QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tembrix"),
                   QStringLiteral("tembrix"));
}

}  // namespace

Language SystemLanguage() {
  // The first variable that is not empty decides, in the locale's order of precedence: LC_ALL=C
  // with LANG=zh_CN.UTF-8 gives English.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty()) continue;
    return value.startsWith("zh") ? Language::kChinese : Language::kEnglish;
  }
  return Language::kEnglish;
}

std::optional<Language> SavedLanguage() {
  const QString saved = Settings().value(QLatin1String(kLanguageKey)).toString();
  if (saved == QLatin1String("zh_CN")) return Language::kChinese;
  if (saved == QLatin1String("en")) return Language::kEnglish;
  // A missing or unknown value counts as no choice, so ChosenLanguage falls back to the system's.
  return std::nullopt;
}

void SaveLanguage(Language language) {
  Settings().setValue(QLatin1String(kLanguageKey), language == Language::kChinese
                                                       ? QStringLiteral("zh_CN")
                                                       : QStringLiteral("en"));
}

Language ChosenLanguage() { return SavedLanguage().value_or(SystemLanguage()); }

bool DateNamesOffered() { return Settings().value(QLatin1String(kDateNamesOfferedKey)).toBool(); }

void SaveDateNamesOffered() { Settings().setValue(QLatin1String(kDateNamesOfferedKey), true); }

Translations::Translations(Language language)
    : window_(std::make_unique<QTranslator>()), qt_(std::make_unique<QTranslator>()) {
  // The window's texts are Chinese; its Chinese catalog holds the core's messages.
  const QString window_file = language == Language::kChinese
                                  ? QStringLiteral(":/i18n/tembrix_zh_CN.qm")
                                  : QStringLiteral(":/i18n/tembrix_en.qm");
  // If the catalog does not load, the texts stay as written in the source.
  if (window_->load(window_file)) QCoreApplication::installTranslator(window_.get());
  // Qt's own texts are English.
  if (language == Language::kChinese &&
      qt_->load(QStringLiteral("qtbase_zh_CN"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt_.get());
  }
}

// Qt does not own installed translators, so they are taken out before their memory goes; removing
// one that was never installed does nothing.
Translations::~Translations() {
  QCoreApplication::removeTranslator(window_.get());
  QCoreApplication::removeTranslator(qt_.get());
}

}  // namespace tembrix::app
