// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls and small behaviours, driven through real widgets found by their
// object names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include "app/file_name_box.h"
#include "tests/app/window_test_support.h"

namespace tembrix {
namespace {

using ::testing::ElementsAre;
using testing::Q;
using testing::WindowUnderTest;

// The placeholder help of option pages 1 and 2, as the window has always shown it.
QString PlaceholderHelp() {
  // Both help tests compare this text whole, so a changed space, line break or brace in the
  // window's own copy fails them. The leading space of each line belongs to the text.
  return QStringLiteral(
      " {H} - 24 小时\n {h} - 12 小时\n\n {M},{m} - 分钟\n {S},{s} - 秒钟\n\n"
      " {AM},{PM} - 根据列表中的 AM 或 PM \n\n {Y} - 4位数字年份\n {y} - 2位数字年份\n\n"
      " {N} - 月\n {n} - 按列表中的月份字符串\n\n {D},{d} - 日\n {DW},{dw} - 星期\n\n"
      " {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位\n {H}, {h}, {M}, {m}, {S}, {s} - 不加零位\n\n"
      " {NN}, {DD}, {dd} - 加零位\n {N}, {D}, {d} - 不加零位\n");
}

// Hidden actions are skipped and a separator becomes "-", so one list comparison fixes the texts,
// their order and where the separator stands. isVisible() here is the action's own flag, so the
// menu need not be open.
QStringList VisibleItems(QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions()) {
    if (action->isVisible())
      items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return items;
}

// Returns the entries in list order with their text untouched, so padding such as the trailing
// space of "1 " counts in a comparison.
QStringList Items(QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// Sends the key press straight to the widget, so keyboard focus does not matter, and sendEvent
// returns only after the handlers have run: the caller can check the result on the next line. No
// release is sent.
void PressEnter(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(widget, &press);
}

TEST(MainWindow, StartsOnTheExtractionPageWithMicroDvdAndOptionPageOne) {
  WindowUnderTest w;
  auto* pages = w.Find<QTabWidget>("pcMain");
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(pages->tabText(0), "1. 提取 DV 时间日期");
  EXPECT_EQ(pages->tabText(1), "2. 制作字幕");
  EXPECT_EQ(pages->tabText(2), "3. 归档");
  EXPECT_EQ(pages->tabText(3), "关于");
  EXPECT_EQ(w.Find<QComboBox>("cbSubType")->currentIndex(), 0);
  EXPECT_EQ(w.window->SubtitleExtension(), ".sub");
  EXPECT_EQ(w.Find<QStackedWidget>("pcOptions")->currentIndex(), 0);
  EXPECT_TRUE(w.Find<QToolButton>("buOptions1")->isChecked());
  EXPECT_FALSE(w.Find<QToolButton>("buOptions2")->isChecked());
  // isHidden() reads the widget's own flag, while isVisible() would also be false for a button
  // whose page is not in front. So this check holds whichever tab is showing.
  EXPECT_TRUE(w.Find<QToolButton>("buOptions3")->isHidden());
  EXPECT_EQ(VisibleItems(w.Find<QMenu>("meSubOpenOptons")),
            QStringList({"字幕预设", "-", "字幕格式", "月份", "AM", "PM", "星期"}));
  EXPECT_EQ(VisibleItems(w.Find<QMenu>("meSubSaveOptons")),
            QStringList({"字幕预设", "-", "字幕格式", "月份", "AM", "PM", "星期"}));
  w.Click("buHelp");
  // ElementsAre also fixes the count: one click gives exactly one message.
  EXPECT_THAT(w.dialogs->informations, ElementsAre(PlaceholderHelp()));
  EXPECT_TRUE(w.Find<QPushButton>("buDVDTStart")->isEnabled());
  EXPECT_FALSE(w.Find<QPushButton>("buDVDTStop")->isEnabled());
  EXPECT_TRUE(w.Find<QPushButton>("buSubStart")->isEnabled());
}

TEST(MainWindow, OpensAtItsOwnSizeWithFourStatusPanelsAndTheProgressBarOverTheThird) {
  WindowUnderTest w;
  EXPECT_EQ(w.window->size(), QSize(361, 424));
  // Its smallest size; it can be made larger.
  EXPECT_EQ(w.window->minimumSize(), QSize(361, 424));
  // Guards against a fixed-size window: equal minimum and maximum sizes would pass the check of
  // the minimum above.
  EXPECT_GT(w.window->maximumSize().width(), 2000);
  EXPECT_GT(w.window->maximumSize().height(), 2000);
  EXPECT_FALSE(w.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(w.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(w.window->windowTitle(), "Tembrix");
  EXPECT_EQ(w.window->font().pixelSize(), 12);
  auto* bar = w.Find<QStatusBar>("StatusBar");
  // The bar fills the window's width and ends at its bottom edge: 401 + 23 = 424.
  EXPECT_EQ(bar->geometry(), QRect(0, 401, 361, 23));
  // Each left edge is the sum of the widths before it: 80, 80 + 80 = 160, 160 + 160 = 320. A
  // changed width therefore moves every panel after it.
  const int lefts[] = {0, 80, 160, 320};
  const int widths[] = {80, 80, 160, 50};
  for (int i = 0; i < 4; ++i) {
    // Builds the names StatusPanel0 to StatusPanel3. The temporary byte array behind constData()
    // lives only to the end of this statement, so the pointer must not be kept for later.
    auto* panel = w.Find<QLabel>(QStringLiteral("StatusPanel%1").arg(i).toLatin1().constData());
    EXPECT_EQ(panel->x(), lefts[i]) << i;
    EXPECT_EQ(panel->width(), widths[i] - 2) << i;  // a 2-pixel gap between panels
  }
  auto* progress = w.Find<QProgressBar>("pbDVDT");
  EXPECT_EQ(progress->parentWidget(), bar);
  // These are coordinates within the status bar, the parent checked above. The left edge is 2
  // pixels inside the third panel (160 + 2), and the width is that panel's 160 - 2 = 158.
  EXPECT_EQ(progress->geometry(), QRect(162, 2, 158, 21));
  // True only while the window itself is shown and the bar has not been hidden, so the progress
  // bar is there before a run starts.
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->maximum(), 100);
}

// One row per spin box. `value` is what a new window shows, and `read_only` is about typing into
// the box, not about its arrows.
struct SpinCase {
  const char* name;
  int minimum;
  int maximum;
  int value;
  bool read_only;
};

TEST(MainWindow, SpinBoxesHaveTheirRangesAndInitialValues) {
  WindowUnderTest w;
  const SpinCase cases[] = {
      {"udYFrom", 0, 9999, 1993, false},    {"ud2Left", 0, 720, 110, false},
      {"ud2Top", 2, 576, 410, false},       {"ud2BkgContrast", 0, 15, 0, true},
      {"ud2FontContrast", 0, 15, 15, true}, {"ud2IBContrast", 0, 15, 12, true},
      {"ud2OBContrast", 0, 15, 9, true},    {"ud2IBSize", 1, 5, 1, true},
      {"ud2OBSize", 1, 5, 1, true},
  };
  for (const SpinCase& c : cases) {
    auto* spin = w.Find<QSpinBox>(c.name);
    EXPECT_EQ(spin->minimum(), c.minimum) << c.name;
    EXPECT_EQ(spin->maximum(), c.maximum) << c.name;
    // The initial value has to be read before setValue below moves the box.
    EXPECT_EQ(spin->value(), c.value) << c.name;
    EXPECT_FALSE(spin->wrapping()) << c.name;
    // The flag is read from the line edit inside the spin box, where typing happens. Stepping is
    // checked apart from it.
    EXPECT_EQ(spin->findChild<QLineEdit*>()->isReadOnly(), c.read_only) << c.name;
    // The arrows work on the read-only ones too, and stop at the ends.
    spin->setValue(c.maximum);
    // A step at the top must be clamped: ud2Left stays at 720. With wrapping on it would jump to
    // its minimum, 0.
    spin->stepUp();
    EXPECT_EQ(spin->value(), c.maximum) << c.name;
  }
}

// `items` is compared entry by entry, in order. `selected` is an index from 0, so 3 in cb2VideoH
// means "576".
struct ListCase {
  const char* name;
  QStringList items;
  int selected;
  bool editable;
};

// The order matters beyond looks, since other tests choose a subtitle type by index: 0 is MicroDVD
// and 1 is Sonic Scenarist. An entry put in between would shift what they select.
TEST(MainWindow, ListsHaveTheirItemsAndSelection) {
  WindowUnderTest w;
  const ListCase cases[] = {
      {"cbSubType",
       {"MicroDVD (*.sub)", "Sonic Scenarist NT, ReelDVD (*.sst)", "SubRip (*.srt)",
        "WebVTT (*.vtt)", "Advanced SubStation Alpha (*.ass)", "dvdauthor spumux (*.xml)"},
       0,
       false},
      {"cbSubShow", {"秒钟", "分钟", "小时", "AM/PM", "日", "月", "年"}, 0, false},
      {"cbDW", {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"}, 0, false},
      {"cb2PicSize", {"文字区域", "全屏幕"}, 0, false},
      {"cb2VideoW", {"352", "704", "720"}, 2, true},
      {"cb2VideoH", {"240", "288", "480", "576", ""}, 3, true},
      {"cb2Forced", {"非强制", "强制"}, 0, false},
      {"cb2TVType", {"自动", "PAL", "NTSC"}, 0, false},
      {"cbSubUndated", {"显示", "隐藏", "沿用前一字幕"}, 0, false},
      {"cb2Infinite", {"无限的", "简单的"}, 0, false},
      {"cb2BkgColor",
       {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12", "13", "14", "15",
        "16"},
       3,
       false},
      {"cb2FontColor",
       {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12", "13", "14", "15",
        "16"},
       3,
       false},
      {"cb2IBColor",
       {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12", "13", "14", "15",
        "16"},
       2,
       false},
      {"cb2OBColor",
       {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11", "12", "13", "14", "15",
        "16"},
       2,
       false},
  };
  for (const ListCase& c : cases) {
    auto* list = w.Find<QComboBox>(c.name);
    EXPECT_EQ(Items(list), c.items) << c.name;
    EXPECT_EQ(list->currentIndex(), c.selected) << c.name;
    EXPECT_EQ(list->isEditable(), c.editable) << c.name;
  }
}

// Top and height are judged separately. A value equal to the default of the standard being left
// moves to the default of the new one: 410 becomes 314 and "576" becomes "480", both 96 less. A
// different value stays, so a top of 500 remains 500 even while the height moves.
TEST(MainWindow, TvTypeMovesOnlyTheGeometryLeftAtTheStandardsDefaults) {
  struct Case {
    const char* label;
    int top;         // ud2Top before NTSC is chosen
    QString height;  // cb2VideoH before
    int ntsc_top;    // after
    QString ntsc_height;
  };
  // Each row must also survive the way back to PAL, where the checks expect the first values
  // again. A row starting with a top of 314 or a height of "480" would not: those are the NTSC
  // defaults and would turn into 410 and "576".
  const Case cases[] = {
      {"defaults follow the 480-line frame", 410, "576", 314, "480"},
      {"the user's top stays", 500, "576", 500, "480"},
      {"the user's height stays", 410, "288", 314, "288"},
      {"both the user's", 2, "", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new window for each row, so that no geometry or standard is carried over from the row
    // before.
    WindowUnderTest w;
    auto* tv_type = w.Find<QComboBox>("cb2TVType");
    auto* top = w.Find<QSpinBox>("ud2Top");
    auto* height = w.Find<QComboBox>("cb2VideoH");
    top->setValue(c.top);
    height->setCurrentText(c.height);
    // The automatic standard (the default) leaves the geometry to the run.
    EXPECT_FALSE(w.window->ReadTvType().forced);
    // Chosen by text because list positions are not the type numbers: NTSC is entry 2 but type 1,
    // and PAL is entry 1 but type 0.
    tv_type->setCurrentIndex(tv_type->findText("NTSC"));
    EXPECT_EQ(top->value(), c.ntsc_top);
    EXPECT_EQ(height->currentText(), c.ntsc_height);
    EXPECT_EQ(w.window->ReadTvType().type, 1);
    EXPECT_TRUE(w.window->ReadTvType().forced);
    // Back to PAL: the same rule the other way round.
    tv_type->setCurrentIndex(tv_type->findText("PAL"));
    EXPECT_EQ(top->value(), c.top);
    EXPECT_EQ(height->currentText(), c.height);
    EXPECT_EQ(w.window->ReadTvType().type, 0);
    // 自动 moves nothing and forces nothing; the geometry stays PAL's.
    tv_type->setCurrentIndex(tv_type->findText("自动"));
    EXPECT_EQ(top->value(), c.top);
    EXPECT_EQ(height->currentText(), c.height);
    EXPECT_FALSE(w.window->ReadTvType().forced);
    // The automatic entry reports type 0 just as PAL does. Only `forced` tells the two apart, so
    // code that reads the type has to look at both.
    EXPECT_EQ(w.window->ReadTvType().type, 0);
  }
}

TEST(MainWindow, TvTypeIsReachableForEveryType) {
  WindowUnderTest w;
  auto* type = w.Find<QComboBox>("cbSubType");
  auto* tv_type = w.Find<QComboBox>("cb2TVType");
  // isVisible() needs every parent shown as well, so the subtitle tab and option page 1 are
  // brought to the front before the loop.
  w.Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  w.Click("buOptions1");
  for (int i = 0; i < type->count(); ++i) {
    SCOPED_TRACE(type->itemText(i).toStdString());
    // Changing the type may show or hide other controls, so the check is repeated after each
    // change, within the same window.
    type->setCurrentIndex(i);
    EXPECT_TRUE(tv_type->isVisible());
  }
}

TEST(MainWindow, TextControlsHaveTheirInitialValues) {
  WindowUnderTest w;
  EXPECT_EQ(w.Find<QPlainTextEdit>("meSubStamp")->toPlainText(), "{HH}:{MM}:{SS}\n{Y}.{NN}.{DD}");
  EXPECT_EQ(w.Find<QPlainTextEdit>("meMonth")->toPlainText(),
            "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\n"
            "November\nDecember");
  EXPECT_EQ(w.Find<QPlainTextEdit>("meDW")->toPlainText(),
            "Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday");
  EXPECT_EQ(w.Find<QLineEdit>("edAM")->text(), "AM");
  EXPECT_EQ(w.Find<QLineEdit>("edPM")->text(), "PM");
  EXPECT_EQ(w.Find<QLineEdit>("edYFrom")->text(), "1993");
  // The end year is derived, 1993 + 99 = 2092, which is why its box is disabled.
  EXPECT_EQ(w.Find<QLineEdit>("edYTo")->text(), "2092");
  EXPECT_FALSE(w.Find<QLineEdit>("edYTo")->isEnabled());
  for (const char* name : {"edDVAVI", "edDVDT", "edSubDT", "edSubFile", "edPicsFolder"}) {
    EXPECT_EQ(w.Find<QLineEdit>(name)->text(), "") << name;
  }
  // The subtitle font starts as 黑体, 24 points (32 pixels).
  const ScenaristSettings sst = w.window->ReadScenaristSettings();
  // Compares every field with a default-constructed SubtitleFont. The window's starting font and
  // the struct's defaults must therefore be changed together.
  EXPECT_EQ(sst.font, SubtitleFont());
  EXPECT_EQ(sst.font.face_name, "黑体");
  // The two-line text checked at the start of the test arrives as one vector entry per line,
  // without the line break.
  EXPECT_EQ(w.window->ReadStampSettings().template_lines,
            std::vector<std::string>({"{HH}:{MM}:{SS}", "{Y}.{NN}.{DD}"}));
  // TEMBRIX_VERSION is joined to its neighbours as adjacent string literals, so it has to be
  // defined as a quoted string or this will not compile.
  auto* about = w.Find<QLabel>("laAbout");
  EXPECT_EQ(about->text(), "Tembrix\n提取 DV 的时间日期，并制作字幕。\n\n版本 " TEMBRIX_VERSION
                           "\n本程序是自由软件，使用者自担风险。");
  EXPECT_TRUE(about->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_TRUE(about->alignment().testFlag(Qt::AlignVCenter));
}

// Subtitle type changes: the file's extension, the Scenarist button, the page shown.
struct TypeChangeCase {
  const char* label;
  QString file_before;
  bool go_to_scenarist_page;  // click "Sonic Scenarist" before switching back
  QString file_on_scenarist;
  QString file_back_on_microdvd;
};

// Only an extension in the last part of the path is replaced. In "/video.dir/clip" the dot belongs
// to the folder, so ".sst" is appended. An empty box gets no bare extension, and brackets, quotes
// and bars are kept as they are.
TEST(MainWindow, SubtitleTypeChangeSwapsTheExtensionAndTheScenaristButton) {
  const TypeChangeCase cases[] = {
      {"named file", "/video/clip.sub", false, "/video/clip.sst", "/video/clip.sub"},
      {"from the Scenarist page", "/video/clip.sub", true, "/video/clip.sst", "/video/clip.sub"},
      {"empty box stays empty", "", true, "", ""},
      {"name without extension", "/video.dir/clip", false, "/video.dir/clip.sst",
       "/video.dir/clip.sub"},
      {"brackets are ordinary characters", "/video/tape [1] <a>|\"b\".sub", false,
       "/video/tape [1] <a>|\"b\".sst", "/video/tape [1] <a>|\"b\".sub"},
  };
  for (const TypeChangeCase& c : cases) {
    SCOPED_TRACE(c.label);
    WindowUnderTest w;
    auto* type = w.Find<QComboBox>("cbSubType");
    auto* file = w.Find<QLineEdit>("edSubFile");
    auto* pages = w.Find<QStackedWidget>("pcOptions");
    auto* scenarist_button = w.Find<QToolButton>("buOptions3");
    file->setText(c.file_before);

    // Entry 1 is Sonic Scenarist. The window reacts within this call, so the checks can follow at
    // once.
    type->setCurrentIndex(1);
    EXPECT_EQ(file->text(), c.file_on_scenarist);
    EXPECT_EQ(w.window->SubtitleExtension(), ".sst");
    EXPECT_FALSE(scenarist_button->isHidden());
    EXPECT_EQ(scenarist_button->text(), "Sonic Scenarist");
    EXPECT_EQ(pages->currentIndex(), 0);  // shown only when its button is clicked
    if (c.go_to_scenarist_page) {
      scenarist_button->click();
      EXPECT_EQ(pages->currentIndex(), 2);
      EXPECT_TRUE(scenarist_button->isChecked());
    }

    // In the row that went to the Scenarist page, that page is still open when its button gets
    // hidden. The window has to return to page 0 by itself, or it would show a page that no
    // visible button stands for.
    type->setCurrentIndex(0);
    EXPECT_EQ(file->text(), c.file_back_on_microdvd);
    EXPECT_EQ(w.window->SubtitleExtension(), ".sub");
    EXPECT_TRUE(scenarist_button->isHidden());
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(w.Find<QToolButton>("buOptions1")->isChecked());
  }
}

TEST(MainWindow, SubtitleFileDialogTitleFilterAndExtensionFollowTheType) {
  struct Row {
    const char* title;
    const char* filter;
    const char* suffix;
  } const rows[] = {
      {"Save Subtitle file", "MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*", "sub"},
      {"Save Subtitle script", "Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*", "sst"},
      {"Save Subtitle file", "SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*", "srt"},
      {"Save Subtitle file", "WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*", "vtt"},
      {"Save Subtitle file", "Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*", "ass"},
      {"Save spumux file", "spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*", "xml"},
  };
  WindowUnderTest w;
  auto* file = w.Find<app::FileNameBox>("edSubFile");
  auto* type = w.Find<QComboBox>("cbSubType");
  // The rows are matched to the types by position. The assertion stops the test if a type is added
  // without a row, before the loop below reads the table by index.
  ASSERT_EQ(type->count(), static_cast<int>(std::size(rows)));
  // One answer for each Browse() in the loop, in type order. Only the second, for Scenarist, names
  // a file. The others cancel, which must leave the box as it is: "/out/b.sst" then becomes b.srt,
  // b.vtt, b.ass and finally b.xml through the type changes alone.
  w.dialogs->file_answers = {std::nullopt, QStringLiteral("/out/b.sst"),
                             std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt};
  for (int i = 0; i < type->count(); ++i) {
    type->setCurrentIndex(i);
    file->Browse();
  }
  // A cancelled dialog counts as a request too, so there are as many requests as rows.
  ASSERT_EQ(w.dialogs->save_requests.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& request = w.dialogs->save_requests[i];
    EXPECT_EQ(request.title, rows[i].title) << i;
    EXPECT_EQ(request.filter, rows[i].filter) << i;
    EXPECT_EQ(request.default_suffix, rows[i].suffix) << i;
    EXPECT_TRUE(request.confirm_overwrite) << i;
  }
  // The answer of the Scenarist type's dialog, its extension following each later type.
  EXPECT_EQ(file->text(), "/out/b.xml");
}

TEST(MainWindow, OptionButtonsSetThePageTheHelpTextAndTheMenuItems) {
  WindowUnderTest w;
  // The Scenarist type comes first, because buOptions3 is hidden for MicroDVD, the type a new
  // window starts with.
  w.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  w.Click("buOptions3");
  EXPECT_EQ(w.Find<QStackedWidget>("pcOptions")->currentIndex(), 2);
  EXPECT_EQ(VisibleItems(w.Find<QMenu>("meSubOpenOptons")), QStringList({"Sonic Scenarist 预设"}));
  EXPECT_EQ(VisibleItems(w.Find<QMenu>("meSubSaveOptons")), QStringList({"Sonic Scenarist 预设"}));
  // Help is clicked once on the Scenarist page and once on page 2. The messages gather in click
  // order, so the comparison at the end checks which text belongs to which page.
  w.Click("buHelp");
  w.Click("buOptions2");
  EXPECT_EQ(w.Find<QStackedWidget>("pcOptions")->currentIndex(), 1);
  EXPECT_FALSE(w.Find<QToolButton>("buOptions3")->isChecked());
  EXPECT_EQ(VisibleItems(w.Find<QMenu>("meSubOpenOptons")),
            QStringList({"字幕预设", "-", "字幕格式", "月份", "AM", "PM", "星期"}));
  w.Click("buHelp");
  EXPECT_THAT(
      w.dialogs->informations,
      ElementsAre("如果ReelDVD、Scenarist NT报错，请尝试\n减小字幕的“上”、“左”、或字体大小。\n",
                  PlaceholderHelp()));
}

TEST(MainWindow, EndYearIsStartYearPlus99WhetherTypedOrSpun) {
  WindowUnderTest w;
  auto* from = w.Find<QLineEdit>("edYFrom");
  auto* to = w.Find<QLineEdit>("edYTo");
  auto* spin = w.Find<QSpinBox>("udYFrom");
  // With the old year selected, the first digit replaces it. Without this the digits would be
  // added to "1993".
  from->selectAll();
  for (QChar c : QStringLiteral("2000")) {
    // The key code is counted up from Key_0, so '2' gives Key_2, and the character travels along
    // as the event's text, which is what a line edit inserts. The year passes through 2, 20 and
    // 200 on its way to 2000.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
    QApplication::sendEvent(from, &key);
  }
  EXPECT_EQ(from->text(), "2000");
  EXPECT_EQ(to->text(), "2099");
  EXPECT_EQ(spin->value(), 2000);
  spin->stepDown();
  EXPECT_EQ(from->text(), "1999");
  EXPECT_EQ(to->text(), "2098");
  spin->setValue(9999);
  // The end year is not held to the start year's limit of 9999: 9999 + 99 = 10098, five digits.
  EXPECT_EQ(to->text(), "10098");
  spin->setValue(50);
  // The start year is padded to four digits, the end year is not: 50 shows as "0050", and 50 + 99
  // as "149". The settings must still read "0050" as decimal 50.
  EXPECT_EQ(from->text(), "0050");
  EXPECT_EQ(to->text(), "149");
  EXPECT_EQ(w.window->ReadStampSettings().start_year, 50);
}

TEST(MainWindow, FontDialogReplacesTheFontOnOkAndKeepsItOnCancel) {
  WindowUnderTest w;
  QFont chosen(QStringLiteral("宋体"));
  chosen.setPointSize(30);
  chosen.setItalic(true);
  chosen.setUnderline(true);
  // Answers are used in order: the first click on the font button is cancelled, the second returns
  // the chosen font.
  w.dialogs->font_answers = {std::nullopt, chosen};
  w.Click("bu2Font");
  EXPECT_EQ(w.window->ReadScenaristSettings().font, SubtitleFont());
  w.Click("bu2Font");
  const SubtitleFont font = w.window->ReadScenaristSettings().font;
  EXPECT_EQ(font.face_name, "宋体");
  EXPECT_EQ(font.size_points, 30);
  EXPECT_EQ(font.style, (FontStyle{.bold = false, .italic = true, .underline = true}));
  EXPECT_EQ(font.charset, 204);  // what the dialog does not offer stays
  ASSERT_EQ(w.dialogs->font_requests.size(), 2u);
  // The dialog opens with the font in use, here still the 24-point default, so that accepting it
  // unchanged would keep family and size.
  EXPECT_EQ(w.dialogs->font_requests[0].family(), "黑体");
  EXPECT_EQ(w.dialogs->font_requests[0].pointSize(), 24);
}

TEST(MainWindow, FontDialogRefusesAFamilyWithAControlCharacter) {
  // The family is a field of the ASS style line: a line end in it would start a line of
  // its own there.
  WindowUnderTest w;
  QFont chosen;
  chosen.setFamilies({QStringLiteral("X\rDialogue: 0")});
  chosen.setPointSize(30);
  // Makes sure that QFont kept the carriage return. Had it altered the name, the refusal checked
  // below would prove nothing.
  ASSERT_EQ(chosen.family(), QStringLiteral("X\rDialogue: 0"));
  w.dialogs->font_answers = {chosen};
  w.Click("bu2Font");
  EXPECT_EQ(w.window->ReadScenaristSettings().font, SubtitleFont());
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  // The message shows the carriage return as the four visible characters \x0D, followed by
  // "Dialogue". The doubled backslash in the literal stands for one real backslash.
  EXPECT_TRUE(w.dialogs->errors[0].contains(QStringLiteral("'X\\x0DDialogue: 0'")))
      << w.dialogs->errors[0].toStdString();
}

// Names handed from one box to the next: after a dialog choice, on Enter, and on page 1
// while the list box holds nothing of the user's own.
TEST(MainWindow, ListAndSubtitleNamesFollowADialogChoiceOrEnter) {
  WindowUnderTest w;
  auto* avi = w.Find<app::FileNameBox>("edDVAVI");
  auto* list = w.Find<QLineEdit>("edDVDT");
  w.dialogs->file_answers = {QStringLiteral("/v/tape1.avi"), std::nullopt};
  avi->Browse();
  EXPECT_EQ(avi->text(), "/v/tape1.avi");
  EXPECT_EQ(list->text(), "/v/tape1.dvdt");
  avi->Browse();  // cancelled: nothing changes
  EXPECT_EQ(list->text(), "/v/tape1.dvdt");
  EXPECT_EQ(w.dialogs->open_requests[0].title, "打开 DV AVI 文件");
  // The described filter first, then every other container the reader takes.
  EXPECT_EQ(w.dialogs->open_requests[0].filter,
            "DV AVI(*.avi)|*.avi|DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|"
            "*.avi;*.dv;*.dif;*.mov;*.mkv|原始 DV (*.dv *.dif)|*.dv;*.dif|"
            "QuickTime (*.mov)|*.mov|Matroska (*.mkv)|*.mkv|所有文件 (*.*)|*.*");

  // Typing follows a list box that still holds the default of the name before.
  avi->setText(QStringLiteral("/v/tape [2]|<x>.avi"));
  // Before this the list box held "/v/tape1.dvdt", exactly the name derived from "/v/tape1.avi",
  // so it counts as a default and follows. "/v/mine.dvdt" below matches no such derived name and
  // stays.
  EXPECT_EQ(list->text(), "/v/tape [2]|<x>.dvdt");
  // A list name of the user's own stays when typing, and Enter replaces it.
  list->setText(QStringLiteral("/v/mine.dvdt"));
  avi->setText(QStringLiteral("/v/tape3.avi"));
  EXPECT_EQ(list->text(), "/v/mine.dvdt");
  PressEnter(avi);
  EXPECT_EQ(list->text(), "/v/tape3.dvdt");

  auto* sub_list = w.Find<app::FileNameBox>("edSubDT");
  auto* sub_file = w.Find<QLineEdit>("edSubFile");
  // Both earlier answers are used up by now, so the queue is simply replaced.
  w.dialogs->file_answers = {QStringLiteral("/d/tape2.dvdt")};
  sub_list->Browse();
  EXPECT_EQ(sub_file->text(), "/d/tape2.sub");
  // Index 2 because the two Browse() calls on the video box came first, the cancelled one
  // included.
  EXPECT_EQ(w.dialogs->open_requests[2].title, "打开 DV DateTime 文件");
  w.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  // A list name without an extension works too: the current type's extension is appended, ".sst"
  // since the type was changed just above.
  sub_list->setText(QStringLiteral("/d/tape3"));
  PressEnter(sub_list);
  EXPECT_EQ(sub_file->text(), "/d/tape3.sst");
}

TEST(MainWindow, AFileDroppedOnABoxOnlyFillsTheBox) {
  WindowUnderTest w;
  auto* avi = w.Find<QLineEdit>("edDVAVI");
  auto* list = w.Find<QLineEdit>("edDVDT");
  // A dialog choice or Enter would replace even a name of the user's own. That it survives shows
  // that a drop is treated as neither of them.
  list->setText(QStringLiteral("/keep/me.dvdt"));
  QMimeData data;
  // The URL holds the space in encoded form, so the box has to turn it back into a local path. The
  // events keep only a pointer to `data`, which must outlive both.
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/films/tape [3].avi"))});
  // The enter event is sent and checked on its own because in a real drag a widget that does not
  // accept it never gets the drop.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(avi, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(avi, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(avi->text(), "/films/tape [3].avi");
  EXPECT_EQ(list->text(), "/keep/me.dvdt");
}

TEST(MainWindow, PicturesFolderComesFromTheFolderDialog) {
  WindowUnderTest w;
  // The first Browse() gets a folder and the second is cancelled, so the checks show both that the
  // choice is taken and that cancelling does not clear it.
  w.dialogs->folder_answers = {QStringLiteral("/pics/out"), std::nullopt};
  auto* folder = w.Find<app::FileNameBox>("edPicsFolder");
  folder->Browse();
  folder->Browse();
  EXPECT_EQ(folder->text(), "/pics/out");
  EXPECT_EQ(w.window->ReadScenaristSettings().pictures_folder, "/pics/out");
}

}  // namespace
}  // namespace tembrix
