// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/subtitle_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "app/controls.h"
#include "app/dialogs.h"
#include "app/file_name_box.h"
#include "app/messages.h"
#include "app/palette_list.h"
#include "app/preview_window.h"
#include "app/subtitle_file_dialog.h"
#include "app/subtitle_worker.h"
#include "core/base/file_names.h"
#include "core/presets/font_params.h"
#include "core/subtitles/subtitle_format.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"

namespace tembrix::app {
namespace {

// Builds the subtitle page, turns its controls into the settings of a run or a preset and back,
// and follows a run on its SubtitleWorker. The Read methods collect the settings from the controls
// and the Apply methods write them back; loading a preset is a read, a change from the file and an
// apply. The chosen font and the last fixed video standard have no control that holds them and
// live in subtitle_font_ and tv_type_. FirstActivation has to run before the page is used, as it
// sets the extension and dialog texts for the chosen type. During a run a timer polls the progress
// until the worker's Finished signal or CancelRun stops it.
constexpr qint64 kShowProgressAfterMs = 500;  // a subtitle run shows its percentage after this

// Tags of the option buttons and of the preset menu items.
constexpr int kSeparatorTag = 16;
// Serves both as the tag of the Scenarist button and as the index of its page in pcOptions_, so
// that page has to stay the third one added.
constexpr int kScenaristPageTag = 2;

// One row of both preset menus. Except for the separator's, a tag is cast straight to PresetItem
// when the item is chosen, so the numbers in the table have to equal that enum's values.
struct PresetMenuItem {
  int tag;
  const char* caption;    // the menu text
  const char* item_name;  // what goes into the dialog's title (English, translated)
};

// The rows appear in the menus in this order. ShowOptionPage lists the same tags to decide which
// items a page offers, so a new row stays hidden until its tag is added there too.
constexpr PresetMenuItem kPresetMenuItems[] = {
    {10, QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "字幕预设"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Subtitles Preset")},
    {kSeparatorTag, "-", ""},
    {11, QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "字幕格式"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Subtitles format")},
    {12, QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "月份"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Months list")},
    {13, "AM", QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "AM symbol")},
    {14, "PM", QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "PM symbol")},
    {15, QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "星期"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Days of Week list")},
    {20, QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Sonic Scenarist 预设"),
     QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "Sonic Scenarist Preset")},
};

// A text of the core's format table, through the translation mechanism like the rest.
QString Text(std::string_view text) {
  // A string_view need not end in a null character, which translate() requires, so the text is
  // copied into a string first.
  const std::string source(text);
  return QCoreApplication::translate("tembrix::app::SubtitlePage", source.c_str());
}

// The placeholder help that the help button of option pages 1 and 2 shows, one entry
// per line of the message ("" for an empty line).
constexpr const char* kPlaceholderHelp[] = {
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {H} - 24 小时"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {h} - 12 小时"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {M},{m} - 分钟"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {S},{s} - 秒钟"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {AM},{PM} - 根据列表中的 AM 或 PM "),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {Y} - 4位数字年份"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {y} - 2位数字年份"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {N} - 月"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {n} - 按列表中的月份字符串"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {D},{d} - 日"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {DW},{dw} - 星期"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {H}, {h}, {M}, {m}, {S}, {s} - 不加零位"),
    "",
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {NN}, {DD}, {dd} - 加零位"),
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", " {N}, {D}, {d} - 不加零位"),
};

QString PlaceholderHelpText() {
  QString text;
  for (const char* line : kPlaceholderHelp) {
    // An empty entry adds just the line break, which makes the blank line between two groups of
    // placeholders.
    if (*line != '\0') text += QCoreApplication::translate("tembrix::app::SubtitlePage", line);
    text += QLatin1Char('\n');
  }
  return text;
}

// The presets installed with the program: share/tembrix/presets beside the program's
// folder, as installed and in the build tree.
QString ShippedPresetsFolder() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tembrix/presets");
}

QFont DialogFont(const SubtitleFont& font) {
  QFont qfont(Utf8(font.face_name));
  // QFont refuses a point size of 0 or less, so such a size becomes 1 here and the dialog still
  // opens on a usable font.
  qfont.setPointSize(std::max(1, font.size_points));
  qfont.setBold(font.style.bold);
  qfont.setItalic(font.style.italic);
  qfont.setUnderline(font.style.underline);
  qfont.setStrikeOut(font.style.strike_out);
  return qfont;
}

}  // namespace

// The order of the steps matters. The controls are built first because naming and connecting use
// their pointers, and the worker is made before its Finished signal is connected. The handlers
// come last so that filling the controls does not set them off: the first item added to cb2TVType_
// changes its index while the Scenarist controls that TvTypeChanged reads do not exist yet.
SubtitlePage::SubtitlePage(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("tsSub"));
  BuildSubtitlePage(this);
  NameControls();
  subtitle_worker_ = new SubtitleWorker(this);
  subtitle_timer_.setInterval(kPollMilliseconds);
  ConnectHandlers();
}

// The worker is a child object, which the QObject destructor deletes after this body, so a run
// still going is told to stop first, while the page is whole.
SubtitlePage::~SubtitlePage() { subtitle_worker_->Cancel(); }

// Takes both names as they are: the subtitle name is neither derived from the list nor given the
// current type's extension.
void SubtitlePage::SetFiles(const QString& list_file, const QString& subtitle_file) {
  edSubDT_->setText(list_file);
  edSubFile_->setText(subtitle_file);
}

// Setting the text from code emits neither AfterDialog nor returnPressed, the two signals that
// lead to a proposal, so the proposal is made by hand. It replaces whatever subtitle name was
// there.
void SubtitlePage::SetListFile(const QString& list_file) {
  edSubDT_->setText(list_file);
  ProposeSubtitleFile();
}

// Makes the page ready for another run at once, without waiting for the worker's Finished signal.
// It emits neither RunFinished nor an empty ProgressChanged itself.
void SubtitlePage::CancelRun() {
  subtitle_worker_->Cancel();
  subtitle_timer_.stop();
  buSubStart_->setEnabled(true);
}

void SubtitlePage::ShowError(const QString& text) { dialogs_->ShowError(window(), text); }

