// SPDX-License-Identifier: GPL-3.0-or-later
// The window's texts in the user's language: what a screen reader says for every
// control, captions that fit their controls, and the language chosen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/language.h"
#include "tests/app/window_test_support.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using app::Language;
using testing::Q;
using testing::TempDir;
using testing::WindowUnderTest;

// The environment of a test, restored afterwards.
class Environment {
 public:
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
      if (value == nullptr) {
        qunsetenv(name);
      } else {
        qputenv(name, value);
      }
    }
  }
  ~Environment() {
    for (const auto& [name, value, set] : saved_) {
      if (set) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    }
  }

 private:
  std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

// Runs `check` once for each language, with the window made in it.
void ForEachLanguage(const std::function<void(const WindowUnderTest&)>& check) {
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    SCOPED_TRACE(language == Language::kChinese ? "Chinese" : "English");
    testing::EnsureApplication();
    const app::Translations translations(language);
    WindowUnderTest w;
    check(w);
  }
}

// What a screen reader is told for `widget`: the name of its accessible interface. A
// part of a spin box or an editable list is said as the whole.
QString SpokenName(QWidget* widget) {
  for (QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    if (qobject_cast<QAbstractSpinBox*>(outer) != nullptr ||
        qobject_cast<QComboBox*>(outer) != nullptr) {
      widget = outer;
    }
  }
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr) return {};
  // A list's name on Linux is its value: it is said by the label it is labelled by.
  if (accessible->role() == QAccessible::ComboBox) {
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
      if (!label->text(QAccessible::Name).trimmed().isEmpty()) {
        return label->text(QAccessible::Name).trimmed();
      }
    }
    return widget->accessibleName().trimmed();
  }
  return accessible->text(QAccessible::Name).trimmed();
}

// Every control a user can reach with the keyboard, on every page and option page, and
// the picture buttons of the file boxes, which are reached with the mouse.
std::vector<QWidget*> Controls(const WindowUnderTest& w) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : w.window->findChildren<QWidget*>()) {
    const bool keyboard = (widget->focusPolicy() & Qt::TabFocus) != 0;
    const bool picture_button = qobject_cast<QToolButton*>(widget) != nullptr &&
                                qobject_cast<QLineEdit*>(widget->parentWidget()) != nullptr;
    if (keyboard || picture_button) controls.push_back(widget);
  }
  return controls;
}

void ExpectEveryControlNamed(const WindowUnderTest& w) {
  const std::vector<QWidget*> controls = Controls(w);
  EXPECT_GT(controls.size(), 50u);
  for (QWidget* control : controls) {
    EXPECT_FALSE(SpokenName(control).isEmpty())
        << control->metaObject()->className() << " " << control->objectName().toStdString()
        << " in " << control->parentWidget()->objectName().toStdString();
  }
}

TEST(WindowTexts, EveryControlHasANameAScreenReaderSaysInBothLanguages) {
  ForEachLanguage(ExpectEveryControlNamed);
  WindowUnderTest w;
  // The picture buttons say what they do, not the group they stand in.
  const struct {
    const char* control;
    const char* name;
  } cases[] = {
      {"buOpenSubOptions", "打开预设"},
      {"buSaveSubOptions", "保存预设"},
      {"buHelp", "帮助"},
      {"edDVAVI", "DV AVI 文件"},
      {"cbSubShow", "时间标志显示变化的单位:"},
      {"ud2Left", "字幕位置 左"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpokenName(w.Find<QWidget>(c.control)).toStdString(), c.name);
  }
  for (const char* box : {"edDVAVI", "edDVDT", "edSubDT", "edSubFile", "edPicsFolder"}) {
    auto* button = w.Find<QWidget>(box)->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << box;
    EXPECT_EQ(SpokenName(button), "浏览") << box;
  }
}

