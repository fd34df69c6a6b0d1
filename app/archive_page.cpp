// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/archive_page.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "app/dialogs.h"
#include "app/file_name_box.h"
#include "app/messages.h"
#include "archive/time_zone.h"
#include "core/base/calendar.h"
#include "formats/subtitle_formats.h"

namespace tembrix::app {
namespace {

// Collects files and folders, lets the user choose what is written for them, and shows the batch's
// progress in a table. The constructor places the widgets at fixed positions and records them, and
// resizeEvent() works out later positions from that record. Start() has ReadChoices() combine the
// widgets with page 2's settings, makes an ArchiveBatch from the result and starts a timer. On
// each tick Poll() takes a snapshot, ShowRows() puts it in the table, and a finished snapshot goes
// on to Finish(), which gives the controls back. rows_ keeps the last snapshot in the table's
// order, which OpenRowFolder() relies on.
constexpr int kPollMilliseconds = 100;

// Columns of the table of rows.
enum Column { kName, kProgress, kFrames, kRecordings, kFirst, kLast, kState, kColumns };

// Qt's std::string conversions are UTF-8 in both directions, so paths and template text with
// non-Latin characters survive the trip to the library and back.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }
std::string Utf8(const QString& text) { return text.toStdString(); }

QLabel* Label(const QString& text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  // There is no layout to size the label, so it takes the size of its text, whatever the language.
  // The parent owns it.
  label->adjustSize();
  return label;
}

// The name a format's check box shows: its caption up to the list of its files
// ("MicroDVD (*.sub)" gives "MicroDVD"), and up to a comma.
QString ShortCaption(std::string_view caption) {
  std::string text(caption);
  // Where the mark is not found, find() gives npos and substr() keeps the whole text, so a caption
  // with neither a bracket nor a comma passes unchanged.
  text = text.substr(0, text.find(" ("));
  text = text.substr(0, text.find(','));
  // rfind() from position 0 is a test for a prefix. These names are shortened further because a
  // check box is only 90 pixels wide.
  if (text.rfind("Sonic Scenarist", 0) == 0) text = "Scenarist";
  // Ten is the length of "dvdauthor " with its space, so only what follows it is shown.
  if (text.rfind("dvdauthor ", 0) == 0) text = text.substr(10);
  if (text.rfind("Advanced SubStation Alpha", 0) == 0) text = "ASS";
  return Utf8(text);
}

// "1:02:03" or "2:03".
QString ClockText(double seconds) {
  // Rounded to whole seconds before it is split, so that no part can show 60: 119.6 becomes 120
  // and gives "2:00". Negative input counts as 0.
  const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
  // For 3723 seconds: 3723 / 3600 is 1 hour, 3723 / 60 % 60 is 2 minutes and 3723 % 60 is 3
  // seconds, shown as "1:02:03".
  const long long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
  if (hours > 0) {
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
  }
  return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

// A state that will not change any more, whatever the outcome; Poll() counts these for the
// "ended/total" text.
bool Ended(ArchiveState state) {
  return state != ArchiveState::kWaiting && state != ArchiveState::kRunning;
}

}  // namespace

// Builds the page from top to bottom, each block's y derived from the one above it, then records
// the geometry and connects the signals. The steps at the end depend on every widget being there.
ArchivePage::ArchivePage(std::shared_ptr<Dialogs> dialogs, SettingsSource settings, QWidget* parent)
    : QWidget(parent),
      dialogs_(std::move(dialogs)),
      settings_(std::move(settings)),
      open_folder_(
          [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }) {
  setObjectName(QStringLiteral("tsArchive"));
  setAcceptDrops(true);  // files and folders dropped from a file manager join the list

  Label(tr("输入的文件和文件夹（可拖放到此处）"), this, 8, 6);
  lvArcFiles_ = new QListWidget(this);
  lvArcFiles_->setObjectName(QStringLiteral("lvArcFiles"));
  lvArcFiles_->setGeometry(8, 22, 257, 44);
  lvArcFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvArcFiles_->setAccessibleName(tr("输入的文件和文件夹"));
  // A folder's subfolders (--subfolders), their structure kept under the output folder.
  cbArcSubfolders_ = new QCheckBox(tr("包括子文件夹"), this);
  cbArcSubfolders_->setObjectName(QStringLiteral("cbArcSubfolders"));
  cbArcSubfolders_->setGeometry(8, 67, 257, 22);
  cbArcSubfolders_->setToolTip(
      tr("文件夹中子文件夹里的 DV 文件也归档；有输出目录时，输出放在其中同样的子文件夹里"));
  cbArcSubfolders_->setAccessibleName(tr("包括文件夹的子文件夹"));
  buArcAddFiles_ = new QPushButton(tr("添加文件"), this);
  buArcAddFiles_->setObjectName(QStringLiteral("buArcAddFiles"));
  buArcAddFiles_->setGeometry(270, 22, 75, 21);
  buArcAddFolder_ = new QPushButton(tr("添加文件夹"), this);
  buArcAddFolder_->setObjectName(QStringLiteral("buArcAddFolder"));
  buArcAddFolder_->setGeometry(270, 45, 75, 21);
  buArcRemove_ = new QPushButton(tr("移除"), this);
  buArcRemove_->setObjectName(QStringLiteral("buArcRemove"));
  buArcRemove_->setGeometry(270, 68, 75, 21);

  Label(tr("输出目录"), this, 8, 97);
  edArcOutDir_ = new FileNameBox(QStringLiteral("edArcOutDir"),
                                 style()->standardIcon(QStyle::SP_DirIcon), this);
  edArcOutDir_->setGeometry(72, 93, 273, 22);
  edArcOutDir_->setPlaceholderText(tr("空：写在每个输入文件旁边"));
  edArcOutDir_->setAccessibleName(tr("输出目录"));
  edArcOutDir_->BrowseAction()->setText(tr("选择输出目录"));
  edArcOutDir_->BrowseAction()->setToolTip(tr("选择输出目录"));
  // The box hands over the folder it holds now, so that the dialog can be given it as the current
  // one.
  edArcOutDir_->SetBrowser([this](const QString& current) {
    return dialogs_->ChooseFolder(this, tr("保存归档文件的目录"), current);
  });

  Label(tr("字幕格式"), this, 8, 122);
  int index = 0;
  for (const SubtitleFormatDescriptor* format : SubtitleFormats()) {
    auto* box = new QCheckBox(ShortCaption(format->caption), this);
    QString id = Utf8(std::string(format->id));
    // The id with its first letter raised, so "srt" gives the object name "cbArcFmtSrt".
    box->setObjectName(QStringLiteral("cbArcFmt") + id.left(1).toUpper() + id.mid(1));
    // Three boxes to a row: index 4 is column 1 of row 1, so x is 72 + 91 = 163 and y is 118 + 22
    // = 140.
    box->setGeometry(72 + (index % 3) * 91, 118 + (index / 3) * 22, 90, 22);
    // The type list's caption, through the window's catalog as page 2 shows it.
    const std::string caption(format->caption);
    const QString full = QCoreApplication::translate("tembrix::app::MainWindow", caption.c_str());
    box->setToolTip(full);
    box->setAccessibleName(tr("写入字幕：%1").arg(full));
    // SRT, as the command line writes by default: players load it beside the Matroska
    // copy and show it at the video's own times (MicroDVD they read at a rate of their own).
    box->setChecked(format->id == std::string_view("srt"));
    // The id is kept beside its box; ReadChoices() passes on the ids of the checked boxes, in the
    // order of the format table.
    format_boxes_.emplace_back(std::string(format->id), box);
    ++index;
  }

  // The formats' rows are rounded up, so the blocks below move down as the table of formats grows:
  // 7 formats take (7 + 2) / 3 = 3 rows and mkv_y is 118 + 66 + 2 = 186.
  const int mkv_y = 118 + ((index + 2) / 3) * 22 + 2;
  cbArcMkv_ = new QCheckBox(tr("写入 Matroska"), this);
  cbArcMkv_->setObjectName(QStringLiteral("cbArcMkv"));
  cbArcMkv_->setGeometry(8, mkv_y, 106, 22);
  cbArcMkv_->setAccessibleName(tr("写入 Matroska 文件（带日期字幕轨和章节）"));
  cbArcMkvDefault_ = new QCheckBox(tr("默认显示日期"), this);
  cbArcMkvDefault_->setObjectName(QStringLiteral("cbArcMkvDefault"));
  cbArcMkvDefault_->setGeometry(116, mkv_y, 108, 22);
  cbArcMkvDefault_->setChecked(true);
  cbArcMkvDefault_->setAccessibleName(tr("默认显示日期字幕轨"));
  Label(tr("语言"), this, 232, mkv_y + 3);
  edArcMkvLanguage_ = new QLineEdit(QStringLiteral("und"), this);
  edArcMkvLanguage_->setObjectName(QStringLiteral("edArcMkvLanguage"));
  edArcMkvLanguage_->setGeometry(262, mkv_y, 83, 22);
  // ISO 639-2 codes have three letters. The box can still hold fewer or none; ReadChoices()
  // replaces an empty one.
  edArcMkvLanguage_->setMaxLength(3);
  edArcMkvLanguage_->setToolTip(tr("日期字幕轨的语言（ISO 639-2，例如 chi、eng、und）"));
  edArcMkvLanguage_->setAccessibleName(tr("日期字幕轨的语言"));

  // The MP4 for sharing (stamp's --mp4) with its WebVTT file, or the date burned into its
  // picture (--burn-in, only with the MP4), at x264's speed preset (--encoder-preset).
  const int mp4_y = mkv_y + 22;
  cbArcMp4_ = new QCheckBox(tr("写入 MP4"), this);
  cbArcMp4_->setObjectName(QStringLiteral("cbArcMp4"));
  cbArcMp4_->setGeometry(8, mp4_y, 106, 22);
  cbArcMp4_->setToolTip(tr("写入 MP4 文件（H.264，带日期字幕轨和章节）及其旁边的 WebVTT 文件"));
  cbArcMp4_->setAccessibleName(tr("写入 MP4 文件和 WebVTT 文件"));
  cbArcBurnIn_ = new QCheckBox(tr("日期烧录"), this);
  cbArcBurnIn_->setObjectName(QStringLiteral("cbArcBurnIn"));
  cbArcBurnIn_->setGeometry(116, mp4_y, 100, 22);
  cbArcBurnIn_->setToolTip(tr("把日期画进 MP4 的画面，不写日期字幕轨和 WebVTT 文件"));
  cbArcBurnIn_->setAccessibleName(tr("把日期烧录进 MP4 的画面"));
  Label(tr("速度"), this, 220, mp4_y + 3);
  cbArcEncoderPreset_ = new QComboBox(this);
  cbArcEncoderPreset_->setObjectName(QStringLiteral("cbArcEncoderPreset"));
  // x264's presets, fastest first, each by what it means here.
  const std::pair<QString, const char*> presets[] = {
      {tr("最快"), "ultrafast"}, {tr("超快"), "superfast"}, {tr("很快"), "veryfast"},
      {tr("较快"), "faster"},    {tr("快"), "fast"},        {tr("中等"), "medium"},
      {tr("慢"), "slow"},        {tr("较慢"), "slower"},    {tr("很慢"), "veryslow"}};
  // The translated text is only shown; x264's own name travels as the item's data, and
  // ReadChoices() reads that.
  for (const auto& [text, preset] : presets)
    cbArcEncoderPreset_->addItem(text, QString::fromLatin1(preset));
  // Looked up by data and not by position, so adding or reordering presets keeps "medium" as the
  // default.
  cbArcEncoderPreset_->setCurrentIndex(cbArcEncoderPreset_->findData(QStringLiteral("medium")));
  cbArcEncoderPreset_->setGeometry(256, mp4_y, 89, 22);
  cbArcEncoderPreset_->setToolTip(tr("x264 的编码速度：越慢，同样画质的文件越小"));
  cbArcEncoderPreset_->setAccessibleName(tr("MP4 的编码速度"));

  // A clip per recording (--split).
  const int split_y = mp4_y + 22;
  cbArcSplit_ = new QCheckBox(tr("每段录像一个片段"), this);
  cbArcSplit_->setObjectName(QStringLiteral("cbArcSplit"));
  cbArcSplit_->setGeometry(8, split_y, 130, 22);
  cbArcSplit_->setToolTip(
      tr("每段录像一个片段，以开始时间命名，放在以磁带命名的文件夹里，而不是每盘磁带一个文件"));
  cbArcSplit_->setAccessibleName(tr("每段录像一个片段"));
  // The zone the tapes were filmed in (--time-zone), for the recording date of the video
  // files: the system's by default, where it has one.
  Label(tr("时区"), this, 142, split_y + 4);
  cbArcTimeZone_ = new QComboBox(this);
  cbArcTimeZone_->setObjectName(QStringLiteral("cbArcTimeZone"));
  cbArcTimeZone_->setGeometry(172, split_y, 173, 22);
  cbArcTimeZone_->setAccessibleName(tr("拍摄地的时区（写入视频文件的录制日期）"));
  FillTimeZones();

  // Frames without a date, as stamp's --undated: an archive is watched rather than
  // edited, so by default the date before a dropout goes on over it (page 2's choice is
  // for subtitles made to be edited).
  const int undated_y = split_y + 24;
  Label(tr("无日期的帧"), this, 8, undated_y + 4);
  cbArcUndated_ = new QComboBox(this);
  cbArcUndated_->setObjectName(QStringLiteral("cbArcUndated"));
  // The items must stand in the order of UndatedFrames' values, because the index is converted to
  // that type in ReadChoices() and from it on the next line.
  cbArcUndated_->addItems({tr("显示"), tr("隐藏"), tr("沿用前一字幕")});
  cbArcUndated_->setCurrentIndex(static_cast<int>(UndatedFrames::kCarry));
  cbArcUndated_->setGeometry(112, undated_y, 120, 22);
  cbArcUndated_->setAccessibleName(tr("无日期的帧"));

  cbArcForce_ = new QCheckBox(tr("全部重做"), this);
  cbArcForce_->setObjectName(QStringLiteral("cbArcForce"));
  cbArcForce_->setGeometry(240, undated_y, 105, 22);
  cbArcForce_->setToolTip(tr("输出已由同一输入以同样设置制作的文件也重新制作"));
  cbArcForce_->setAccessibleName(tr("重做已是最新的文件"));

  shArcPreset_ = new QLabel(this);
  shArcPreset_->setObjectName(QStringLiteral("shArcPreset"));
  shArcPreset_->setGeometry(8, undated_y + 30, 176, 16);
  shArcPreset_->setAccessibleName(tr("使用的字幕设置"));

  buArcStart_ = new QPushButton(tr("开始"), this);
  buArcStart_->setObjectName(QStringLiteral("buArcStart"));
  buArcStart_->setGeometry(190, undated_y + 25, 75, 25);
  buArcStart_->setAccessibleName(tr("开始归档"));
  buArcStop_ = new QPushButton(tr("停止"), this);
  buArcStop_->setObjectName(QStringLiteral("buArcStop"));
  buArcStop_->setGeometry(270, undated_y + 25, 75, 25);
  // Enabled by Start() and disabled again by Stop() or Finish().
  buArcStop_->setEnabled(false);
  buArcStop_->setAccessibleName(tr("停止归档"));

  const int table_y = undated_y + 53;
  tvArcRows_ = new QTreeWidget(this);
  tvArcRows_->setObjectName(QStringLiteral("tvArcRows"));
  // The height is what remains down to y = 340, just above the summary line at 344, so each row of
  // controls added above makes the table shorter.
  tvArcRows_->setGeometry(4, table_y, 345, 340 - table_y);
  tvArcRows_->setRootIsDecorated(false);
  tvArcRows_->setUniformRowHeights(true);
  tvArcRows_->setColumnCount(kColumns);
  tvArcRows_->setHeaderLabels(
      {tr("文件"), tr("进度"), tr("帧"), tr("录像"), tr("开始时间"), tr("结束时间"), tr("状态")});
  tvArcRows_->setAccessibleName(tr("归档进度：每个文件一行"));
  const int widths[kColumns] = {96, 40, 44, 36, 118, 118, 200};
  // As wide as its heading wants, in either language.
  for (int c = 0; c < kColumns; ++c)
    tvArcRows_->setColumnWidth(c, std::max(widths[c], tvArcRows_->header()->sectionSizeHint(c)));
  shArcSummary_ = new QLabel(this);
  shArcSummary_->setObjectName(QStringLiteral("shArcSummary"));
  shArcSummary_->setGeometry(8, 344, 337, 18);
  shArcSummary_->setAccessibleName(tr("归档结果"));

  // Only these three take their caption as accessible name; the Start and Stop buttons were given
  // longer ones above.
  for (QPushButton* button : {buArcAddFiles_, buArcAddFolder_, buArcRemove_})
    button->setAccessibleName(button->text());
  // Must follow the creation of the last widget: one made later would not be in the list and would
  // stay put when the window grows. Only direct children are taken, since the parts inside a
  // composite widget are placed by that widget.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    designed_.emplace_back(child, child->geometry());

  // Only the interval is set here; the timer runs from Start() to Finish().
  timer_.setInterval(kPollMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &ArchivePage::Poll);
  connect(buArcAddFiles_, &QPushButton::clicked, this, &ArchivePage::AddFiles);
  connect(buArcAddFolder_, &QPushButton::clicked, this, &ArchivePage::AddFolder);
  connect(buArcRemove_, &QPushButton::clicked, this, &ArchivePage::RemoveSelected);
  connect(buArcStart_, &QPushButton::clicked, this, &ArchivePage::Start);
  connect(buArcStop_, &QPushButton::clicked, this, &ArchivePage::Stop);
  // The three boxes whose state decides what else applies. The call below sets the first state,
  // since no signal has been received yet.
  for (QCheckBox* box : {cbArcMkv_, cbArcMp4_, cbArcBurnIn_})
    connect(box, &QCheckBox::toggled, this, &ArchivePage::EnableWhatApplies);
  EnableWhatApplies();
  connect(tvArcRows_, &QTreeWidget::itemDoubleClicked, this, &ArchivePage::OpenRowFolder);
}

ArchivePage::~ArchivePage() {
  // Stopped first, so that no tick can ask for a batch that is being taken down. Resetting the
  // batch then holds this thread until its workers have ended.
  timer_.stop();
  batch_.reset();  // stops and waits
}

// The burn-in and the encoder speed are the MP4's; the date track's language and whether
// it is shown are the Matroska copy's and the MP4's (whose burn-in makes no track).
void ArchivePage::EnableWhatApplies() {
  const bool mp4 = cbArcMp4_->isChecked();
  cbArcBurnIn_->setEnabled(mp4);
  cbArcEncoderPreset_->setEnabled(mp4);
  // With Matroska off, MP4 on and the burn-in on, no file gets a date track, so both track
  // controls go grey; checking Matroska brings them back. A disabled control keeps its value.
  const bool track = cbArcMkv_->isChecked() || (mp4 && !cbArcBurnIn_->isChecked());
  cbArcMkvDefault_->setEnabled(track);
  edArcMkvLanguage_->setEnabled(track);
}

// The system's zone first (the default), else a first entry that says none is known; then
// the zone database's zones, each with its offset now.
void ArchivePage::FillTimeZones() {
  const std::optional<std::string> system = archive::SystemTimeZoneName();
  // One moment is taken before the loop, so all zones are compared at the same date and hour.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const CivilTime today{
      now.date().year(), now.date().month(), now.date().day(), now.time().hour(), 0, 0};
  const auto offset_text = [&](const std::string& name) {
    // The offset depends on the date as well as the zone: a zone with summer time shows a
    // different one in July than in January.
    const archive::RecordingInstant instant =
        archive::ToInstant(today, archive::ParseTimeZone(name));
    return Utf8(archive::OffsetText(instant.offset_seconds, true));
  };
  std::vector<std::string> names;
  // If the names cannot be read, the list keeps just its first entry and the page stays usable.
  try {
    names = archive::TimeZoneNames();
  } catch (const std::exception&) {
    names.clear();
  }
  if (system) {
    QString offset;
    // A failure here costs only the offset in the text. The entry is still offered, since its
    // empty data is never parsed as a name.
    try {
      offset = offset_text(*system);
    } catch (const std::exception&) {
      offset = QStringLiteral("?");
    }
    // The item's data is what --time-zone would take: empty for the machine's zone here, "unknown"
    // in the other branch, and the zone's name for the entries added below.
    cbArcTimeZone_->addItem(tr("系统：%1（%2）").arg(Utf8(*system), offset), QString());
  } else {
    cbArcTimeZone_->addItem(tr("未知：不写时区"), QStringLiteral("unknown"));
  }
  for (const std::string& name : names) {
    try {
      // The offset is worked out before the item is added, so a zone that raises leaves no entry
      // behind.
      cbArcTimeZone_->addItem(QStringLiteral("%1 (%2)").arg(Utf8(name), offset_text(name)),
                              Utf8(name));
    } catch (const std::exception&) {
      continue;  // a name of the table without its file
    }
  }
  cbArcTimeZone_->setCurrentIndex(0);
  connect(cbArcTimeZone_, &QComboBox::currentTextChanged, cbArcTimeZone_, &QComboBox::setToolTip);
  // The first entry was selected before the signal was connected, so its tooltip has to be set by
  // hand.
  cbArcTimeZone_->setToolTip(cbArcTimeZone_->currentText());
  // The list is wider than the box: the popup shows the whole of each entry.
  cbArcTimeZone_->view()->setMinimumWidth(cbArcTimeZone_->view()->sizeHintForColumn(0) + 24);
}

// Shared by the two buttons and by drops. Paths are made absolute and cleaned before they are
// compared, so "/v/a/../b.avi" and "/v/b.avi" make one entry. A file inside a listed folder is
// still added, as only equal paths are matched.
void ArchivePage::AddInputs(const QStringList& names) {
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    const QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    if (lvArcFiles_->findItems(path, Qt::MatchExactly).isEmpty()) lvArcFiles_->addItem(path);
  }
}