// Gives the controls the names a screen reader speaks. Where a control sits in a grid or group,
// the name joins the row or group caption with that of the column or field, since either alone
// would fit several controls. The array copies the member pointers, so the controls have to exist
// by now.
void SubtitlePage::NameControls() {
  const struct {
    QWidget* control;
    QString name;
  } names[] = {
      {cbSubType_, tr("字幕类型")},
      {edSubDT_, tr("DV DT 文件")},
      {edSubFile_, tr("字幕文件")},
      {edPicsFolder_, tr("图片目录")},
      {buOptions1_, tr("选项页 1")},
      {buOptions2_, tr("选项页 2")},
      {buOpenSubOptions_, tr("打开预设")},
      {buSaveSubOptions_, tr("保存预设")},
      {buHelp_, tr("帮助")},
      {meSubStamp_, tr("字幕格式")},
      {cbSubShow_, tr("时间标志显示变化的单位:")},
      {edYFrom_, tr("两位数字年份的起止:")},
      {udYFrom_, tr("两位数字年份的起止:")},
      {edYTo_, tr("至")},
      {cb2TVType_, tr("TV 制式")},
      {edAM_, tr("AM 符号")},
      {edPM_, tr("PM 符号")},
      {meMonth_, tr("月份")},
      {meDW_, tr("星期")},
      {cbSubUndated_, tr("无日期的帧")},
      {edSubClock_, tr("时钟校正")},
      {cbDW_, tr("列表中的第一天是:")},
      {cb2BkgColor_, tr("背景色") + QLatin1Char(' ') + tr("颜色")},
      {ud2BkgContrast_, tr("背景色") + QLatin1Char(' ') + tr("对比度")},
      {bu2Font_, tr("字体")},
      {cb2FontColor_, tr("字体") + QLatin1Char(' ') + tr("颜色")},
      {ud2FontContrast_, tr("字体") + QLatin1Char(' ') + tr("对比度")},
      {cb2IBColor_, tr("内边框") + QLatin1Char(' ') + tr("颜色")},
      {ud2IBContrast_, tr("内边框") + QLatin1Char(' ') + tr("对比度")},
      {ud2IBSize_, tr("内边框") + QLatin1Char(' ') + tr("大小")},
      {cb2OBColor_, tr("外边框") + QLatin1Char(' ') + tr("颜色")},
      {ud2OBContrast_, tr("外边框") + QLatin1Char(' ') + tr("对比度")},
      {ud2OBSize_, tr("外边框") + QLatin1Char(' ') + tr("大小")},
      {ud2Left_, tr("字幕位置") + QLatin1Char(' ') + tr("左")},
      {ud2Top_, tr("字幕位置") + QLatin1Char(' ') + tr("上")},
      {cb2PicSize_, tr("图片尺寸")},
      {cb2VideoW_, tr("视频尺寸") + QLatin1Char(' ') + tr("宽度")},
      {cb2VideoH_, tr("视频尺寸") + QLatin1Char(' ') + tr("高度")},
      {cb2Forced_, tr("显示开始")},
      {cb2Infinite_, tr("字幕类型")},
  };
  for (const auto& [control, name] : names) SetAccessibleName(control, name);
  // The tab widget is a local of BuildScenaristPage and has no member, so it is found by its
  // object name. If the two strings differ, it is left without an accessible name and nothing
  // reports it.
  if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("pc2Options"))) {
    tabs->setAccessibleName(tr("Sonic Scenarist 设置页"));
    tabs->tabBar()->setAccessibleName(tr("Sonic Scenarist 设置页"));
  }
}

void SubtitlePage::ConnectHandlers() {
  connect(cbSubType_, &QComboBox::currentIndexChanged, this, &SubtitlePage::ApplySubtitleType);
  // A new subtitle name is proposed after the file dialog or on Enter, not on each typed
  // character, so typing in the list box does not keep overwriting the name below it.
  connect(edSubDT_, &FileNameBox::AfterDialog, this, &SubtitlePage::ProposeSubtitleFile);
  connect(edSubDT_, &QLineEdit::returnPressed, this, &SubtitlePage::ProposeSubtitleFile);
  connect(buSubStart_, &QPushButton::clicked, this, &SubtitlePage::StartSubtitleRun);
  connect(subtitle_worker_, &SubtitleWorker::Finished, this, &SubtitlePage::SubtitleRunFinished);
  connect(cb2TVType_, &QComboBox::currentIndexChanged, this, &SubtitlePage::TvTypeChanged);
  connect(&subtitle_timer_, &QTimer::timeout, this, &SubtitlePage::ShowSubtitleProgress);
  for (QToolButton* button : {buOptions1_, buOptions2_, buOptions3_}) {
    // The tag is read when the button is clicked, not when it is connected, so a tag set later by
    // ApplySubtitleType counts.
    connect(button, &QToolButton::clicked, this,
            [this, button] { ShowOptionPage(button->property("tag").toInt()); });
  }
  connect(buHelp_, &QToolButton::clicked, this, &SubtitlePage::ShowHelp);
  connect(edYFrom_, &QLineEdit::textChanged, this, &SubtitlePage::StartYearChanged);
  // The year is held twice, in the text box and in the spin box that supplies its arrows. An arrow
  // click writes the new year into the text box, which runs StartYearChanged; that finds the spin
  // box already at the same year and just renews the end year. The comparison leaves the box alone
  // when its text is right already.
  connect(udYFrom_, &QSpinBox::valueChanged, this, [this](int value) {
    StampSettings year_window;
    year_window.start_year = value;
    const QString text = Utf8(StartYearText(year_window));
    if (edYFrom_->text() != text) edYFrom_->setText(text);
  });
  connect(bu2Font_, &QToolButton::clicked, this, &SubtitlePage::ChooseSubtitleFont);
}