// Each caption fits its control at the window's fixed geometry: a label or a button is
// as wide and high as its text wants, and a label stays clear of the controls beside it
// and inside its page.
void ExpectCaptionsFit(const WindowUnderTest& w) {
  int checked = 0;
  for (QWidget* widget : w.window->findChildren<QWidget*>()) {
    auto* label = qobject_cast<QLabel*>(widget);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    const bool captioned = (label != nullptr && !label->text().isEmpty()) ||
                           (button != nullptr && !button->text().isEmpty() &&
                            qobject_cast<QLineEdit*>(button->parentWidget()) == nullptr);
    if (!captioned || qobject_cast<QStatusBar*>(widget->parentWidget()) != nullptr) continue;
    const QString text = label != nullptr ? label->text() : button->text();
    const std::string where = text.toStdString() + " (" + widget->objectName().toStdString() + ")";
    // A push or tool button's text with the style's margins; the style's smallest button
    // (80 pixels for Fusion) is no caption of ours. A wrapping label takes its lines.
    QSize wanted = widget->sizeHint();
    if (qobject_cast<QPushButton*>(widget) != nullptr ||
        qobject_cast<QToolButton*>(widget) != nullptr) {
      wanted =
          QSize(widget->fontMetrics().horizontalAdvance(text) + 8, widget->fontMetrics().height());
    } else if (label != nullptr && label->wordWrap()) {
      wanted = QSize(widget->width(), label->heightForWidth(widget->width()));
    }
    EXPECT_LE(wanted.width(), widget->width()) << where;
    EXPECT_LE(wanted.height(), widget->height()) << where;
    // Inside the window (a page not shown has no size of its own yet).
    const QRect in_window(widget->mapTo(w.window.get(), QPoint(0, 0)), widget->size());
    EXPECT_TRUE(w.window->rect().contains(in_window)) << where;
    if (label != nullptr && label->objectName() != "laAbout") {
      for (QWidget* other :
           widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == widget || !other->isVisibleTo(widget->parentWidget()) ||
            qobject_cast<QLabel*>(other) != nullptr) {
          continue;
        }
        EXPECT_FALSE(other->geometry().intersects(widget->geometry()))
            << where << " runs into " << other->objectName().toStdString();
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 35);
  // A table's headings fit their columns.
  for (QHeaderView* header : w.window->findChildren<QHeaderView*>()) {
    for (int c = 0; c < header->count(); ++c) {
      EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c))
          << header->model()->headerData(c, header->orientation()).toString().toStdString();
    }
  }
}

TEST(WindowTexts, CaptionsFitTheirControlsInBothLanguages) {
  ForEachLanguage([](const WindowUnderTest& w) {
    // The Scenarist button shows only with its type.
    w.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
    ExpectCaptionsFit(w);
  });
}

