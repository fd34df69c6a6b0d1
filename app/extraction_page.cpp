// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/extraction_page.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <exception>

#include "app/controls.h"
#include "app/dialogs.h"
#include "app/file_name_box.h"
#include "app/messages.h"
#include "core/base/file_names.h"
#include "core/base/text_support.h"
#include "media/dv_file_reader.h"

namespace tembrix::app {
namespace {

// Lets the user name a DV file and a list file, runs the scan between them and reports it by
// signals. Start checks both names, starts the run and then the timer, whose timeouts send
// StatusChanged. The end of the stream and the stop button both lead to Stop, which collects the
// hand-over, resets the buttons and emits Finished. The worker never touches the controls: its end
// arrives as a queued call on the page's thread. The list name follows the DV name through
// proposed_list_, which tells a proposed name from one the user typed.
int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX)); }

}  // namespace

// An empty open_source falls back to media::OpenDvFile. Until SetSubtitleExtension is called,
// subtitle files get ".sub".
ExtractionPage::ExtractionPage(std::shared_ptr<Dialogs> dialogs,
                               ExtractionRun::SourceOpener open_source, QWidget* parent)
    : QWidget(parent),
      dialogs_(std::move(dialogs)),
      run_(open_source ? std::move(open_source) : ExtractionRun::SourceOpener(&media::OpenDvFile)),
      subtitle_extension_([] { return QStringLiteral(".sub"); }) {
  setObjectName(QStringLiteral("tsDVDT"));
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DialogOpenButton);
  edDVAVI_ = new FileNameBox(QStringLiteral("edDVAVI"), open_icon, this);
  edDVAVI_->setGeometry(8, 28, 337, 22);
  Label(tr("DV AVI 文件"), this, 8, 12);
  edDVDT_ = new FileNameBox(QStringLiteral("edDVDT"), open_icon, this);
  edDVDT_->setGeometry(8, 78, 337, 22);
  Label(tr("DV DT 文件"), this, 8, 62);
  buDVDTStart_ = new QPushButton(tr("开始"), this);
  buDVDTStart_->setObjectName(QStringLiteral("buDVDTStart"));
  buDVDTStart_->setGeometry(100, 116, 75, 25);
  buDVDTStop_ = new QPushButton(tr("停止"), this);
  buDVDTStop_->setObjectName(QStringLiteral("buDVDTStop"));
  buDVDTStop_->setGeometry(185, 116, 75, 25);
  buDVDTStop_->setEnabled(false);
  SetAccessibleName(edDVAVI_, tr("DV AVI 文件"));
  SetAccessibleName(edDVDT_, tr("DV DT 文件"));

  edDVAVI_->SetBrowser([this](const QString& current) {
    // The described filter first, then every other container the reader takes.
    return dialogs_->OpenFile(this, {tr("打开 DV AVI 文件"),
                                     tr("DV AVI(*.avi)|*.avi|"
                                        "DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|"
                                        "*.avi;*.dv;*.dif;*.mov;*.mkv|"
                                        "原始 DV (*.dv *.dif)|*.dv;*.dif|"
                                        "QuickTime (*.mov)|*.mov|"
                                        "Matroska (*.mkv)|*.mkv|"
                                        "所有文件 (*.*)|*.*"),
                                     {},
                                     current});
  });
  edDVDT_->SetBrowser([this](const QString& current) {
    return dialogs_->SaveFile(
        this, {tr("保存 DV DateTime 文件"), tr("DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*"),
               QStringLiteral("dvdt"), current, /*confirm_overwrite=*/true});
  });

  timer_.setInterval(kPollMilliseconds);
  // A name accepted in the dialog or with Enter replaces the list name outright; plain editing
  // goes through DvFileEdited, which spares a name of the user's own.
  connect(edDVAVI_, &FileNameBox::AfterDialog, this, &ExtractionPage::ProposeListFile);
  connect(edDVAVI_, &QLineEdit::returnPressed, this, &ExtractionPage::ProposeListFile);
  connect(edDVAVI_, &QLineEdit::textChanged, this, &ExtractionPage::DvFileEdited);
  connect(buDVDTStart_, &QPushButton::clicked, this, &ExtractionPage::Start);
  connect(buDVDTStop_, &QPushButton::clicked, this, [this] {
    // Must be set before Stop(), which ends the run and passes stopped_ on in Finished.
    stopped_ = run_.IsRunning();
    Stop();
  });
  connect(&timer_, &QTimer::timeout, this, &ExtractionPage::ShowStatus);
}

// Calls run_.Stop() rather than the page's Stop(), which would emit Finished and could open an
// error box during destruction.
ExtractionPage::~ExtractionPage() {
  // The other pages may be gone already: the hand-over goes nowhere.
  if (run_.IsRunning()) run_.Stop();
}