// Builds the page with fixed coordinates and stores the controls in the members that the other
// methods use. The start values set here are the settings of a first run, unless a preset or the
// user changes them.
void SubtitlePage::BuildSubtitlePage(QWidget* page) {
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DialogOpenButton);
  const QIcon folder_icon = style()->standardIcon(QStyle::SP_DirIcon);
  Label(tr("字幕类型"), page, 4, 10);
  QStringList types;
  // The rows follow the order of SubtitleFormats(), and SubtitleFormat() uses the row as an index
  // into that same list. Sorting or filtering the captions here would pick the wrong format.
  for (const SubtitleFormatDescriptor* format : SubtitleFormats()) types << Text(format->caption);
  cbSubType_ = DropDown(QStringLiteral("cbSubType"), types, 0, page);
  cbSubType_->setGeometry(72, 6, 273, 22);
  Label(tr("DV DT 文件"), page, 4, 37);
  edSubDT_ = new FileNameBox(QStringLiteral("edSubDT"), open_icon, page);
  edSubDT_->setGeometry(72, 33, 273, 22);
  Label(tr("字幕文件"), page, 4, 64);
  edSubFile_ = new FileNameBox(QStringLiteral("edSubFile"), folder_icon, page);
  edSubFile_->setGeometry(72, 60, 273, 22);
  Label(tr("图片目录"), page, 4, 91);
  edPicsFolder_ = new FileNameBox(QStringLiteral("edPicsFolder"), folder_icon, page);
  edPicsFolder_->setGeometry(72, 87, 273, 22);

  auto* group = new QGroupBox(tr("选项"), page);
  group->setObjectName(QStringLiteral("gbOptions"));
  group->setGeometry(4, 112, 345, 226);

  // The tag is the index of the page the button opens in pcOptions_: 0, 1 and kScenaristPageTag.
  auto make_toggle = [group](const QString& name, const QString& caption, int tag) {
    auto* button = new QToolButton(group);
    button->setObjectName(name);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setProperty("tag", tag);
    return button;
  };
  buOptions1_ = make_toggle(QStringLiteral("buOptions1"), QStringLiteral("1"), 0);
  buOptions1_->setGeometry(8, 18, 24, 22);
  buOptions1_->setChecked(true);
  buOptions2_ = make_toggle(QStringLiteral("buOptions2"), QStringLiteral("2"), 1);
  buOptions2_->setGeometry(33, 18, 24, 22);
  buOptions3_ = make_toggle(QStringLiteral("buOptions3"), tr("Sonic Scenarist"), kScenaristPageTag);
  buOptions3_->setGeometry(58, 18, 110, 22);
  // Hidden until ApplySubtitleType meets a format with has_scenarist_page.
  buOptions3_->hide();
  auto* toggles = new QButtonGroup(group);
  // Checking one button unchecks the others, so the rest of the code checks or clicks the wanted
  // one and leaves the others to the group.
  toggles->setExclusive(true);
  for (QToolButton* button : {buOptions1_, buOptions2_, buOptions3_}) toggles->addButton(button);

  auto make_tool = [group](const QString& name, const QIcon& icon, int x) {
    auto* button = new QToolButton(group);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setGeometry(x, 18, 26, 22);
    return button;
  };
  buOpenSubOptions_ = make_tool(QStringLiteral("buOpenSubOptions"),
                                style()->standardIcon(QStyle::SP_DirOpenIcon), 255);
  buSaveSubOptions_ = make_tool(QStringLiteral("buSaveSubOptions"),
                                style()->standardIcon(QStyle::SP_DialogSaveButton), 283);
  buHelp_ = make_tool(QStringLiteral("buHelp"),
                      style()->standardIcon(QStyle::SP_TitleBarContextHelpButton), 311);
  buHelp_->setToolTip(QString());
  meSubOpenOptons_ = BuildPresetMenu(QStringLiteral("meSubOpenOptons"), false);
  meSubSaveOptons_ = BuildPresetMenu(QStringLiteral("meSubSaveOptons"), true);
  buOpenSubOptions_->setMenu(meSubOpenOptons_);
  // With an instant popup a press opens the menu and the button has no action of its own, which is
  // why ConnectHandlers connects no click for it or for the save button.
  buOpenSubOptions_->setPopupMode(QToolButton::InstantPopup);
  buSaveSubOptions_->setMenu(meSubSaveOptons_);
  buSaveSubOptions_->setPopupMode(QToolButton::InstantPopup);

  pcOptions_ = new QStackedWidget(group);
  pcOptions_->setObjectName(QStringLiteral("pcOptions"));
  pcOptions_->setGeometry(6, 44, 333, 178);
  // The option pages are made without a parent; addWidget hands them to the stack, which owns them
  // from then on.
  auto* option_page1 = new QWidget;
  option_page1->setObjectName(QStringLiteral("tsOptions1"));
  auto* option_page2 = new QWidget;
  option_page2->setObjectName(QStringLiteral("tsOptions2"));
  auto* scenarist_page = new QWidget;
  scenarist_page->setObjectName(QStringLiteral("tsOptions3"));
  // The order of these three calls gives the pages the indexes 0, 1 and 2 that the button tags
  // use.
  pcOptions_->addWidget(option_page1);
  pcOptions_->addWidget(option_page2);
  pcOptions_->addWidget(scenarist_page);
  BuildOptionPage1(option_page1);
  BuildOptionPage2(option_page2);
  BuildScenaristPage(scenarist_page);

  buSubStart_ = new QPushButton(tr("开始"), page);
  buSubStart_->setObjectName(QStringLiteral("buSubStart"));
  buSubStart_->setGeometry(139, 342, 75, 25);

  edSubDT_->SetBrowser([this](const QString& current) {
    return dialogs_->OpenFile(
        this, {tr("打开 DV DateTime 文件"), tr("DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*"),
               QStringLiteral("dvdt"), current});
  });
  // The title, filter and extension are members read when the dialog opens, so they follow the
  // subtitle type chosen last. mid(1) drops the leading dot: ".srt" is passed as "srt", in the
  // form "dvdt" has above.
  edSubFile_->SetBrowser([this](const QString& current) {
    return dialogs_->SaveFile(
        this, {subtitle_dialog_title_, subtitle_dialog_filter_, current_extension_.mid(1), current,
               /*confirm_overwrite=*/true});
  });
  edPicsFolder_->SetBrowser([this](const QString& current) {
    return dialogs_->ChooseFolder(this, tr("保存图片的目录"), current);
  });
}

// Makes the open menu or the save menu from the same table. The save flag decides the object names
// and which method an item calls, and is captured by value together with the tag because the
// actions fire long after this method has returned.
QMenu* SubtitlePage::BuildPresetMenu(const QString& object_name, bool save) {
  auto* menu = new QMenu(this);
  menu->setObjectName(object_name);
  for (const PresetMenuItem& item : kPresetMenuItems) {
    QAction* action =
        item.tag == kSeparatorTag ? menu->addSeparator() : menu->addAction(tr(item.caption));
    // The separator gets its tag as well, so that ShowOptionPage can hide and show it like the
    // other items.
    action->setData(item.tag);
    // Gives names such as miSubOpen10 and miSubSave20, by which an item can be found from outside.
    action->setObjectName(QStringLiteral("%1%2")
                              .arg(save ? QStringLiteral("miSubSave") : QStringLiteral("miSubOpen"))
                              .arg(item.tag));
    if (item.tag == kSeparatorTag) continue;
    const int tag = item.tag;
    connect(action, &QAction::triggered, this, [this, tag, save] {
      if (save) {
        SavePresetItem(tag);
      } else {
        LoadPresetItem(tag);
      }
    });
  }
  return menu;
}

