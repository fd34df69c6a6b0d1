// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <optional>

#include "app/about_page.h"
#include "app/archive_page.h"
#include "app/controls.h"
#include "app/dialogs.h"
#include "app/extraction_page.h"
#include "app/preview_window.h"
#include "app/subtitle_page.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/list/recordings.h"
#include "core/subtitles/video_standard.h"
#include "pictures/gui_fonts.h"

namespace tembrix::app {
namespace {

// Widths from left to right, which put the panels at x = 0, 80, 160 and 320. BuildStatusBar gives
// the progress bar's place over the third panel as plain numbers, so a change here has to be
// carried over there by hand.
constexpr int kStatusPanelWidths[4] = {80, 80, 160, 50};

// The recordings of a list just written, or nothing when it cannot be read.
std::optional<size_t> CountRecordings(const std::string& list_file) {
  // The count is only an extra in the status line, so a list that fails to load or to be searched
  // costs that one figure and not the report of the finished run.
  try {
    const DateTimeList lines = DateTimeList::Load(list_file);
    // The frame rate is measured from the list itself. When no standard can be told from it, the
    // optional is empty, compares unequal to kTvNtsc, and the options keep their default rate.
    const std::optional<int> standard = MeasuredTvType(MeasuredFrameRate(lines));
    RecordingOptions options;
    if (standard == kTvNtsc) options.rate = FrameRate{30000, 1001};
    return FindRecordings(lines, options).size();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The order of the steps matters: the font is set before the pages are made, the pages before the
// status bar, and the signals are connected last, because the connections need both the pages and
// panels_. All pages share the one dialogs_ object, so a replacement passed in here answers for
// them too; open_source goes to the extraction page alone.
MainWindow::MainWindow(std::shared_ptr<Dialogs> dialogs, ExtractionRun::SourceOpener open_source,
                       QWidget* parent)
    : QWidget(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogs>()) {
  // The Windows Chinese faces map to the installed CJK face, as for the pictures.
  EnsureGuiApplication();
  setObjectName(QStringLiteral("fmMain"));
  setWindowTitle(tr("Tembrix"));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("tembrix")));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont interface_font(QStringLiteral("宋体"));
  interface_font.setPixelSize(12);
  setFont(interface_font);
  setAttribute(Qt::WA_WindowPropagation);  // the menus and dialogs take the font too
  // Opens at its own size and can be made larger: the pages fill it, page 3's lists
  // and table grow with it.
  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  move(246, 47);

  pcMain_ = new QTabWidget(this);
  pcMain_->setObjectName(QStringLiteral("pcMain"));
  pcMain_->setGeometry(0, 0, kClientWidth, kClientHeight - kStatusBarHeight);
  // Made in the tabs, so that their labels are measured in the window's font.
  extraction_page_ = new ExtractionPage(dialogs_, std::move(open_source), pcMain_);
  subtitle_page_ = new SubtitlePage(dialogs_, pcMain_);
  about_page_ = new AboutPage(dialogs_, pcMain_);
  // insertTab puts a page at the given index, so the first two go in at 0 and 1, the archive page
  // at 2, and the about page, added without an index, comes last at 3. OpenFile and
  // ExtractionFinished switch pages by these constants, so the order of the calls and the
  // constants have to agree.
  pcMain_->insertTab(kExtractionTab, extraction_page_, tr("1. 提取 DV 时间日期"));
  pcMain_->insertTab(kSubtitlesTab, subtitle_page_, tr("2. 制作字幕"));
  archive_page_ = new ArchivePage(
      dialogs_,
      [this] {
        // The archive page gets a function instead of values: each call reads page 2's controls as
        // they stand at that moment, so changes made after the window was built count.
        return ArchivePage::PageSettings{.stamp = ReadStampSettings(),
                                         .scenarist = ReadScenaristSettings(),
                                         .tv_type = ReadTvType()};
      },
      pcMain_);
  pcMain_->insertTab(kArchiveTab, archive_page_, tr("3. 归档"));
  pcMain_->addTab(about_page_, tr("关于"));
  pcMain_->setAccessibleName(tr("页面"));
  pcMain_->tabBar()->setAccessibleName(tr("页面"));
  // Has to come before the connections below: the one for ProgressChanged takes the pointer in
  // panels_[3] at once, and that is null until the status bar is built.
  BuildStatusBar();

  extraction_page_->SetSubtitleExtension([this] { return subtitle_page_->SubtitleExtension(); });
  connect(extraction_page_, &ExtractionPage::Started, this, &MainWindow::ExtractionStarted);
  connect(extraction_page_, &ExtractionPage::StatusChanged, this,
          &MainWindow::ExtractionStatusChanged);
  connect(extraction_page_, &ExtractionPage::Finished, this, &MainWindow::ExtractionFinished);
  // Page 2's progress text goes straight into the fourth panel, the same one ShowArchiveStatus
  // writes the batch's percentage to.
  connect(subtitle_page_, &SubtitlePage::ProgressChanged, panels_[3], &QLabel::setText);
  connect(subtitle_page_, &SubtitlePage::RunStarted, this, [this] { ShowStatusMessage({}); });
  connect(subtitle_page_, &SubtitlePage::RunFinished, this, &MainWindow::SubtitleRunFinished);
  // The batch's counts and time left are in the panels, under any earlier run's message.
  connect(archive_page_, &ArchivePage::BatchStarted, this, [this] { ShowStatusMessage({}); });
  connect(archive_page_, &ArchivePage::StatusChanged, this, &MainWindow::ShowArchiveStatus);
  // A percentage of -1 stands for "no batch": the three text panels are emptied, and the bar goes
  // back to 0 unless an extraction is using it.
  connect(archive_page_, &ArchivePage::BatchFinished, this,
          [this] { ShowArchiveStatus(QString(), QString(), -1); });

  // "预览" beside page 2's start button: the subtitle on a frame of the video, as it is set.
  AddPreviewButton(
      this, subtitle_page_->findChild<QPushButton*>(QStringLiteral("buSubStart")),
      [this] {
        // Built anew on each call from page 2's controls, so the preview follows the settings
        // without the window keeping a copy of them.
        SubtitleJob job;
        job.list_file = subtitle_page_->ListFile();
        job.format_id = std::string(subtitle_page_->SubtitleFormat().id);
        job.stamp = subtitle_page_->ReadStampSettings();
        job.scenarist = subtitle_page_->ReadScenaristSettings();
        job.tv_type = subtitle_page_->ReadTvType();
        return job;
      },
      dialogs_);
}

MainWindow::~MainWindow() = default;

void MainWindow::OfferChineseDateNames(Language language) {
  if (language != Language::kChinese || DateNamesOffered()) return;
  // Remembered before the question is put, so the offer is not made again even if the program ends
  // while the box is open.
  SaveDateNamesOffered();
  const bool wanted =
      dialogs_->Ask(this, tr("月份和星期的名称现在是英文的，{n} 和 {dw} 显示英文名称。"
                             "改用中文名称（一月…十二月，星期日…星期六）吗？\n"
                             "以后也可以在“2. 制作字幕”的选项 2 中点“中文名称”。"));
  // Clicks page 2's own button, so a yes here does just what the user's click there would. The
  // button is found by its object name, which must stay the same on both sides.
  if (wanted) subtitle_page_->findChild<QPushButton*>(QStringLiteral("buChineseNames"))->click();
}

// The parts are placed by coordinates and not through the status bar's own layout, which lets the
// progress bar lie over a panel and the message label over everything. Later children lie above
// earlier ones, so the order of creation counts.
void MainWindow::BuildStatusBar() {
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(QStringLiteral("StatusBar"));
  status_bar_->setSizeGripEnabled(false);
  status_bar_->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
  int x = 0;
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(status_bar_);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    // Each panel is drawn 2 pixels narrower than its share, leaving a gap before the next: the
    // second starts at 80 and is 78 wide, and the third starts at 160.
    panel->setGeometry(x, 1, kStatusPanelWidths[i] - 2, kStatusBarHeight - 1);
    x += kStatusPanelWidths[i];
    panels_[i] = panel;
  }
  // The progress bar covers the third panel.
  pbDVDT_ = new QProgressBar(status_bar_);
  pbDVDT_->setObjectName(QStringLiteral("pbDVDT"));
  pbDVDT_->setRange(0, 100);
  pbDVDT_->setValue(0);
  pbDVDT_->setTextVisible(true);
  pbDVDT_->setAlignment(Qt::AlignCenter);
  // From 162 to 320, the right edge of the third panel's share (80 + 80 + 160).
  pbDVDT_->setGeometry(162, 2, 158, kStatusBarHeight - 2);
  pbDVDT_->show();
  status_message_ = new QLabel(status_bar_);
  status_message_->setObjectName(QStringLiteral("StatusMessage"));
  status_message_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_message_->setIndent(2);
  // A label paints no background by default; without this the panels and the bar would show
  // through the message.
  status_message_->setAutoFillBackground(true);
  status_message_->setGeometry(0, 1, kClientWidth, kStatusBarHeight - 1);
  status_message_->hide();
}

void MainWindow::ShowArchiveStatus(const QString& files, const QString& time_left, int percent) {
  panels_[0]->setText(files);
  panels_[1]->setText(time_left);
  // While an extraction runs, the bar belongs to it, and its range and value count that run's
  // positions, so the batch leaves it alone.
  if (!extraction_page_->IsRunning()) {
    // The bar keeps the range of the last extraction, so the percentage is scaled to it: 50 % with
    // a maximum of 3000 sets 1500. The product is taken in 64 bits because 100 times a large
    // maximum can exceed an int.
    pbDVDT_->setValue(percent < 0 ? 0
                                  : static_cast<int>(qint64{percent} * pbDVDT_->maximum() / 100));
  }
  panels_[3]->setText(percent < 0 ? QString() : QStringLiteral("%1%").arg(percent));
}

void MainWindow::ShowStatusMessage(const QString& text) {
  status_message_->setText(text);
  // The accessible name follows the text; SubtitleRunFinished replaces it afterwards with a fuller
  // one.
  status_message_->setAccessibleName(text);
  status_message_->setVisible(!text.isEmpty());
  // Lifts the label above its siblings, the progress bar among them, so that nothing covers the
  // line.
  if (!text.isEmpty()) status_message_->raise();
}

StampSettings MainWindow::ReadStampSettings() const { return subtitle_page_->ReadStampSettings(); }

TvTypeChoice MainWindow::ReadTvType() const { return subtitle_page_->ReadTvType(); }

ScenaristSettings MainWindow::ReadScenaristSettings() const {
  return subtitle_page_->ReadScenaristSettings();
}

QString MainWindow::SubtitleExtension() const { return subtitle_page_->SubtitleExtension(); }

QString MainWindow::HelpText() const { return subtitle_page_->HelpText(); }

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window gets a show event each time it is shown again, but page 2's first activation must
  // happen once. The flag is set before the call, so a show event arriving during it does not
  // start a second one.
  if (!activated_) {
    activated_ = true;
    subtitle_page_->FirstActivation();
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (pcMain_ == nullptr || status_bar_ == nullptr) return;  // still being made
  pcMain_->setGeometry(0, 0, width(), height() - kStatusBarHeight);
  status_bar_->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  // Only the message label stretches with the window; the four panels and the bar keep the places
  // BuildStatusBar gave them.
  status_message_->setGeometry(0, 1, width(), kStatusBarHeight - 1);
}

void MainWindow::OpenFile(const QString& file_name) {
  // A relative name is resolved against the current folder here, so the pages get a full path.
  const QString path = QFileInfo(file_name).absoluteFilePath();
  // Only the ending decides, in either case of letters: "tape.DVDT" is taken as a list without a
  // look at its content.
  if (path.endsWith(QStringLiteral(".dvdt"), Qt::CaseInsensitive)) {
    subtitle_page_->SetListFile(path);
    pcMain_->setCurrentIndex(kSubtitlesTab);
  } else {
    extraction_page_->SetDvFile(path);
    pcMain_->setCurrentIndex(kExtractionTab);
  }
}

void MainWindow::ExtractionStarted(int maximum) {
  // The message of an earlier run covers the panels and the bar, so it has to go before this run's
  // figures can be seen.
  ShowStatusMessage({});
  pbDVDT_->setRange(0, maximum);
  pbDVDT_->setValue(0);
}

void MainWindow::ExtractionStatusChanged(const QString& date, const QString& time, int position) {
  panels_[0]->setText(date);
  panels_[1]->setText(time);
  // QProgressBar ignores a value outside its range, so a position past the maximum is cut to it:
  // 120 with a maximum of 100 shows 100, where the bare value would leave the bar standing where
  // it was.
  pbDVDT_->setValue(std::min(position, pbDVDT_->maximum()));
}

void MainWindow::ExtractionFinished(const ExtractionHandOver& hand_over, bool stopped) {
  pbDVDT_->setValue(0);
  panels_[0]->clear();
  panels_[1]->clear();
  // Page 2 gets the file names before the error test, so it is filled after a failed run as well;
  // the message, the change of page and the warnings follow only without an error.
  subtitle_page_->SetFiles(Utf8(hand_over.list_file),
                           extraction_page_->SubtitleFileOf(hand_over.list_file));
  if (hand_over.error) return;  // the error box follows; the older list stays

  // What was made, in the status bar; the list goes on to page 2.
  const ReadProblems& problems = hand_over.problems;
  // Read back from the file just written, since the hand-over is not asked for this figure.
  const std::optional<size_t> recordings = CountRecordings(hand_over.list_file);
  // Each count with the word its number takes ("1 record", "2 records").
  const QString records =
      tr("%n 条记录", nullptr, static_cast<int>(extraction_page_->RunProgress().Count()));
  const QString frames =
      tr("%n 帧", nullptr, static_cast<int>(extraction_page_->RunProgress().Done()));
  // Both values are filled in by one call of arg, so a percent sign in the first could not be
  // taken for a place of the second.
  QString text = (stopped ? tr("已停止：%1，%2") : tr("完成：%1，%2")).arg(records, frames);
  if (recordings) text += tr("，%n 段录像", nullptr, static_cast<int>(*recordings));
  if (problems.unreadable_frames > 0) {
    text += tr("，%1 帧无法读取").arg(problems.unreadable_frames);
  }
  // The line and the change to page 2 come before the warnings, so the result is already in place
  // when the information box is asked for.
  ShowStatusMessage(text);
  pcMain_->setCurrentIndex(kSubtitlesTab);

  // Every problem adds its own line, and they are shown together in one box; a run without
  // problems opens none.
  QStringList warnings;
  if (problems.numbered_by_order) {
    warnings << tr("视频容器中的帧时间不可信，帧按读取的顺序编号。");
  }
  // A count above 0 marks a file that ended early; the two numbers are the frames present and
  // those its index lists.
  if (problems.frames_listed > 0) {
    warnings << tr("文件在第 %1 帧后结束，而其索引列有 %2 帧（文件不完整）。")
                    .arg(problems.frames_present)
                    .arg(problems.frames_listed);
  }
  if (problems.frames_moved > 0) {
    warnings << tr(
        "%n 帧不在索引或前一帧所指之处（文件丢失或多出了字节，或索引损坏），已按帧头找到。",
        nullptr, static_cast<int>(problems.frames_moved));
  }
  if (problems.unreadable_frames > 0) {
    warnings << tr("%n 帧无法读取，列表中它们没有日期。", nullptr,
                   static_cast<int>(problems.unreadable_frames));
  }
  // Asked only when at least one frame was read: with none, the lack of a date would say nothing
  // about the recording.
  if (extraction_page_->RunProgress().Done() > 0 && !hand_over.holds_a_date) {
    warnings << tr("没有一帧含有录制日期。");
  }
  if (hand_over.dates_from_ffmpeg_muxer) {
    warnings << tr(
        "这些日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 -f rawvideo "
        "可保留摄像机的日期。");
  }
  if (!warnings.isEmpty()) dialogs_->ShowInformation(this, warnings.join(QLatin1Char('\n')));
}

void MainWindow::SubtitleRunFinished(bool error, int subtitles, const QString& file) {
  if (error) return;  // the error box tells it
  ShowStatusMessage(tr("已写入 %n 条字幕：%1", nullptr, subtitles).arg(QFileInfo(file).fileName()));
  // Must follow ShowStatusMessage, which sets the accessible name to the visible text. The line
  // shows the bare file name, while a screen reader gets the name with its path as page 2 reported
  // it.
  status_message_->setAccessibleName(tr("已写入 %n 条字幕：%1", nullptr, subtitles).arg(file));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A run in progress ends properly: the list gets its end-frame line and is closed, and
  // a subtitle run stops before its next subtitle with its file closed.
  if (extraction_page_->IsRunning()) extraction_page_->Stop();
  archive_page_->Stop();
  subtitle_page_->CancelRun();
  // The window closes without asking, whichever of the runs was going on; the calls above have
  // told each page to end its own first.
  event->accept();
}

}  // namespace tembrix::app