void ArchivePage::AddFiles() {
  const std::optional<QString> file = dialogs_->OpenFile(
      this, {tr("添加 DV 视频文件"),
             tr("DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|"
                "所有文件 (*.*)|*.*"),
             {},
             {}});
  // No value means that nothing was chosen, and the list stays as it is. One file is added at a
  // time; several can be dropped at once.
  if (file) AddInputs({*file});
}

void ArchivePage::AddFolder() {
  const std::optional<QString> folder =
      dialogs_->ChooseFolder(this, tr("添加含有 DV 视频的文件夹"), QString());
  if (folder) AddInputs({*folder});
}

void ArchivePage::RemoveSelected() {
  // Deleting an item also takes it out of its list widget. selectedItems() returns a list of its
  // own, so the loop is not disturbed by this.
  for (QListWidgetItem* item : lvArcFiles_->selectedItems()) delete item;
}

void ArchivePage::dragEnterEvent(QDragEnterEvent* event) {
  // The page itself takes the drops, so disabling the list during a batch does not keep them out;
  // the test for a running batch does.
  if (event->mimeData()->hasUrls() && !IsRunning()) event->acceptProposedAction();
}

void ArchivePage::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls() && !IsRunning()) event->acceptProposedAction();
}

void ArchivePage::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Links that do not point to a local file, such as web addresses, are passed over. A folder is
    // taken like a file.
    if (url.isLocalFile()) names << url.toLocalFile();
  }
  AddInputs(names);
  event->acceptProposedAction();
}