// The language follows the system's locale unless one was picked on the about page.
TEST(WindowTexts, TheLanguageComesFromTheLocaleOrTheAboutPage) {
  TempDir config;
  const Environment isolated{{"XDG_CONFIG_HOME", config.Path().c_str()}};
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  } cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::kChinese},
      {nullptr, nullptr, "zh_TW.UTF-8", Language::kChinese},
      {nullptr, nullptr, "en_US.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "de_DE.UTF-8", Language::kEnglish},
      {nullptr, nullptr, nullptr, Language::kEnglish},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::kChinese},
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::kEnglish},
  };
  for (const auto& c : cases) {
    const Environment locale{
        {"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}};
    EXPECT_EQ(app::SystemLanguage(), c.language) << (c.lang ? c.lang : "-");
    EXPECT_EQ(app::ChosenLanguage(), c.language);
  }

  const Environment english{{"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "en_US.UTF-8"}};
  testing::EnsureApplication();
  {
    const app::Translations translations(app::ChosenLanguage());
    WindowUnderTest w;
    auto* language = w.Find<QComboBox>("cbLanguage");
    EXPECT_EQ(language->currentText(), "English");
    language->setCurrentIndex(0);
    emit language->activated(0);
    ASSERT_EQ(w.dialogs->informations.size(), 1u);
    EXPECT_EQ(w.dialogs->informations[0], "下次启动 Tembrix 时使用中文。");
  }
  // Remembered for the next start, over the locale.
  EXPECT_EQ(app::SavedLanguage(), Language::kChinese);
  EXPECT_EQ(app::ChosenLanguage(), Language::kChinese);
  const app::Translations translations(app::ChosenLanguage());
  WindowUnderTest w;
  EXPECT_EQ(w.Find<QComboBox>("cbLanguage")->currentText(), "中文");
  EXPECT_EQ(w.Find<QPushButton>("buDVDTStart")->text(), "开始");
}

// Under LANG=en_US.UTF-8 the window speaks English.
TEST(WindowTexts, UnderAnEnglishLocaleTheCaptionsAreEnglish) {
  TempDir config;
  const Environment english{{"XDG_CONFIG_HOME", config.Path().c_str()},
                            {"LC_ALL", nullptr},
                            {"LC_MESSAGES", nullptr},
                            {"LANG", "en_US.UTF-8"}};
  testing::EnsureApplication();
  const app::Translations translations(app::ChosenLanguage());
  WindowUnderTest w;
  auto* pages = w.Find<QTabWidget>("pcMain");
  EXPECT_EQ(pages->tabText(0), "1. Read DV dates");
  EXPECT_EQ(pages->tabText(1), "2. Subtitles");
  EXPECT_EQ(pages->tabText(pages->count() - 1), "About");
  EXPECT_EQ(w.Find<QPushButton>("buDVDTStart")->text(), "Start");
  EXPECT_EQ(w.Find<QPushButton>("buDVDTStop")->text(), "Stop");
  EXPECT_EQ(w.Find<QGroupBox>("gbOptions")->title(), "Options");
  EXPECT_EQ(w.Find<QCheckBox>("cb2IBDraw")->text(), "Inner");
  EXPECT_EQ(w.Find<QComboBox>("cbSubShow")->itemText(0), "second");
  EXPECT_EQ(w.Find<QComboBox>("cbSubUndated")->itemText(2), "Keep previous");
  EXPECT_EQ(SpokenName(w.Find<QWidget>("buHelp")), "Help");
  EXPECT_EQ(SpokenName(w.Find<QWidget>("edDVAVI")->findChild<QToolButton*>()), "Browse");
  // No Chinese is left in what the window shows or says: captions, tips, list items,
  // group and tab titles, and the names a screen reader says.
  const auto expect_english = [](const QString& text, QWidget* widget) {
    for (QChar c : text) {
      if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) {
        ADD_FAILURE() << text.toStdString() << " (" << widget->objectName().toStdString() << ")";
        return;
      }
    }
  };
  for (QWidget* widget : w.window->findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) expect_english(label->text(), widget);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      expect_english(button->text(), widget);
    if (auto* group = qobject_cast<QGroupBox*>(widget)) expect_english(group->title(), widget);
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) expect_english(tabs->tabText(i), widget);
    }
    // The language list names each language in itself.
    if (auto* list = qobject_cast<QComboBox*>(widget); list && list->objectName() != "cbLanguage") {
      for (int i = 0; i < list->count(); ++i) expect_english(list->itemText(i), widget);
    }
    expect_english(widget->toolTip(), widget);
    expect_english(widget->accessibleName(), widget);
    expect_english(widget->accessibleDescription(), widget);
  }
  for (QWidget* control : Controls(w)) expect_english(SpokenName(control), control);
  // The core's messages stay as the core words them.
  w.Find<QLineEdit>("edDVAVI")->setText(QStringLiteral("/nonexistent/tape.avi"));
  w.Find<QLineEdit>("edDVDT")->setText(Q(config.File("tape.dvdt")));
  w.Click("buDVDTStart");
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_TRUE(w.dialogs->errors[0].startsWith("Cannot open file /nonexistent/tape.avi"))
      << w.dialogs->errors[0].toStdString();
}

// What is left of a Chinese window's text once the names that stay as they are
// (formats, standards, programs, placeholders, file patterns, language codes, the zone
// database's names) are taken out: the Latin words that should have been Chinese, joined
// by blanks.
QString LatinWordsOf(const QString& text) {
  static const QRegularExpression names(QStringLiteral(
      "\\{[A-Za-z]+\\}|\\*\\.[A-Za-z0-9*]+|\\b[A-Z][A-Za-z_]+(/[A-Za-z0-9_+-]+)+|"
      "\\b(UTC|x264|MicroDVD|SRT|WebVTT|ASS|MP4|Matroska|DV|AVI|DT|"
      "DateTime|PAL|NTSC|TV|AM|PM|Sonic|Scenarist|NT|ReelDVD|spumux|dvdauthor|DVD|BMP|ISO|chi|"
      "eng|und|Tembrix|FFmpeg|libass|mpv|VLC|SubRip|Advanced|SubStation|Alpha|QuickTime|Linux|GPL|"
      "T)\\b"));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QString rest = text;
  rest.remove(names);
  QStringList words;
  for (const QRegularExpressionMatch& match : word.globalMatch(rest)) words << match.captured();
  return words.join(QLatin1Char(' '));
}

