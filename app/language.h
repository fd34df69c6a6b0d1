// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the window: Chinese, the language its texts are written in, or
// English. Chosen from the system's locale unless the user picked one on the about page,
// which is remembered.

#include <memory>
#include <optional>

class QTranslator;

namespace tembrix::app {

enum class Language { kChinese, kEnglish };

// From LC_ALL, LC_MESSAGES and LANG, the first that is set: Chinese for zh_*, English
// for any other.
Language SystemLanguage();
// The language the user picked on the about page, if any.
std::optional<Language> SavedLanguage();
void SaveLanguage(Language language);
// The saved language, or the system's.
Language ChosenLanguage();

// Whether the Chinese month and weekday names have been offered once (at a first start
// in Chinese), remembered with the language.
bool DateNamesOffered();
void SaveDateNamesOffered();

// The window's translation for `language` and Qt's own (dialogs, buttons), installed in
// the application while this object lives. Make it before the window.
class Translations {
 public:
  explicit Translations(Language language);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

 private:
  std::unique_ptr<QTranslator> window_;
  std::unique_ptr<QTranslator> qt_;
};

}  // namespace tembrix::app