// The page is laid out for the window's own size, its smallest; what the window has
// beyond it goes in width to the input list, the output folder, the settings line, the
// table and the summary, and in height to the input list (a third) and the table (the
// rest).
void ArchivePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // What there is to share out is measured on the whole window against its minimum size, not on
  // this page.
  const QWidget* frame = window();
  const int dx = std::max(0, frame->width() - frame->minimumWidth());
  const int dy = std::max(0, frame->height() - frame->minimumHeight());
  // Whole division, with the remainder going to the table: of 100 extra pixels the list gets 33
  // and the table 100 - 33 = 67, so nothing is lost between them.
  const int list_dy = dy / 3;
  int list_bottom = 0;
  for (const auto& [widget, rect] : designed_) {
    // QRect::bottom() is the last row inside the rectangle: 22 + 44 - 1 = 65. The subfolders box
    // at 67 is thus below the list and moves down with it.
    if (widget == lvArcFiles_) list_bottom = rect.bottom();
  }
  for (const auto& [widget, designed] : designed_) {
    // Each pass starts from the recorded rectangle and not from the current one; otherwise every
    // resize would add its shift to the ones before.
    QRect rect = designed;
    if (widget == lvArcFiles_) {
      rect.setWidth(rect.width() + dx);
      rect.setHeight(rect.height() + list_dy);
    } else if (widget == buArcAddFiles_ || widget == buArcAddFolder_ || widget == buArcRemove_) {
      // The three buttons beside the list follow its right edge only. They need this branch
      // because the remove button's top, 68, would pass the test for widgets below the list.
      rect.translate(dx, 0);
    } else if (widget == tvArcRows_) {
      // The table starts lower by what the list gained and takes the rest of the height, so its
      // bottom edge moves by exactly dy, as the summary does.
      rect.translate(0, list_dy);
      rect.setWidth(rect.width() + dx);
      rect.setHeight(rect.height() + dy - list_dy);
    } else if (widget == shArcSummary_) {
      rect.translate(0, dy);
      rect.setWidth(rect.width() + dx);
    } else if (designed.top() > list_bottom) {
      // Everything else below the list keeps its size and only moves down; the few that use the
      // extra width are picked out after this.
      rect.translate(0, list_dy);
      if (widget == edArcOutDir_ || widget == shArcPreset_ || widget == cbArcTimeZone_)
        rect.setWidth(rect.width() + dx);
      if (widget == buArcStart_ || widget == buArcStop_) rect.translate(dx, 0);
    }
    widget->setGeometry(rect);
  }
  // The settings line is cut to the label's width, so a new width needs a new text. While the page
  // is hidden this is left to showEvent().
  if (shArcPreset_ != nullptr && isVisible()) ShowSettingsInUse();
}

void ArchivePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The settings may have been changed on page 2 while this page was hidden, so they are read
  // again each time it is shown.
  ShowSettingsInUse();
}

// Which of page 2's settings the batch takes: its video standard and template, shown on
// one line.
void ArchivePage::ShowSettingsInUse() {
  const PageSettings settings = settings_();
  QStringList lines;
  for (const std::string& line : settings.stamp.template_lines) lines << Utf8(line);
  const TvTypeChoice& tv_type = settings.tv_type;
  // The forced type counts only when `forced` is set; otherwise each file gets its video's own
  // standard and the line says so.
  const QString standard = !tv_type.forced           ? tr("TV 自动")
                           : tv_type.type == kTvNtsc ? QStringLiteral("NTSC")
                                                     : QStringLiteral("PAL");
  // Both values go into one arg() call, which replaces the markers in a single pass: a "%1" or
  // "%2" inside the user's template is shown as it is and not filled in.
  const QString text =
      tr("字幕设置（第 2 页）：%1；%2").arg(standard, lines.join(QStringLiteral(" | ")));
  shArcPreset_->setText(
      shArcPreset_->fontMetrics().elidedText(text, Qt::ElideRight, shArcPreset_->width()));
  // The tooltip carries the whole text, since the label may show only its beginning.
  shArcPreset_->setToolTip(text);
}