// Every text the window shows or says in the main flow: captions, tips, list items,
// group, tab and column titles, screen reader names, the titles and filters of its file
// dialogs (each subtitle type's, each preset item's) and its help boxes.
std::vector<std::pair<QString, std::string>> MainFlowTexts(const WindowUnderTest& w) {
  std::vector<std::pair<QString, std::string>> texts;  // text, where
  const auto walk = [&] {
    for (QWidget* widget : w.window->findChildren<QWidget*>()) {
      const std::string where = widget->objectName().toStdString();
      if (auto* label = qobject_cast<QLabel*>(widget)) texts.emplace_back(label->text(), where);
      if (auto* button = qobject_cast<QAbstractButton*>(widget))
        texts.emplace_back(button->text(), where);
      if (auto* group = qobject_cast<QGroupBox*>(widget)) texts.emplace_back(group->title(), where);
      if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) texts.emplace_back(tabs->tabText(i), where);
      }
      if (auto* list = qobject_cast<QComboBox*>(widget);
          list && list->objectName() != "cbLanguage") {
        for (int i = 0; i < list->count(); ++i) texts.emplace_back(list->itemText(i), where);
      }
      if (auto* header = qobject_cast<QHeaderView*>(widget)) {
        for (int c = 0; c < header->count(); ++c)
          texts.emplace_back(header->model()->headerData(c, header->orientation()).toString(),
                             where);
      }
      texts.emplace_back(widget->toolTip(), where);
      texts.emplace_back(widget->accessibleName(), where);
      texts.emplace_back(widget->accessibleDescription(), where);
    }
    for (QWidget* control : Controls(w)) texts.emplace_back(SpokenName(control), "spoken");
  };
  walk();
  // The dialogs of the main flow: the files of page 1, every preset to open and save, the
  // subtitle file of each type, the pictures folder, the help boxes and page 3's inputs
  // and output folder.
  for (const char* box : {"edDVAVI", "edDVDT", "edPicsFolder", "edArcOutDir"}) {
    w.dialogs->file_answers = {std::nullopt};
    w.dialogs->folder_answers = {std::nullopt};
    w.Find<QLineEdit>(box)->findChild<QToolButton*>()->click();
  }
  for (const char* button : {"buArcAddFiles", "buArcAddFolder"}) {
    w.dialogs->file_answers = {std::nullopt};
    w.dialogs->folder_answers = {std::nullopt};
    w.Find<QPushButton>(button)->click();
  }
  w.Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  auto* type = w.Find<QComboBox>("cbSubType");
  for (int i = 0; i < type->count(); ++i) {
    type->setCurrentIndex(i);
    w.dialogs->file_answers = {std::nullopt};
    w.Find<QLineEdit>("edSubFile")->findChild<QToolButton*>()->click();
    walk();
  }
  for (const char* option_page : {"buOptions1", "buOptions3"}) {
    type->setCurrentIndex(1);
    w.Click(option_page);
    w.Click("buHelp");
    for (const char* menu : {"buOpenSubOptions", "buSaveSubOptions"}) {
      for (QAction* action : w.Find<QToolButton>(menu)->menu()->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        texts.emplace_back(action->text(), menu);
        w.dialogs->file_answers = {std::nullopt};
        action->trigger();
      }
    }
  }
  for (const app::FileDialogRequest& request : w.dialogs->open_requests) {
    texts.emplace_back(request.title, "open dialog");
    texts.emplace_back(request.filter, "open dialog");
  }
  for (const app::FileDialogRequest& request : w.dialogs->save_requests) {
    texts.emplace_back(request.title, "save dialog");
    texts.emplace_back(request.filter, "save dialog");
  }
  EXPECT_GE(w.dialogs->open_requests.size(), 7u);
  EXPECT_GE(w.dialogs->save_requests.size(), 8u);
  // The preview of a list with a record without a date, on its first record and on the
  // undated one.
  TempDir dir;
  std::filesystem::copy_file(testing::DvFixture("pal.dv"), dir.File("tape.dv"));
  testing::WriteFileBytes(dir.File("tape.dvdt"),
                          "00000001 03 12 25 14 30 05\r\n00000026 00 00 00 00 00 00\r\n"
                          "00000051 03 12 25 14 30 07\r\n00000075");
  w.Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  type->setCurrentIndex(0);
  w.Find<QLineEdit>("edSubDT")->setText(Q(dir.File("tape.dvdt")));
  w.Click("buSubPreview");
  auto* preview = w.window->findChild<QWidget*>(QStringLiteral("fmPreview"));
  EXPECT_NE(preview, nullptr);
  if (preview != nullptr) {
    auto* record = preview->findChild<QLabel*>(QStringLiteral("lbPreviewRecord"));
    EXPECT_TRUE(testing::WaitUntil([&] { return !record->text().isEmpty(); }));
    texts.emplace_back(preview->windowTitle(), "preview");
    walk();
    preview->findChild<QToolButton*>(QStringLiteral("buPreviewNext"))->click();
    EXPECT_TRUE(testing::WaitUntil([&] { return record->text().contains(QStringLiteral("2/3")); }));
    walk();
    preview->close();
  }
  for (const QString& text : w.dialogs->informations) texts.emplace_back(text, "information");
  for (const QString& text : w.dialogs->folder_texts) texts.emplace_back(text, "folder dialog");
  EXPECT_EQ(w.dialogs->folder_texts.size(), 3u);
  EXPECT_EQ(w.dialogs->informations.size(), 2u);
  return texts;
}