void SubtitlePage::BuildOptionPage1(QWidget* page) {
  Label(tr("字幕格式"), page, 2, 2);
  meSubStamp_ = new QPlainTextEdit(page);
  meSubStamp_->setObjectName(QStringLiteral("meSubStamp"));
  meSubStamp_->setLineWrapMode(QPlainTextEdit::NoWrap);
  meSubStamp_->setPlainText(QStringLiteral("{HH}:{MM}:{SS}\n{Y}.{NN}.{DD}"));
  meSubStamp_->setGeometry(0, 18, 333, 74);

  Label(tr("时间标志显示变化的单位:"), page, 2, 104);
  // ReadStampSettings casts the chosen row straight to UnitOfChange, so the items have to stay in
  // the order of that enum.
  cbSubShow_ = DropDown(
      QStringLiteral("cbSubShow"),
      {tr("秒钟"), tr("分钟"), tr("小时"), tr("AM/PM"), tr("日"), tr("月"), tr("年")}, 0, page);
  cbSubShow_->setGeometry(160, 100, 90, 22);

  Label(tr("两位数字年份的起止:"), page, 2, 134);
  edYFrom_ = new QLineEdit(QStringLiteral("1993"), page);
  edYFrom_->setObjectName(QStringLiteral("edYFrom"));
  // In a Qt input mask a 0 allows a digit without requiring it, so the box takes up to four digits
  // and can be empty while the user types. StartYearChanged copes with that by keeping the last
  // valid year.
  edYFrom_->setInputMask(QStringLiteral("0000"));
  edYFrom_->setGeometry(160, 130, 44, 22);
  udYFrom_ = Spin(QStringLiteral("udYFrom"), 0, 9999, 1993, false, page);
  udYFrom_->setGeometry(204, 130, 18, 22);
  // Hides the spin box's own text field and leaves its arrows, since edYFrom_ beside it shows the
  // year.
  if (auto* edit = udYFrom_->findChild<QLineEdit*>()) edit->hide();
  Label(tr("至"), page, 230, 134);
  // The end year follows from the start year, so the user cannot edit it; StartYearChanged writes
  // it. No signal is connected yet, so the first value is given here: 2092 is 1993 plus 99, a
  // window of one hundred years.
  edYTo_ = new QLineEdit(QStringLiteral("2092"), page);
  edYTo_->setObjectName(QStringLiteral("edYTo"));
  edYTo_->setEnabled(false);
  edYTo_->setGeometry(248, 130, 50, 22);

  // The video standard is one setting of the run, for every type: it lives here, where
  // each type can reach it.
  Label(tr("TV 制式"), page, 2, 160);
  // Each item holds its standard, the automatic one kTvAutomatic: the list maps to the
  // settings by these keys, never by the items' places.
  cb2TVType_ = DropDown(QStringLiteral("cb2TVType"), {}, 0, page);
  cb2TVType_->addItem(tr("自动"), kTvAutomatic);
  cb2TVType_->addItem(QStringLiteral("PAL"), int{kTvPal});
  cb2TVType_->addItem(QStringLiteral("NTSC"), int{kTvNtsc});
  cb2TVType_->setCurrentIndex(0);
  cb2TVType_->setGeometry(160, 156, 90, 22);
}