// Gathers plain values only, so the batch does not depend on the widgets after this and a later
// change on the page does not reach a running batch.
ArchiveChoices ArchivePage::ReadChoices() const {
  ArchiveChoices choices;
  for (int i = 0; i < lvArcFiles_->count(); ++i)
    choices.inputs.push_back(Utf8(lvArcFiles_->item(i)->text()));
  choices.out_dir = Utf8(edArcOutDir_->text().trimmed());
  for (const auto& [id, box] : format_boxes_) {
    if (box->isChecked()) choices.formats.push_back(id);
  }
  choices.mkv = cbArcMkv_->isChecked();
  choices.mkv_subtitles_default = cbArcMkvDefault_->isChecked();
  choices.mkv_language = Utf8(edArcMkvLanguage_->text().trimmed());
  // Clearing the language box means "undetermined", the same as the box's first value.
  if (choices.mkv_language.empty()) choices.mkv_language = "und";
  PageSettings settings = settings_();
  choices.stamp = std::move(settings.stamp);
  // Overrides what page 2 says about undated frames; this page has its own choice for them. It
  // must come after the stamp settings are moved in, which would overwrite it.
  choices.stamp.records.undated_frames = static_cast<UndatedFrames>(cbArcUndated_->currentIndex());
  choices.scenarist = std::move(settings.scenarist);
  choices.tv_type = settings.tv_type;
  choices.mp4 = cbArcMp4_->isChecked();
  // A box that was checked and then disabled by turning MP4 off is still checked, so its state
  // alone does not count.
  choices.burn_in = choices.mp4 && cbArcBurnIn_->isChecked();
  choices.encoder_preset = Utf8(cbArcEncoderPreset_->currentData().toString());
  choices.split = cbArcSplit_->isChecked();
  choices.time_zone = Utf8(cbArcTimeZone_->currentData().toString());
  choices.force = cbArcForce_->isChecked();
  choices.subfolders = cbArcSubfolders_->isChecked();
  return choices;
}