// The Chinese window's texts are Chinese but for the names that stay as they are.
TEST(WindowTexts, TheChineseWindowHasNoEnglishTextOfItsOwn) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  WindowUnderTest w;
  const std::vector<std::pair<QString, std::string>> texts = MainFlowTexts(w);
  for (const auto& [text, where] : texts) {
    EXPECT_EQ(LatinWordsOf(text).toStdString(), "") << text.toStdString() << " (" << where << ")";
  }
  // The captions the window has in English are Chinese here, the information box's too.
  EXPECT_EQ(QCoreApplication::translate("tembrix::app::Dialogs", "Information"), "信息");
  EXPECT_THAT(w.dialogs->save_requests.back().title.toStdString(), ::testing::StartsWith("保存"));
  EXPECT_THAT(w.dialogs->open_requests[0].title.toStdString(), ::testing::StartsWith("打开"));
  // The month and weekday names are English by default; the Chinese ones are one click
  // away on option page 2.
  w.Click("buOptions2");
  EXPECT_EQ(w.Find<QPlainTextEdit>("meMonth")->toPlainText().split('\n').first(), "January");
  w.Click("buChineseNames");
  const QStringList months = w.Find<QPlainTextEdit>("meMonth")->toPlainText().split('\n');
  EXPECT_EQ(months.first(), "一月");
  EXPECT_EQ(months.last(), "十二月");
  EXPECT_EQ(w.Find<QPlainTextEdit>("meDW")->toPlainText().split('\n').first(), "星期日");
  EXPECT_EQ(w.Find<QComboBox>("cbDW")->currentIndex(), 0);
}