void SubtitlePage::BuildOptionPage2(QWidget* page) {
  Label(tr("AM 符号"), page, 2, 5);
  edAM_ = new QLineEdit(QStringLiteral("AM"), page);
  edAM_->setObjectName(QStringLiteral("edAM"));
  edAM_->setGeometry(56, 1, 100, 22);
  Label(tr("PM 符号"), page, 172, 5);
  edPM_ = new QLineEdit(QStringLiteral("PM"), page);
  edPM_->setObjectName(QStringLiteral("edPM"));
  edPM_->setGeometry(226, 1, 104, 22);

  Label(tr("月份"), page, 2, 30);
  meMonth_ = new QPlainTextEdit(page);
  meMonth_->setObjectName(QStringLiteral("meMonth"));
  meMonth_->setLineWrapMode(QPlainTextEdit::NoWrap);
  meMonth_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The names come from a default StampSettings, here and for the weekdays, so the page starts
  // with the defaults of the core and keeps no second copy of them.
  SetBoxLines(meMonth_, StampSettings().month_names);
  meMonth_->setGeometry(0, 46, 156, 52);
  Label(tr("星期"), page, 172, 30);
  meDW_ = new QPlainTextEdit(page);
  meDW_->setObjectName(QStringLiteral("meDW"));
  meDW_->setLineWrapMode(QPlainTextEdit::NoWrap);
  meDW_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBoxLines(meDW_, StampSettings().weekday_names);
  meDW_->setGeometry(172, 46, 158, 52);
  // The default names are English; the Chinese ones are a click away.
  auto* chinese_names = new QPushButton(tr("中文名称"), page);
  chinese_names->setObjectName(QStringLiteral("buChineseNames"));
  chinese_names->setGeometry(236, 26, 94, 19);
  chinese_names->setToolTip(tr("月份和星期使用中文名称（一月…十二月，星期日…星期六）"));
  chinese_names->setAccessibleName(tr("月份和星期使用中文名称"));
  // Replaces both lists completely, edits by the user included. The names are not passed through
  // tr() because they go into the subtitles and have to be Chinese in the English window too.
  connect(chinese_names, &QPushButton::clicked, this, [this] {
    SetBoxLines(meMonth_, {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月",
                           "十月", "十一月", "十二月"});
    SetBoxLines(meDW_, {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"});
    cbDW_->setCurrentIndex(0);  // the list starts on Sunday
  });

  Label(tr("无日期的帧"), page, 2, 108);
  // The row is cast to UndatedFrames when the settings are read, so the items keep the order of
  // that enum.
  cbSubUndated_ = DropDown(QStringLiteral("cbSubUndated"),
                           {tr("显示"), tr("隐藏"), tr("沿用前一字幕")}, 0, page);
  cbSubUndated_->setGeometry(112, 104, 120, 22);
  Label(tr("时钟校正"), page, 2, 132);
  // The text goes into the settings trimmed but otherwise as typed; the page does not parse it.
  // The placeholder shows the two forms, an offset and a date with a time.
  edSubClock_ = new QLineEdit(page);
  edSubClock_->setObjectName(QStringLiteral("edSubClock"));
  edSubClock_->setPlaceholderText(QStringLiteral("-1d2h30m / 2004-05-06 07:08:09"));
  edSubClock_->setGeometry(112, 128, 218, 22);

  Label(tr("列表中的第一天是:"), page, 2, 154);
  // States which weekday the first line of meDW_ is, with row 0 for Sunday. The names and this
  // choice belong together, so code that replaces the list sets this box too.
  cbDW_ = DropDown(QStringLiteral("cbDW"),
                   {tr("星期日"), tr("星期一"), tr("星期二"), tr("星期三"), tr("星期四"),
                    tr("星期五"), tr("星期六")},
                   0, page);
  cbDW_->setGeometry(112, 150, 80, 22);
}

// Builds the three tabs with the settings for Scenarist output. They can be read whatever the
// subtitle type is, as StartSubtitleRun puts them into each job.
void SubtitlePage::BuildScenaristPage(QWidget* page) {
  auto* tabs = new QTabWidget(page);
  tabs->setObjectName(QStringLiteral("pc2Options"));
  tabs->setTabPosition(QTabWidget::South);
  tabs->setGeometry(0, 0, 333, 178);
  auto* tab1 = new QWidget;
  auto* tab2 = new QWidget;
  auto* tab3 = new QWidget;
  tabs->addTab(tab1, QStringLiteral("1"));
  tabs->addTab(tab2, QStringLiteral("2"));
  tabs->addTab(tab3, QStringLiteral("3"));

  // Tab 1: color, contrast and size of the four parts.
  Label(tr("颜色"), tab1, 96, 4);
  Label(tr("对比度"), tab1, 176, 4);
  Label(tr("大小"), tab1, 254, 4);
  // One vertical position for each part: background, font, inner border and outer border. The
  // controls of a part share it, and a plain label sits 4 pixels lower to line up with the text in
  // them.
  const int rows[4] = {22, 50, 78, 106};
  Label(tr("背景色"), tab1, 6, rows[0] + 4);
  cb2BkgColor_ = new PaletteList(QStringLiteral("cb2BkgColor"), 3, tab1);
  cb2BkgColor_->move(96, rows[0]);
  ud2BkgContrast_ = Spin(QStringLiteral("ud2BkgContrast"), 0, 15, 0, true, tab1);
  ud2BkgContrast_->setGeometry(176, rows[0], 50, 22);

  Label(tr("字体"), tab1, 6, rows[1] + 4);
  bu2Font_ = new QToolButton(tab1);
  bu2Font_->setObjectName(QStringLiteral("bu2Font"));
  bu2Font_->setText(QStringLiteral("T"));
  bu2Font_->setAutoRaise(true);
  QFont t_font = bu2Font_->font();
  t_font.setBold(true);
  t_font.setFamily(QStringLiteral("serif"));
  t_font.setPixelSize(14);
  bu2Font_->setFont(t_font);
  bu2Font_->setGeometry(68, rows[1], 22, 22);
  cb2FontColor_ = new PaletteList(QStringLiteral("cb2FontColor"), 3, tab1);
  cb2FontColor_->move(96, rows[1]);
  ud2FontContrast_ = Spin(QStringLiteral("ud2FontContrast"), 0, 15, 15, true, tab1);
  ud2FontContrast_->setGeometry(176, rows[1], 50, 22);

  cb2IBDraw_ = new QCheckBox(tr("内边框"), tab1);
  cb2IBDraw_->setObjectName(QStringLiteral("cb2IBDraw"));
  cb2IBDraw_->setChecked(true);
  cb2IBDraw_->setGeometry(4, rows[2], 80, 22);
  cb2IBColor_ = new PaletteList(QStringLiteral("cb2IBColor"), 2, tab1);
  cb2IBColor_->move(96, rows[2]);
  ud2IBContrast_ = Spin(QStringLiteral("ud2IBContrast"), 0, 15, 12, true, tab1);
  ud2IBContrast_->setGeometry(176, rows[2], 50, 22);
  ud2IBSize_ = Spin(QStringLiteral("ud2IBSize"), 1, 5, 1, true, tab1);
  ud2IBSize_->setGeometry(254, rows[2], 44, 22);

  cb2OBDraw_ = new QCheckBox(tr("外边框"), tab1);
  cb2OBDraw_->setObjectName(QStringLiteral("cb2OBDraw"));
  cb2OBDraw_->setChecked(true);
  cb2OBDraw_->setGeometry(4, rows[3], 80, 22);
  cb2OBColor_ = new PaletteList(QStringLiteral("cb2OBColor"), 2, tab1);
  cb2OBColor_->move(96, rows[3]);
  ud2OBContrast_ = Spin(QStringLiteral("ud2OBContrast"), 0, 15, 9, true, tab1);
  ud2OBContrast_->setGeometry(176, rows[3], 50, 22);
  ud2OBSize_ = Spin(QStringLiteral("ud2OBSize"), 1, 5, 1, true, tab1);
  ud2OBSize_->setGeometry(254, rows[3], 44, 22);
  // The color lists were placed with move(), which leaves their size alone, so they get their
  // common width and height here.
  for (PaletteList* list : {cb2BkgColor_, cb2FontColor_, cb2IBColor_, cb2OBColor_}) {
    list->resize(kPaletteListWidth, 22);
  }

  // Tab 2: position and sizes.
  auto* position = new QGroupBox(tr("字幕位置"), tab2);
  position->setGeometry(4, 2, 150, 80);
  Label(tr("左"), position, 10, 24);
  // The upper limits of left and top, 720 and 576, are the largest width and height offered on
  // this tab. A spin box clamps what it is given, so a preset with a left of 800 would show 720.
  ud2Left_ = Spin(QStringLiteral("ud2Left"), 0, 720, 110, false, position);
  ud2Left_->setGeometry(30, 20, 70, 22);
  Label(tr("上"), position, 10, 52);
  ud2Top_ = Spin(QStringLiteral("ud2Top"), 2, 576, 410, false, position);
  ud2Top_->setGeometry(30, 48, 70, 22);
  Label(tr("图片尺寸"), tab2, 8, 96);
  // The row is cast to PictureSize by ReadScenaristSettings; the two boxes on tab 3 map to
  // DisplayStart and EndTimes in the same way. A changed order of items would change what a choice
  // means.
  cb2PicSize_ = DropDown(QStringLiteral("cb2PicSize"), {tr("文字区域"), tr("全屏幕")}, 0, tab2);
  cb2PicSize_->setGeometry(64, 92, 90, 22);
  auto* video = new QGroupBox(tr("视频尺寸"), tab2);
  video->setGeometry(166, 2, 160, 80);
  Label(tr("宽度"), video, 10, 24);
  // The width and height boxes are editable, so they are read and set by their text and not by
  // row. A size that is not in the list can be typed or come from a preset. The start rows 2 and 3
  // give 720 by 576.
  cb2VideoW_ = DropDown(QStringLiteral("cb2VideoW"),
                        {QStringLiteral("352"), QStringLiteral("704"), QStringLiteral("720")}, 2,
                        video, /*editable=*/true);
  cb2VideoW_->setGeometry(46, 20, 90, 22);
  Label(tr("高度"), video, 10, 52);
  cb2VideoH_ = DropDown(QStringLiteral("cb2VideoH"),
                        {QStringLiteral("240"), QStringLiteral("288"), QStringLiteral("480"),
                         QStringLiteral("576"), QString()},
                        3, video, /*editable=*/true);
  cb2VideoH_->setGeometry(46, 48, 90, 22);

  // Tab 3: what the script states.
  Label(tr("显示开始"), tab3, 8, 12);
  cb2Forced_ = DropDown(QStringLiteral("cb2Forced"), {tr("非强制"), tr("强制")}, 0, tab3);
  cb2Forced_->setGeometry(80, 8, 100, 22);
  Label(tr("字幕类型"), tab3, 8, 42);
  cb2Infinite_ = DropDown(QStringLiteral("cb2Infinite"), {tr("无限的"), tr("简单的")}, 0, tab3);
  cb2Infinite_->setGeometry(80, 38, 100, 22);
}

// Brings the page into line with its start values: the constructor connects the handlers but runs
// none of them. ShowOptionPage is called directly because setChecked does not emit clicked, the
// signal that would otherwise lead to it.
void SubtitlePage::FirstActivation() {
  ApplySubtitleType();
  buOptions1_->setChecked(true);
  ShowOptionPage(0);
}

// Shows the page and sets what depends on it: the help text and the items of both preset menus.
void SubtitlePage::ShowOptionPage(int tag) {
  pcOptions_->setCurrentIndex(tag);
  QList<int> visible_tags;
  // Asks the stack which page it shows instead of trusting the tag: setCurrentIndex ignores an
  // index it does not have, and the help and menus then still match the visible page.
  if (pcOptions_->currentIndex() == kScenaristPageTag) {
    help_text_ = tr("如果ReelDVD、Scenarist NT报错，请尝试") + QLatin1Char('\n') +
                 tr("减小字幕的“上”、“左”、或字体大小。") + QLatin1Char('\n');
    visible_tags = {20};
  } else {
    help_text_ = PlaceholderHelpText();
    visible_tags = {10, 11, 12, 13, 14, 15, 16};
  }
  for (QMenu* menu : {meSubOpenOptons_, meSubSaveOptons_}) {
    // The first loop hides everything and the second brings back what belongs to the page, so
    // nothing remains from the page shown before. On the Scenarist page that leaves the one item
    // tagged 20.
    for (QAction* action : menu->actions()) action->setVisible(false);
    for (QAction* action : menu->actions()) {
      if (visible_tags.contains(action->data().toInt())) action->setVisible(true);
    }
  }
}

// Maps the chosen row back to its descriptor. With no row chosen (-1) or a row past the end it
// returns the first format, so at least one format has to be registered.
const SubtitleFormatDescriptor& SubtitlePage::SubtitleFormat() const {
  const auto formats = SubtitleFormats();
  const int index = cbSubType_->currentIndex();
  const size_t row = index >= 0 ? static_cast<size_t>(index) : 0;
  return *formats[row < formats.size() ? row : 0];
}

void SubtitlePage::ApplySubtitleType() {
  const SubtitleFormatDescriptor& format = SubtitleFormat();
  current_extension_ = Text(format.extension);
  // An empty box stays empty, so a change of type does not invent a name that consists of an
  // extension. A name that is there has its extension replaced, so tape.srt would become tape.vtt
  // for a type with the extension .vtt.
  if (!edSubFile_->text().isEmpty()) {
    edSubFile_->setText(Utf8(ReplaceExtension(Utf8(edSubFile_->text()), Utf8(current_extension_))));
  }
  if (format.has_scenarist_page) {
    buOptions3_->setText(tr("Sonic Scenarist"));
    buOptions3_->setProperty("tag", kScenaristPageTag);
    buOptions3_->show();
  } else {
    buOptions3_->hide();
    // With its button hidden, the Scenarist page would stay open with no button checked for it in
    // sight. click() is used and not setChecked because it also emits clicked, which opens page 0
    // and renews the help and the menus.
    if (pcOptions_->currentIndex() == kScenaristPageTag) buOptions1_->click();
  }
  const SubtitleFileDialogTexts dialog = SubtitleFileDialog(format.id);
  subtitle_dialog_title_ = dialog.title;
  subtitle_dialog_filter_ = dialog.filter;
}

std::string SubtitlePage::ListFile() const { return Utf8(edSubDT_->text()); }

// Carries a typed year over to the spin box and renews the end year.
void SubtitlePage::StartYearChanged(const QString& text) {
  bool ok = false;
  const int year = text.trimmed().toInt(&ok);
  if (ok && udYFrom_->value() != year) {
    // Without the blocker the spin box's handler would answer by writing its own form of the year
    // into the box the user is typing in, for example after the first two digits of 1995, when the
    // value is 19.
    const QSignalBlocker blocker(udYFrom_);
    udYFrom_->setValue(year);
  }
  StampSettings year_window;
  // Taken from the spin box and not from the text: when the box is empty toInt fails, the spin box
  // keeps the last year, and the end year stays in step with it.
  year_window.start_year = udYFrom_->value();
  edYTo_->setText(Utf8(EndYearText(year_window)));
}

void SubtitlePage::ShowHelp() { dialogs_->ShowInformation(this, help_text_); }

// Opens the dialog on the current font and takes over the answer. Nothing is stored until the name
// has passed the check, so a cancelled dialog or a refused name leaves the whole font as it was.
// No signal tells of the change, since the font lives in a member and not in a control.
void SubtitlePage::ChooseSubtitleFont() {
  const std::optional<QFont> chosen = dialogs_->ChooseFont(this, DialogFont(subtitle_font_));
  if (!chosen) return;
  // The name is shortened before it is checked, so the check sees exactly the text that is stored.
  const std::string face_name = TruncateFaceName(Utf8(chosen->family()));
  if (!IsValidFaceName(face_name)) {
    // The font stays as it was: the ASS style line cannot hold such a name.
    ShowError(ShownError(FaceNameRefused(face_name, "")));
    return;
  }
  subtitle_font_.face_name = face_name;
  // Sizes as the presets and the command line take them.
  if (chosen->pointSize() > 0) {
    subtitle_font_.size_points = std::clamp(chosen->pointSize(), kMinFontPoints, kMaxFontPoints);
  } else if (chosen->pixelSize() > 0) {
    // Converts pixels to points at 96 pixels and 72 points to the inch; adding 48, half the
    // divisor, rounds to the nearest point. 17 pixels give (1224 + 48) / 96 = 13, where plain
    // division would give 12. The result is then clamped like a size in points.
    subtitle_font_.size_points =
        std::clamp((chosen->pixelSize() * 72 + 48) / 96, kMinFontPoints, kMaxFontPoints);
  }
  subtitle_font_.style =
      FontStyle{chosen->bold(), chosen->italic(), chosen->underline(), chosen->strikeOut()};
}

// Derives the subtitle name from the list's name and the extension of the current type. It
// overwrites the box without asking, even a name the user typed there.
void SubtitlePage::ProposeSubtitleFile() {
  edSubFile_->setText(Utf8(ReplaceExtension(Utf8(edSubDT_->text()), Utf8(current_extension_))));
}

// Collects the settings into one job and hands it to the worker. The job holds its own values, so
// changing the controls during the run does not alter it.
void SubtitlePage::StartSubtitleRun() {
  // The disabled button already stops a second click; this check also covers the time after
  // CancelRun, which enables the button at once although the worker may still be running.
  if (subtitle_worker_->IsRunning()) return;
  SubtitleJob job;
  job.list_file = Utf8(edSubDT_->text());
  job.subtitle_file = Utf8(edSubFile_->text());
  job.format_id = std::string(SubtitleFormat().id);
  job.stamp = ReadStampSettings();
  job.scenarist = ReadScenaristSettings();
  job.tv_type = ReadTvType();
  buSubStart_->setEnabled(false);
  // Started before the timer because ShowSubtitleProgress measures the run's age with it at each
  // tick.
  subtitle_clock_.start();
  // Emitted before the worker starts, so that listeners hear of the start before they can hear of
  // the end.
  emit RunStarted();
  subtitle_worker_->Start(std::move(job));
  subtitle_timer_.start();
}

void SubtitlePage::SubtitleRunFinished(const QString& error, const QString& warning, int subtitles,
                                       const QString& file) {
  // The timer stops before the progress is cleared; a later tick could otherwise put a percentage
  // back after the run has ended.
  subtitle_timer_.stop();
  emit ProgressChanged(QString());
  buSubStart_->setEnabled(true);
  // Listeners get the result before a message is opened, so the end of the run does not wait for
  // the user to close it. An error and a warning are shown one after the other if both are there.
  emit RunFinished(!error.isEmpty(), subtitles, file);
  if (!error.isEmpty()) ShowError(error);
  if (!warning.isEmpty()) dialogs_->ShowInformation(this, warning);
}

// Adjusts the vertical position and the video height when the user picks a fixed standard.
// ApplyScenaristSettings blocks the signal that leads here, so a loaded preset does not pass
// through this method.
void SubtitlePage::TvTypeChanged(int index) {
  const int tv_type = index < 0 ? kTvAutomatic : cb2TVType_->itemData(index).toInt();
  // The automatic standard leaves the geometry as it is; the run moves what holds the
  // defaults once the list has told the standard.
  if (tv_type == kTvAutomatic) return;
  // The geometry the user kept at the old standard's defaults moves to the new one's.
  ScenaristSettings sst = ReadScenaristSettings();
  // tv_type_ still holds the old standard here. SetTvType needs it to tell values left at the old
  // defaults from values the user chose, so the member takes the new standard after the call.
  TvTypeChoice choice{.type = tv_type_};
  SetTvType(choice, sst, tv_type);
  tv_type_ = tv_type;
  // Just the top and the height are written back, so the other Scenarist controls keep what they
  // show.
  ud2Top_->setValue(sst.top);
  cb2VideoH_->setCurrentText(Utf8(sst.video_height));
}

void SubtitlePage::ShowSubtitleProgress() {
  // Only a run that takes a while shows how far it is.
  if (subtitle_clock_.elapsed() < kShowProgressAfterMs) return;
  const Progress& progress = subtitle_worker_->Progress();
  const int64_t total = progress.Total();
  // Without a positive total there is no percentage to give, and the division below would be by
  // zero.
  if (total <= 0) return;
  // 150 done of 600 gives 25. The clamp keeps the display between 0 and 100 if the count ever
  // passes the total.
  const int64_t percent = std::clamp<int64_t>(progress.Done() * 100 / total, 0, 100);
  emit ProgressChanged(QStringLiteral("%1%").arg(percent));
}

// Reads the controls of option pages 1 and 2 without changing or checking them. The casts rely on
// the items of the boxes standing in the order of the enum values.
StampSettings SubtitlePage::ReadStampSettings() const {
  StampSettings stamp;
  stamp.template_lines = BoxLines(meSubStamp_);
  stamp.am_symbol = Utf8(edAM_->text());
  stamp.pm_symbol = Utf8(edPM_->text());
  // The spin box holds the last valid year, while the text box beside it may be empty at this
  // moment.
  stamp.start_year = udYFrom_->value();
  stamp.month_names = BoxLines(meMonth_);
  stamp.weekday_names = BoxLines(meDW_);
  stamp.first_day = cbDW_->currentIndex();
  stamp.unit_of_change = static_cast<UnitOfChange>(cbSubShow_->currentIndex());
  stamp.records.undated_frames = static_cast<UndatedFrames>(cbSubUndated_->currentIndex());
  stamp.records.clock_correction = Utf8(edSubClock_->text().trimmed());
  return stamp;
}

ScenaristSettings SubtitlePage::ReadScenaristSettings() const {
  ScenaristSettings sst;
  sst.display_start = static_cast<DisplayStart>(cb2Forced_->currentIndex());
  sst.end_times = static_cast<EndTimes>(cb2Infinite_->currentIndex());
  sst.picture_size = static_cast<PictureSize>(cb2PicSize_->currentIndex());
  sst.video_width = Utf8(cb2VideoW_->currentText());
  sst.video_height = Utf8(cb2VideoH_->currentText());
  sst.left = ud2Left_->value();
  sst.top = ud2Top_->value();
  sst.outer_border_color = cb2OBColor_->currentIndex();
  sst.inner_border_color = cb2IBColor_->currentIndex();
  sst.font_color = cb2FontColor_->currentIndex();
  sst.background_color = cb2BkgColor_->currentIndex();
  sst.outer_border_contrast = ud2OBContrast_->value();
  sst.inner_border_contrast = ud2IBContrast_->value();
  sst.font_contrast = ud2FontContrast_->value();
  sst.background_contrast = ud2BkgContrast_->value();
  sst.draw_inner_border = cb2IBDraw_->isChecked();
  sst.inner_border_size = ud2IBSize_->value();
  sst.draw_outer_border = cb2OBDraw_->isChecked();
  sst.outer_border_size = ud2OBSize_->value();
  // The font has no control whose value could be read; the member holds what ChooseSubtitleFont or
  // a preset set last.
  sst.font = subtitle_font_;
  sst.pictures_folder = Utf8(edPicsFolder_->text());
  return sst;
}

// Returns the standard together with whether the user fixed it.
TvTypeChoice SubtitlePage::ReadTvType() const {
  const int tv_type =
      cb2TVType_->currentIndex() < 0 ? kTvAutomatic : cb2TVType_->currentData().toInt();
  TvTypeChoice choice;
  choice.forced = tv_type != kTvAutomatic;
  // On automatic the last fixed standard is still passed on, marked as not forced, because it
  // tells which standard's defaults the geometry controls were set for. After PAL and then
  // automatic, the result is PAL with forced false.
  choice.type = choice.forced ? tv_type : tv_type_;
  return choice;
}

// Writes to the controls just the part that the preset item covers; kSubtitles stands for the
// whole set. Loading the months, for example, touches meMonth_ and leaves unsaved edits in the
// other boxes alone.
void SubtitlePage::ApplyStampSettings(const StampSettings& stamp, PresetItem item) {
  const bool all = item == PresetItem::kSubtitles;
  if (all || item == PresetItem::kFormat) SetBoxLines(meSubStamp_, stamp.template_lines);
  if (all) {
    cbSubShow_->setCurrentIndex(static_cast<int>(stamp.unit_of_change));
    // A changed value runs the spin box's handler, which writes the text box, whose own handler
    // then writes the end year. The year is therefore set here and not in edYFrom_.
    udYFrom_->setValue(stamp.start_year);  // the end year follows
    cbSubUndated_->setCurrentIndex(static_cast<int>(stamp.records.undated_frames));
    edSubClock_->setText(Utf8(stamp.records.clock_correction));
  }
  if (all || item == PresetItem::kMonths) SetBoxLines(meMonth_, stamp.month_names);
  // The first day says how to read the list of names, so the two are replaced together.
  if (all || item == PresetItem::kWeekdays) {
    SetBoxLines(meDW_, stamp.weekday_names);
    cbDW_->setCurrentIndex(stamp.first_day);
  }
  if (all || item == PresetItem::kAm) edAM_->setText(Utf8(stamp.am_symbol));
  if (all || item == PresetItem::kPm) edPM_->setText(Utf8(stamp.pm_symbol));
}

// Writes the Scenarist settings and the video standard back to where the Read methods take them
// from, including the two members that have no control.
void SubtitlePage::ApplyScenaristSettings(const ScenaristSettings& sst,
                                          const TvTypeChoice& tv_type) {
  cb2BkgColor_->setCurrentIndex(sst.background_color);
  ud2BkgContrast_->setValue(sst.background_contrast);
  cb2IBColor_->setCurrentIndex(sst.inner_border_color);
  ud2IBContrast_->setValue(sst.inner_border_contrast);
  cb2OBColor_->setCurrentIndex(sst.outer_border_color);
  ud2OBContrast_->setValue(sst.outer_border_contrast);
  ud2IBSize_->setValue(sst.inner_border_size);
  ud2OBSize_->setValue(sst.outer_border_size);
  cb2IBDraw_->setChecked(sst.draw_inner_border);
  cb2OBDraw_->setChecked(sst.draw_outer_border);
  cb2FontColor_->setCurrentIndex(sst.font_color);
  ud2FontContrast_->setValue(sst.font_contrast);
  subtitle_font_ = sst.font;
  ud2Left_->setValue(sst.left);
  ud2Top_->setValue(sst.top);
  cb2PicSize_->setCurrentIndex(static_cast<int>(sst.picture_size));
  cb2VideoW_->setCurrentText(Utf8(sst.video_width));
  cb2VideoH_->setCurrentText(Utf8(sst.video_height));
  cb2Forced_->setCurrentIndex(static_cast<int>(sst.display_start));
  {
    // A loaded geometry stays as it was saved.
    const QSignalBlocker blocker(cb2TVType_);
    // With the signal let through, TvTypeChanged could take a loaded top or height for a default
    // of the old standard and move it. findData gives -1 for a standard that is not in the list,
    // which leaves no row chosen; ReadTvType treats that as automatic.
    cb2TVType_->setCurrentIndex(cb2TVType_->findData(tv_type.forced ? tv_type.type : kTvAutomatic));
    // Set by hand because TvTypeChanged, which otherwise keeps this member, is blocked here. It
    // also takes the type of a preset that is not forced, so the next change of standard compares
    // against the right defaults.
    tv_type_ = tv_type.type;
  }
  cb2Infinite_->setCurrentIndex(static_cast<int>(sst.end_times));
}

namespace {

// Finds the table row for a menu tag. The menus are made from the same table, so their tags are
// found; a tag from elsewhere gets the first row and with it a usable dialog title.
const PresetMenuItem& MenuItem(int tag) {
  for (const PresetMenuItem& item : kPresetMenuItems) {
    if (item.tag == tag) return item;
  }
  return kPresetMenuItems[0];
}

// Kept untranslated and passed through tr() when a dialog opens. The marked context has to be the
// class's own, since that is where tr() looks.
const char* kPresetFilter =
    QT_TRANSLATE_NOOP("tembrix::app::SubtitlePage", "预设文件 (*.ini)|*.ini|所有文件 (*.*)|*.*");

}  // namespace

// Asks for a file, loads the chosen item into copies of the current settings and applies them to
// the controls.
void SubtitlePage::LoadPresetItem(int tag) {
  FileDialogRequest request{tr("Open %1").arg(tr(MenuItem(tag).item_name)), tr(kPresetFilter),
                            QStringLiteral("ini"), QString()};
  // The Chinese date preset installed with the program is offered first, since the
  // default names are English.
  const QString shipped = ShippedPresetsFolder() + QStringLiteral("/chinese-date.ini");
  // The file offered is a preset of date texts, so it is not proposed for the Scenarist settings.
  // The existence check comes first because canonicalFilePath gives an empty string for a missing
  // file; for a present one it resolves the "/.." in the folder's path.
  if (tag != static_cast<int>(PresetItem::kScenarist) && QFileInfo::exists(shipped)) {
    request.initial_name = QFileInfo(shipped).canonicalFilePath();
  }
  request.must_exist = false;  // a missing file loads the defaults
  const std::optional<QString> file = dialogs_->OpenFile(this, request);
  if (!file) return;
  const auto item = static_cast<PresetItem>(tag);
  // LoadPreset gets the settings as the controls hold them now, so whatever it does not set is
  // written back unchanged.
  StampSettings stamp = ReadStampSettings();
  ScenaristSettings sst = ReadScenaristSettings();
  TvTypeChoice tv_type = ReadTvType();
  QString error;
  try {
    LoadPreset(Utf8(*file), item, stamp, sst, tv_type);
  } catch (const std::exception& e) {
    // What was loaded before the failing key stays applied.
    error = ShownError(e);
  }
  // Runs after a failed load as well, so the controls show what was read before the failure. The
  // error comes last, when the page is already in its final state.
  if (item == PresetItem::kScenarist) {
    ApplyScenaristSettings(sst, tv_type);
  } else {
    ApplyStampSettings(stamp, item);
  }
  if (!error.isEmpty()) ShowError(error);
}

// Hands over the complete current settings and leaves it to the item to say which part belongs in
// the file. A failure to write is shown to the user and changes nothing on the page.
void SubtitlePage::SavePresetItem(int tag) {
  FileDialogRequest request{tr("Save %1").arg(tr(MenuItem(tag).item_name)), tr(kPresetFilter),
                            QStringLiteral("ini"), QString()};
  const std::optional<QString> file = dialogs_->SaveFile(this, request);
  if (!file) return;
  try {
    SavePreset(Utf8(*file), static_cast<PresetItem>(tag), ReadStampSettings(),
               ReadScenaristSettings(), ReadTvType());
  } catch (const std::exception& e) {
    ShowError(ShownError(e));
  }
}

}  // namespace tembrix::app