void ArchivePage::Start() {
  if (IsRunning()) return;
  ShowSettingsInUse();
  const ArchiveChoices choices = ReadChoices();
  if (choices.inputs.empty()) {
    dialogs_->ShowError(this, tr("没有要归档的文件：请添加文件或文件夹"));
    return;
  }
  // Splitting alone also counts as something to do, although no output format is chosen then.
  if (choices.formats.empty() && !choices.mkv && !choices.mp4 && !choices.split) {
    dialogs_->ShowError(this, tr("请选择至少一种字幕格式、Matroska 或 MP4"));
    return;
  }
  try {
    // An earlier batch is taken down completely before the next is made. If the constructor
    // raises, batch_ stays empty and Poll() has nothing to ask.
    batch_.reset();
    batch_ = std::make_unique<ArchiveBatch>(choices);
  } catch (const std::exception& e) {
    batch_.reset();
    dialogs_->ShowError(this, ShownError(e));
    return;
  }
  // Said once for the batch: every file's subtitles share the template.
  QStringList warnings;
  for (const Message& warning : batch_->Warnings()) warnings << ShownMessage(warning);
  // Shown before the workers start, while no file has been written yet.
  if (!warnings.isEmpty()) dialogs_->ShowInformation(this, warnings.join(QLatin1Char('\n')));
  batch_->Start();
  finished_ = false;
  // ShowRows() only adds table rows and never removes any, so the table must be emptied here:
  // after a batch of 5 files, one of 3 would leave 2 old rows standing.
  rows_.clear();
  tvArcRows_->clear();
  shArcSummary_->clear();
  // Finish() enables the same five controls again, so the two lists must be kept alike. The other
  // choices stay open, as the batch already has its own copy.
  for (QWidget* control : std::initializer_list<QWidget*>{
           buArcStart_, buArcAddFiles_, buArcAddFolder_, buArcRemove_, lvArcFiles_})
    control->setEnabled(false);
  buArcStop_->setEnabled(true);
  // The time spent opening up folders counts too, and goes into the estimate of the time left.
  clock_.start();
  emit BatchStarted();
  Poll();
  timer_.start();
}