// The status bar's counts take the word their number takes in English, and stay as they
// were in Chinese.
TEST(WindowTexts, CountsAreSingularOrPluralAsTheirNumberWants) {
  testing::EnsureApplication();
  const char* window = "tembrix::app::MainWindow";
  const char* archive = "tembrix::app::ArchivePage";
  const struct {
    Language language;
    const char* context;
    const char* source;
    int n;
    const char* shown;
  } cases[] = {
      {Language::kEnglish, window, "，%n 段录像", 1, ", 1 recording"},
      {Language::kEnglish, window, "，%n 段录像", 2, ", 2 recordings"},
      {Language::kEnglish, window, "%n 条记录", 1, "1 record"},
      {Language::kEnglish, window, "%n 条记录", 10, "10 records"},
      {Language::kEnglish, window, "%n 帧", 1, "1 frame"},
      {Language::kEnglish, window, "%n 帧", 0, "0 frames"},
      {Language::kEnglish, window, "%n 帧无法读取，列表中它们没有日期。", 1,
       "1 frame could not be read; it has no date in the list."},
      {Language::kEnglish, window, "已写入 %n 条字幕：%1", 1, "Wrote 1 subtitle: %1"},
      {Language::kEnglish, window, "已写入 %n 条字幕：%1", 3, "Wrote 3 subtitles: %1"},
      {Language::kEnglish, archive, "完成（%n 条警告）", 1, "Done (1 warning)"},
      {Language::kEnglish, archive, "完成（%n 条警告）", 2, "Done (2 warnings)"},
      {Language::kEnglish, archive, "；另有 %n 个其他文件未处理", 1, "; 1 other file left alone"},
      {Language::kEnglish, window,
       "%n 帧不在索引或前一帧所指之处（文件丢失或多出了字节，或索引损坏），已按帧头找到。", 1,
       "1 frame was not where the index or the frame before put it (bytes lost or added, or a "
       "damaged index); it was found by its header."},
      {Language::kChinese, window, "，%n 段录像", 1, "，1 段录像"},
      {Language::kChinese, window, "%n 条记录", 10, "10 条记录"},
      {Language::kChinese, archive, "完成（%n 条警告）", 1, "完成（1 条警告）"},
  };
  for (const auto& c : cases) {
    const app::Translations translations(c.language);
    EXPECT_EQ(QCoreApplication::translate(c.context, c.source, nullptr, c.n).toStdString(),
              c.shown);
  }
}

// The English window's dialogs and help boxes hold no Chinese either.
TEST(WindowTexts, TheEnglishWindowsDialogsHaveNoChinese) {
  testing::EnsureApplication();
  const app::Translations translations(Language::kEnglish);
  WindowUnderTest w;
  for (const auto& [text, where] : MainFlowTexts(w)) {
    if (where == "cbLanguage") continue;  // each language named in itself
    const bool chinese = std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF;
    });
    EXPECT_FALSE(chinese) << text.toStdString() << " (" << where << ")";
  }
  // The captions given in English stay.
  EXPECT_EQ(QCoreApplication::translate("tembrix::app::Dialogs", "Information"), "Information");
  EXPECT_EQ(w.dialogs->open_requests[0].title.toStdString().rfind("Open ", 0), 0u);
}

// At the first start in Chinese the Chinese month and weekday names are offered once;
// the English defaults change only when the offer is taken.
TEST(WindowTexts, TheFirstChineseStartOffersTheChineseDateNamesOnce) {
  TempDir config;
  const Environment isolated{{"XDG_CONFIG_HOME", config.Path().c_str()}};
  testing::EnsureApplication();
  const auto first_month = [](const WindowUnderTest& w) {
    return w.Find<QPlainTextEdit>("meMonth")->toPlainText().split('\n').first();
  };
  {
    const app::Translations translations(Language::kEnglish);
    WindowUnderTest w;
    w.window->OfferChineseDateNames(Language::kEnglish);
    EXPECT_TRUE(w.dialogs->questions.empty());
  }
  const app::Translations translations(Language::kChinese);
  {
    WindowUnderTest w;
    w.dialogs->ask_answers = {false};
    w.window->OfferChineseDateNames(Language::kChinese);
    ASSERT_EQ(w.dialogs->questions.size(), 1u);
    EXPECT_EQ(LatinWordsOf(w.dialogs->questions[0]).toStdString(), "");
    EXPECT_EQ(first_month(w), "January");  // declined: the defaults stay
  }
  {
    WindowUnderTest w;  // the next start: asked already
    w.window->OfferChineseDateNames(Language::kChinese);
    EXPECT_TRUE(w.dialogs->questions.empty());
  }
  // A first start again, where the offer is taken.
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tembrix"),
            QStringLiteral("tembrix"))
      .clear();
  WindowUnderTest w;
  w.dialogs->ask_answers = {true};
  w.window->OfferChineseDateNames(Language::kChinese);
  ASSERT_EQ(w.dialogs->questions.size(), 1u);
  EXPECT_EQ(first_month(w), "一月");
  EXPECT_EQ(w.Find<QPlainTextEdit>("meDW")->toPlainText().split('\n').first(), "星期日");
}