// The extension is asked for at each call, so a choice changed during a run still counts at its
// end.
QString ExtractionPage::SubtitleFileOf(const std::string& list_file) const {
  return Utf8(ReplaceExtension(list_file, Utf8(subtitle_extension_())));
}

// setText already runs DvFileEdited through textChanged; the call after it also overwrites a list
// name that DvFileEdited would keep.
void ExtractionPage::SetDvFile(const QString& file_name) {
  edDVAVI_->setText(file_name);
  ProposeListFile();
}

void ExtractionPage::ProposeListFile() {
  proposed_list_ = Utf8(ReplaceExtension(Utf8(edDVAVI_->text()), ".dvdt"));
  edDVDT_->setText(proposed_list_);
}

// Typing "a.avi" proposes "a.dvdt"; changing it to "b.avi" finds that proposal untouched and makes
// it "b.dvdt". Had the user entered "x.dvdt", it would stay. Clearing the list box lets proposals
// in again at the next edit.
void ExtractionPage::DvFileEdited(const QString& text) {
  const QString list = edDVDT_->text();
  if (!list.isEmpty() && list != proposed_list_) return;  // a name of the user's own
  // A blank DV name empties the proposal, so no list name is made from an extension alone.
  proposed_list_ =
      text.trimmed().isEmpty() ? QString() : Utf8(ReplaceExtension(Utf8(text), ".dvdt"));
  edDVDT_->setText(proposed_list_);
}

void ExtractionPage::Start() {
  if (run_.IsRunning()) return;
  // A box left empty is named, rather than a file without a name.
  if (edDVAVI_->text().trimmed().isEmpty()) {
    dialogs_->ShowError(window(), tr("没有要读取的 DV 文件：请在“DV AVI 文件”中填写它的名字。"));
    return;
  }
  if (edDVDT_->text().trimmed().isEmpty()) {
    dialogs_->ShowError(window(), tr("没有要写入的列表文件：请在“DV DT 文件”中填写它的名字。"));
    return;
  }
  try {
    run_.Start(Utf8(edDVAVI_->text()), Utf8(edDVDT_->text()), [this] {
      // The worker's end of stream reaches this thread as a queued call; it never waits.
      QMetaObject::invokeMethod(this, &ExtractionPage::Stop, Qt::QueuedConnection);
    });
  } catch (const std::exception& e) {
    dialogs_->ShowError(window(), ShownError(e));
    return;
  }
  // Reached only when run_.Start did not throw; after a failure the buttons still allow another
  // try. Even if the stream ends at once, the queued Stop waits for the event loop and so finds
  // this state set.
  started_ = true;
  stopped_ = false;
  // Keeps the maximum within 1 to INT_MAX: a total of 0 becomes 1, and 3000000000 becomes
  // 2147483647.
  progress_max_ = std::max(1, ClampToInt(run_.RunProgress().Total()));
  buDVDTStart_->setEnabled(false);
  buDVDTStop_->setEnabled(true);
  emit Started(progress_max_);
  timer_.start();
}

void ExtractionPage::Stop() {
  // Before a first run has started there is nothing to hand over, so no Finished is emitted.
  if (!started_) return;
  // Stopped first, or timeouts would go on firing while the error box below runs its own event
  // loop.
  timer_.stop();
  const ExtractionHandOver hand_over = run_.Stop();
  buDVDTStart_->setEnabled(true);
  buDVDTStop_->setEnabled(false);
  if (hand_over.error) {
    // The stored exception's message can be reached only by rethrowing it.
    try {
      std::rethrow_exception(hand_over.error);
    } catch (const std::exception& e) {
      // The names are handed over first, as the box shows.
      emit Finished(hand_over, stopped_);
      dialogs_->ShowError(window(), ShownError(e));
      return;
    }
  }
  emit Finished(hand_over, stopped_);
}

void ExtractionPage::ShowStatus() {
  if (!run_.IsRunning()) return;
  const ExtractionStatus status = run_.Status();
  // "%.2d.%.2d.%.2d" (day, month, year) and "%.2d:%.2d:%.2d".
  const DvDateTime shown = status.shown.value_or(DvDateTime{});
  // Until a date has been read both texts are empty. "%.2d" pads but never cuts: day 5, month 3,
  // year 2004 gives "05.03.2004". The position is capped so that it cannot pass the maximum
  // announced by Started.
  emit StatusChanged(
      status.shown ? Utf8(FormatText("%.2d.%.2d.%.2d", shown.day, shown.month, shown.year))
                   : QString(),
      status.shown ? Utf8(FormatText("%.2d:%.2d:%.2d", shown.hour, shown.minute, shown.second))
                   : QString(),
      std::min(ClampToInt(status.progress_position), progress_max_));
}

}  // namespace tembrix::app