void ArchivePage::Stop() {
  if (!IsRunning()) return;
  buArcStop_->setEnabled(false);
  // Waits for the workers to end, and the window does not respond meanwhile.
  batch_->Stop();
  // Asked for at once and not at the next tick, so the rows show what became of each file as soon
  // as the workers have ended.
  Poll();
}

void ArchivePage::Poll() {
  // There is no batch before the first start, or after one whose choices were refused.
  if (!batch_) return;
  const ArchiveSnapshot snapshot = batch_->Snapshot();
  ShowRows(snapshot);
  if (snapshot.finished) {
    Finish(snapshot);
    return;
  }
  // While the folders are still being opened up there are no rows yet, and the status reads "0/0".
  size_t ended = 0;
  for (const ArchiveRow& row : snapshot.rows) ended += Ended(row.state) ? 1u : 0u;
  const double elapsed = static_cast<double>(clock_.elapsed()) / 1000.0;
  QString left;
  // Below 1 percent or within the first second the estimate would jump about, so the time left
  // stays empty.
  if (snapshot.progress > 0.01 && elapsed > 1.0) {
    // Assumes that the rest goes at the pace so far: 30 seconds at 0.25 give 30 * 0.75 / 0.25 = 90
    // seconds, shown as "1:30".
    left = tr("剩余 %1").arg(ClockText(elapsed * (1.0 - snapshot.progress) / snapshot.progress));
  }
  emit StatusChanged(QStringLiteral("%1/%2").arg(ended).arg(snapshot.rows.size()), left,
                     static_cast<int>(100 * std::clamp(snapshot.progress, 0.0, 1.0)));
}

QString ArchivePage::StateText(const ArchiveRow& row) const {
  // The core words its reasons in English, as the command line prints them.
  const QString reason = ShownMessage(row.reason);
  switch (row.state) {
    case ArchiveState::kWaiting:
      return tr("等待");
    case ArchiveState::kRunning:
      return tr("进行中");
    case ArchiveState::kDone:
      // The count is passed for %n, which also lets a translation choose between singular and
      // plural.
      return row.warnings.empty()
                 ? tr("完成")
                 : tr("完成（%n 条警告）", nullptr, static_cast<int>(row.warnings.size()));
    case ArchiveState::kUpToDate:
      return tr("跳过：已是最新");
    case ArchiveState::kSkipped:
      // This reason has a fixed text in the window's language; other reasons for skipping are
      // shown as ShownMessage() words them.
      return row.reason.id == MessageId::kNotDvVideo ? tr("跳过：不是 DV 视频")
                                                     : tr("跳过：%1").arg(reason);
    case ArchiveState::kFailed:
      return tr("失败：%1").arg(reason);
    case ArchiveState::kStopped:
      return tr("已停止");
    case ArchiveState::kNotStarted:
      return tr("未开始");
  }
  return QString();
}