// The help of the placeholders, under a Chinese and an English locale: the Chinese as the
// window has always shown it, the English in the same lines.
TEST(WindowTexts, ThePlaceholderHelpIsInTheLocalesLanguage) {
  const struct {
    const char* lang;
    QString help;
  } cases[] = {
      {"zh_CN.UTF-8",
       QStringLiteral(
           " {H} - 24 小时\n {h} - 12 小时\n\n {M},{m} - 分钟\n {S},{s} - 秒钟\n\n"
           " {AM},{PM} - 根据列表中的 AM 或 PM \n\n {Y} - 4位数字年份\n {y} - 2位数字年份\n\n"
           " {N} - 月\n {n} - 按列表中的月份字符串\n\n {D},{d} - 日\n {DW},{dw} - 星期\n\n"
           " {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位\n"
           " {H}, {h}, {M}, {m}, {S}, {s} - 不加零位\n\n"
           " {NN}, {DD}, {dd} - 加零位\n {N}, {D}, {d} - 不加零位\n")},
      {"en_US.UTF-8",
       QStringLiteral(" {H} - hour, 24-hour clock\n {h} - hour, 12-hour clock\n\n"
                      " {M},{m} - minute\n {S},{s} - second\n\n"
                      " {AM},{PM} - AM or PM, as set in the list \n\n"
                      " {Y} - year, 4 digits\n {y} - year, 2 digits\n\n"
                      " {N} - month\n {n} - month, by the names in the months list\n\n"
                      " {D},{d} - day\n {DW},{dw} - day of the week\n\n"
                      " {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - with a leading zero\n"
                      " {H}, {h}, {M}, {m}, {S}, {s} - without a leading zero\n\n"
                      " {NN}, {DD}, {dd} - with a leading zero\n"
                      " {N}, {D}, {d} - without a leading zero\n")},
  };
  TempDir config;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    const Environment locale{{"XDG_CONFIG_HOME", config.Path().c_str()},
                             {"LC_ALL", nullptr},
                             {"LC_MESSAGES", nullptr},
                             {"LANG", c.lang}};
    testing::EnsureApplication();
    const app::Translations translations(app::ChosenLanguage());
    WindowUnderTest w;
    w.Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    // Option pages 1 and 2 show it; the Scenarist page has a help of its own.
    for (const char* option_page : {"buOptions1", "buOptions2"}) {
      w.Click(option_page);
      w.Click("buHelp");
    }
    EXPECT_THAT(w.dialogs->informations, ::testing::ElementsAre(c.help, c.help));
  }
}

// In Chinese the error box of a missing file, Qt's own buttons and the core's messages
// (with the file and line of a list's bad word) are Chinese.
TEST(WindowTexts, InChineseTheErrorBoxesAndQtsOwnTextsAreChinese) {
  TempDir dir;
  testing::EnsureApplication();
  const app::Translations translations(Language::kChinese);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "查找范围：");
  WindowUnderTest w;
  w.Find<QLineEdit>("edDVAVI")->setText(QStringLiteral("/nonexistent/tape.avi"));
  w.Find<QLineEdit>("edDVDT")->setText(Q(dir.File("tape.dvdt")));
  w.Click("buDVDTStart");
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0], "无法打开文件 /nonexistent/tape.avi：没有那个文件或目录");
  // A list that is no list, on page 2.
  const std::string list = dir.File("x.dvdt");
  testing::WriteFileBytes(list, "hello");
  w.Find<QLineEdit>("edSubDT")->setText(Q(list));
  w.Find<QLineEdit>("edSubFile")->setText(Q(dir.File("x.sub")));
  w.Click("buSubStart");
  ASSERT_TRUE(testing::WaitUntil([&] { return w.dialogs->errors.size() == 2; }));
  EXPECT_TRUE(w.dialogs->errors[1].startsWith(Q(list + " 不是日期时间列表（第 1 行：")))
      << w.dialogs->errors[1].toStdString();
  // A bad word on line 3: the file, the line and the message, all in Chinese.
  testing::WriteFileBytes(list,
                          "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
                          "00000051 03 06 15 10 16 0x\r\n00000100");
  w.Click("buSubStart");
  ASSERT_TRUE(testing::WaitUntil([&] { return w.dialogs->errors.size() == 3; }));
  EXPECT_EQ(w.dialogs->errors[2], Q(list + "：第 3 行：“0x”不是有效的整数值"));
}

}  // namespace
}  // namespace tembrix