void ArchivePage::ShowRows(const ArchiveSnapshot& snapshot) {
  rows_ = snapshot.rows;
  // Existing items are reused, so the selection and the scroll position survive the ten updates a
  // second.
  while (tvArcRows_->topLevelItemCount() < static_cast<int>(rows_.size()))
    tvArcRows_->addTopLevelItem(new QTreeWidgetItem);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const ArchiveRow& row = rows_[i];
    QTreeWidgetItem* item = tvArcRows_->topLevelItem(static_cast<int>(i));
    const QString name = QFileInfo(Utf8(row.input)).fileName();
    const QString state = StateText(row);
    // In the order of the Column enumeration, as the headings are. A count below 0 or an empty
    // date is not known yet and shows as "-"; progress is cut to whole percents, so 0.579 shows
    // 57%.
    const QString cells[kColumns] = {
        name,
        QStringLiteral("%1%").arg(static_cast<int>(100 * std::clamp(row.progress, 0.0, 1.0))),
        row.frames < 0 ? QStringLiteral("-") : QString::number(row.frames),
        row.recordings < 0 ? QStringLiteral("-") : QString::number(row.recordings),
        row.first.empty() ? QStringLiteral("-") : Utf8(row.first),
        row.last.empty() ? QStringLiteral("-") : Utf8(row.last),
        state};
    // At the page's fixed width the dates are cut short: each cell tells its whole text
    // when pointed at (the name and the state tell more, below).
    for (int c = 0; c < kColumns; ++c) {
      // Written only where the text differs, so that an unchanged cell causes no repaint.
      if (item->text(c) != cells[c]) item->setText(c, cells[c]);
      if (c != kName && c != kState && item->toolTip(c) != cells[c]) {
        item->setToolTip(c, cells[c]);
      }
    }
    // The full path first, then the state, then one line for each warning; the cells themselves
    // show only the file's name and the number of warnings.
    QStringList tip{Utf8(row.input), state};
    for (const Message& warning : row.warnings) tip << ShownMessage(warning);
    item->setToolTip(kName, tip.join(QLatin1Char('\n')));
    item->setToolTip(kState, tip.join(QLatin1Char('\n')));
  }
}

void ArchivePage::Finish(const ArchiveSnapshot& snapshot) {
  // Stopped before anything else: the error dialog below may keep processing events, and a tick
  // during it would bring Poll() back here.
  timer_.stop();
  finished_ = true;
  // Files that are up to date and files that are not DV video both count as skipped: 5 done, 1 up
  // to date, 1 not DV and 1 not started read as 5 done, 2 skipped, 0 failed, 1 stopped.
  int done = 0, skipped = 0, failed = 0, stopped = 0;
  for (const ArchiveRow& row : snapshot.rows) {
    switch (row.state) {
      case ArchiveState::kDone:
        ++done;
        break;
      case ArchiveState::kUpToDate:
      case ArchiveState::kSkipped:
        ++skipped;
        break;
      case ArchiveState::kFailed:
        ++failed;
        break;
      // In a finished run these are the files stopped midway and those whose turn never came.
      default:
        ++stopped;
        break;
    }
  }
  QString summary = tr("完成 %1，跳过 %2，失败 %3").arg(done).arg(skipped).arg(failed);
  if (stopped > 0) summary += tr("，停止 %1").arg(stopped);
  if (snapshot.other_files > 0)
    summary += tr("；另有 %n 个其他文件未处理", nullptr, static_cast<int>(snapshot.other_files));
  shArcSummary_->setText(summary);
  if (snapshot.error) {
    // No rows come with an error, so the counts would all be 0; the label says instead that the
    // batch could not begin.
    shArcSummary_->setText(tr("未能开始"));
    dialogs_->ShowError(this, ShownMessage(*snapshot.error));
  }
  for (QWidget* control : std::initializer_list<QWidget*>{
           buArcStart_, buArcAddFiles_, buArcAddFolder_, buArcRemove_, lvArcFiles_})
    control->setEnabled(true);
  buArcStop_->setEnabled(false);
  emit BatchFinished(summary);
}

void ArchivePage::OpenRowFolder(QTreeWidgetItem* item) {
  const int index = tvArcRows_->indexOfTopLevelItem(item);
  // The index is checked against rows_ as well as the table, since the row is looked up there.
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return;
  const ArchiveRow& row = rows_[static_cast<size_t>(index)];
  // For the other states the double click does nothing, as there may be no finished output to
  // show.
  if (row.state != ArchiveState::kDone && row.state != ArchiveState::kUpToDate) return;
  // The folder of its outputs: the list is the first.
  const std::string output = row.outputs.empty() ? row.input : row.outputs.front();
  open_folder_(QFileInfo(Utf8(output)).absolutePath());
}

}  // namespace tembrix::app
