// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>

#include "app/dialogs.h"
#include "app/messages.h"
#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"
#include "media/frame_decoder.h"
#include "pictures/gui_fonts.h"

namespace tembrix::app {
namespace {

// Shows one video frame with the subtitle of a list record drawn on it, and follows the settings
// of the window it watches. Control signals and a polling timer end in Refresh, which draws when
// the newly read job differs from the last; the slider and a newly chosen video force a drawing.
// Draw keeps the result of each stage (list lines, cut list, decoded frame, finished picture), so
// a change repeats what depends on it. OpenAndShow has to open a video first, because Draw returns
// at once without one.
constexpr int kWatchIntervalMs = 250;

// How the subtitle of a type reaches the screen, as the window says it.
QString StyleText(std::string_view format_id) {
  // Plain text leaves the switch and takes the return after it. There is no default label, so a
  // compiler can warn about a new style without a case.
  switch (PreviewStyleOf(format_id)) {
    case PreviewStyle::kDvdPicture:
      return PreviewWindow::tr("DVD 播放器的显示：字幕图片按调色板颜色和对比度与视频混合");
    case PreviewStyle::kAss:
      return PreviewWindow::tr("libass 的显示（mpv、VLC、FFmpeg 所用）");
    case PreviewStyle::kPlainText:
      break;
  }
  return PreviewWindow::tr("普通播放器样式（白字黑边，底部居中）：外观由播放器决定");
}

// The settings that decide where subtitles begin and end.
bool SameCut(const StampSettings& a, const StampSettings& b) {
  // A change elsewhere in the stamp settings draws again through SameDrawing but keeps the list as
  // it was cut.
  return a.records == b.records && a.unit_of_change == b.unit_of_change &&
         a.start_year == b.start_year;
}

// Decides whether a timer tick does any work. Both jobs are compared as read_job_ returned them,
// since drawn_job_ is copied before Draw hands its job to SetTvType.
bool SameDrawing(const SubtitleJob& a, const SubtitleJob& b) {
  return a.list_file == b.list_file && a.format_id == b.format_id && a.stamp == b.stamp &&
         a.scenarist == b.scenarist;
}

// The smallest room of the frame, and what a window manager adds around a window.
constexpr QSize kSmallestFrame(160, 120);
// Taken off the screen's free area and added to the window's own size when it is placed: a free
// area of 800x600 leaves room for 784x552.
constexpr QSize kWindowFrame(16, 48);

}  // namespace

// `watched` is the Qt parent, so it deletes this window with itself, while Qt::Window keeps it a
// window of its own. Nothing is read or drawn here and no timer starts: OpenAndShow does that.
// Controls are connected once, so those added to `watched` later are followed by the polling timer
// alone.
PreviewWindow::PreviewWindow(std::function<SubtitleJob()> read_job,
                             std::shared_ptr<Dialogs> dialogs, QWidget* watched)
    : QWidget(watched, Qt::Window), read_job_(std::move(read_job)), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("fmPreview"));
  setWindowTitle(tr("字幕预览"));
  // Closing hides the window, and the preview button finds it again with its video and record.
  setAttribute(Qt::WA_DeleteOnClose, false);

  lbPreviewFrame_ = new QLabel(this);
  lbPreviewFrame_->setObjectName(QStringLiteral("lbPreviewFrame"));
  lbPreviewFrame_->setAlignment(Qt::AlignCenter);
  lbPreviewFrame_->setAccessibleName(tr("视频帧和字幕"));
  // The frame takes the room the window gives it: its picture is scaled to it, so that
  // the window can be smaller than the frame (a small screen, a large scale factor).
  lbPreviewFrame_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // With an Ignored policy the layout could otherwise squeeze the frame to nothing.
  lbPreviewFrame_->setMinimumSize(kSmallestFrame);
  lbPreviewFormat_ = new QLabel(this);
  lbPreviewFormat_->setObjectName(QStringLiteral("lbPreviewFormat"));
  lbPreviewFormat_->setWordWrap(true);
  lbPreviewMessage_ = new QLabel(this);
  lbPreviewMessage_->setObjectName(QStringLiteral("lbPreviewMessage"));
  lbPreviewMessage_->setWordWrap(true);
  lbPreviewMessage_->setStyleSheet(QStringLiteral("color: #b00000"));
  lbPreviewRecord_ = new QLabel(this);
  lbPreviewRecord_->setObjectName(QStringLiteral("lbPreviewRecord"));

  slPreviewRecord_ = new QSlider(Qt::Horizontal, this);
  slPreviewRecord_->setObjectName(QStringLiteral("slPreviewRecord"));
  slPreviewRecord_->setAccessibleName(tr("记录"));
  buPreviewPrev_ = new QToolButton(this);
  buPreviewPrev_->setObjectName(QStringLiteral("buPreviewPrev"));
  buPreviewPrev_->setArrowType(Qt::LeftArrow);
  buPreviewPrev_->setAccessibleName(tr("上一条记录"));
  buPreviewPrev_->setToolTip(tr("上一条记录"));
  buPreviewNext_ = new QToolButton(this);
  buPreviewNext_->setObjectName(QStringLiteral("buPreviewNext"));
  buPreviewNext_->setArrowType(Qt::RightArrow);
  buPreviewNext_->setAccessibleName(tr("下一条记录"));
  buPreviewNext_->setToolTip(tr("下一条记录"));
  buPreviewVideo_ = new QPushButton(tr("视频..."), this);
  buPreviewVideo_->setObjectName(QStringLiteral("buPreviewVideo"));
  buPreviewVideo_->setAccessibleName(tr("选择视频"));

  auto* navigation = new QHBoxLayout;
  navigation->addWidget(buPreviewPrev_);
  navigation->addWidget(slPreviewRecord_, 1);
  navigation->addWidget(buPreviewNext_);
  navigation->addWidget(buPreviewVideo_);
  auto* layout = new QVBoxLayout(this);
  // The stretch of 1 gives the extra height of a larger window to the frame.
  layout->addWidget(lbPreviewFrame_, 1);
  layout->addWidget(lbPreviewRecord_);
  layout->addLayout(navigation);
  layout->addWidget(lbPreviewFormat_);
  layout->addWidget(lbPreviewMessage_);

  // Buttons and slider share this one path: the buttons move the slider, and its change of value
  // draws. At either end the slider holds its value, so no signal comes and nothing is drawn.
  connect(slPreviewRecord_, &QSlider::valueChanged, this, &PreviewWindow::ShowRecord);
  connect(buPreviewPrev_, &QToolButton::clicked, this,
          [this] { slPreviewRecord_->setValue(slPreviewRecord_->value() - 1); });
  connect(buPreviewNext_, &QToolButton::clicked, this,
          [this] { slPreviewRecord_->setValue(slPreviewRecord_->value() + 1); });
  connect(buPreviewVideo_, &QPushButton::clicked, this, &PreviewWindow::ChooseVideo);

  // Every control of the watched window draws again when it changes; the timer catches
  // what changes without a signal of a control (the font chosen in the font dialog).
  refresh_timer_.setSingleShot(true);
  // An interval of 0 fires once the event loop is reached again. Each start replaces the pending
  // one, so a handler that changes twenty controls causes one drawing.
  refresh_timer_.setInterval(0);
  connect(&refresh_timer_, &QTimer::timeout, this, &PreviewWindow::Refresh);
  const auto schedule = [this] {
    // A hidden window skips the work; OpenAndShow refreshes it when it is shown again.
    if (isVisible()) refresh_timer_.start();
  };
  if (watched != nullptr) {
    for (QComboBox* box : watched->findChildren<QComboBox*>()) {
      // Both signals are needed: two entries with the same text differ in index alone, and typing
      // in an editable box may change the text alone.
      connect(box, &QComboBox::currentIndexChanged, this, schedule);
      connect(box, &QComboBox::currentTextChanged, this, schedule);
    }
    for (QSpinBox* box : watched->findChildren<QSpinBox*>()) {
      connect(box, &QSpinBox::valueChanged, this, schedule);
    }
    for (QLineEdit* edit : watched->findChildren<QLineEdit*>()) {
      connect(edit, &QLineEdit::textChanged, this, schedule);
    }
    for (QPlainTextEdit* edit : watched->findChildren<QPlainTextEdit*>()) {
      connect(edit, &QPlainTextEdit::textChanged, this, schedule);
    }
    // The search also reaches this window's own buttons, as it is a child of `watched` by now;
    // none of them is checkable, so none is connected.
    for (QAbstractButton* button : watched->findChildren<QAbstractButton*>()) {
      if (button->isCheckable()) connect(button, &QAbstractButton::toggled, this, schedule);
    }
  }
  watch_timer_.setInterval(kWatchIntervalMs);
  // Once started the timer keeps running, and a hidden window ignores its ticks. While visible,
  // read_job_ runs four times a second, so it must stay quick and free of side effects.
  connect(&watch_timer_, &QTimer::timeout, this, [this] {
    if (isVisible()) Refresh();
  });
}

PreviewWindow::~PreviewWindow() = default;

QString PreviewWindow::RecordText() const { return lbPreviewRecord_->text(); }

// Returns false when no list is chosen, the file dialog is cancelled or the video does not open; a
// window not yet shown then stays hidden. An open video is kept while the job names the list that
// Draw took last.
bool PreviewWindow::OpenAndShow() {
  const SubtitleJob job = read_job_();
  if (job.list_file.empty()) {
    dialogs_->ShowError(this, tr("请先选择日期时间列表文件"));
    return false;
  }
  // The video of this list, unless one is open already for it.
  if (!video_ || list_file_ != job.list_file) {
    std::string video = media::FindVideoOfList(job.list_file);
    if (video.empty()) {
      const std::optional<QString> chosen = dialogs_->OpenFile(
          this, {tr("打开 DV 视频"),
                 tr("DV 视频 (*.avi;*.dv;*.dif;*.mov;*.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|"
                    "所有文件 (*.*)|*.*"),
                 QStringLiteral("avi"), QString()});
      if (!chosen) return false;
      video = chosen->toStdString();
    }
    if (!OpenVideo(video)) return false;
  }
  show();
  raise();
  activateWindow();
  watch_timer_.start();
  Refresh();
  return true;
}

bool PreviewWindow::OpenVideo(const std::string& file_name) {
  try {
    // The decoder is built before any member changes, so a file that fails to open leaves the
    // previous video in use.
    auto video = std::make_unique<media::DvFrameDecoder>(file_name);
    video_ = std::move(video);
    video_file_ = file_name;
    // Frame numbers repeat between videos: without this mark, frame 1 of the old video would be
    // shown for frame 1 of the new one.
    drawn_frame_ = -1;
    drawn_ = false;
    return true;
  } catch (const std::exception& error) {
    dialogs_->ShowError(this, ShownError(error));
    return false;
  }
}

void PreviewWindow::ChooseVideo() {
  const std::optional<QString> chosen = dialogs_->OpenFile(
      this, {tr("打开 DV 视频"),
             tr("DV 视频 (*.avi;*.dv;*.dif;*.mov;*.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|"
                "所有文件 (*.*)|*.*"),
             QStringLiteral("avi"), QString::fromStdString(video_file_)});
  // A cancelled dialog or a failed opening leaves the picture as it is.
  if (chosen && OpenVideo(chosen->toStdString())) Draw(true);
}

// Forced, because the record is no part of the job and SameDrawing would see no change. Draw
// brings the number into range.
void PreviewWindow::ShowRecord(int record) {
  record_ = record;
  Draw(true);
}

void PreviewWindow::Refresh() { Draw(false); }

void PreviewWindow::ShowMessage(const QString& text) { lbPreviewMessage_->setText(text); }

// Works from the list to the frame to the subtitle. An error in the list leaves an empty list and
// the video is still drawn; an error in the subtitle leaves the bare frame; an error in decoding
// leaves no picture.
void PreviewWindow::Draw(bool force) {
  if (!video_) return;
  SubtitleJob job;
  try {
    job = read_job_();
  } catch (const std::exception& error) {
    ShowMessage(ShownError(error));
    return;
  }
  if (!force && drawn_ && SameDrawing(job, drawn_job_)) return;
  // Noted before the work is done, so settings that fail are not tried again on every tick but
  // when the job changes or a drawing is forced. For the same reason a list file edited on disk
  // under the same name is not noticed by the timer.
  drawn_job_ = job;
  drawn_ = true;
  ShowMessage(QString());
  try {
    // The list: read again for another file, cut again for other record settings.
    if (job.list_file != list_file_) {
      list_file_ = job.list_file;
      list_cut_ = false;
      // Emptied first, so that a failing Load does not leave the previous file's lines under the
      // new name.
      list_lines_ = DateTimeList();
      list_lines_ = DateTimeList::Load(job.list_file);
    }
    if (!list_cut_ || !SameCut(cut_settings_, job.stamp)) {
      try {
        list_ = CutPreviewList(list_lines_, job.stamp);
      } catch (const ListWordError& error) {
        // Adds the file name to the error; the outer handler below catches it.
        throw ListLineError(job.list_file, error);
      }
      cut_settings_ = job.stamp;
      list_cut_ = true;
    }
  } catch (const std::exception& error) {
    list_ = PreviewList{};
    // Makes the next drawing cut again, even with the same record settings.
    list_cut_ = false;
    ShowMessage(ShownError(error));
  }

  const int records = RecordCount(list_);
  {
    // setRange and setValue may both change the value, which would call ShowRecord and so Draw
    // again from within itself.
    const QSignalBlocker blocker(slPreviewRecord_);
    slPreviewRecord_->setRange(0, std::max(0, records - 1));
    // With record_ 9 and a list that now has 4 records, the limit is 3 and record_ becomes 3. An
    // empty list gives 0; the inner max keeps the upper limit from being -1, which clamp does not
    // allow.
    record_ = std::clamp(record_, 0, std::max(0, records - 1));
    slPreviewRecord_->setValue(record_);
  }
  buPreviewPrev_->setEnabled(record_ > 0);
  // record_ counts from 0: at 3 of 4 records, 4 < 4 is false and the button is disabled. An empty
  // list disables both buttons.
  buPreviewNext_->setEnabled(record_ + 1 < records);

  // The video tells its own standard unless the user chose one.
  if (!job.tv_type.forced) {
    // Goes into this local job alone; drawn_job_ keeps the settings as read.
    SetTvType(job.tv_type, job.scenarist, video_->IsNtsc() ? kTvNtsc : kTvPal);
  }
  const SubtitleFormatDescriptor* format = FindSubtitleFormat(job.format_id);
  lbPreviewFormat_->setText(
      (format ? QString::fromUtf8(format->caption.data(), static_cast<int>(format->caption.size()))
              : QString()) +
      QStringLiteral(" — ") + StyleText(job.format_id));

  try {
    // A list without records still shows the video, at frame 1.
    const int64_t frame_number = records > 0 ? RecordFrame(list_, record_) : 1;
    // Decoding is skipped while the frame stays the same, so a new color or font draws on the
    // frame already held.
    if (frame_number != drawn_frame_ || frame_.isNull()) {
      const media::DecodedFrame decoded = video_->Decode(frame_number);
      frame_ = FrameImage(decoded);
      display_width_ = decoded.display_width;
      display_height_ = decoded.display_height;
      drawn_frame_ = frame_number;
    }
    frame_number_ = frame_number;
    lbPreviewRecord_->setText(records > 0
                                  ? tr("记录 %1/%2：%3（第 %4 帧）")
                                        .arg(record_ + 1)
                                        .arg(records)
                                        .arg(RecordIsDated(list_, record_, job.stamp.start_year)
                                                 ? QString::fromStdString(RecordDateText(
                                                       list_, record_, job.stamp.start_year))
                                                 : tr("无日期"))
                                        .arg(frame_number)
                                  : tr("第 %1 帧").arg(frame_number));
    // Looked up by frame, not by record_: a negative result means that no subtitle covers this
    // frame, and a null stamp is passed on.
    const int shown = SubtitleAtFrame(list_, frame_number);
    try {
      shot_ = DrawSubtitlePreview(
          frame_, shown >= 0 ? &list_.entries[static_cast<size_t>(shown)].stamp : nullptr, job);
      if (shown < 0) ShowMessage(tr("此帧没有字幕"));
    } catch (const std::exception& error) {
      // Settings a run would refuse: the frame alone, and why.
      shot_ = frame_.convertToFormat(QImage::Format_RGB888);
      ShowMessage(ShownError(error));
    }
  } catch (const std::exception& error) {
    // The frame counts as not decoded, so the next drawing tries it again; the null picture
    // empties the label.
    drawn_frame_ = -1;
    shot_ = QImage();
    ShowMessage(ShownError(error));
  }
  display_shot_ = shot_.isNull()
                      ? QPixmap()
                      : QPixmap::fromImage(ToDisplayAspect(shot_, display_width_, display_height_));
  // Waits for the first picture, since the fit is computed from its size, and happens once, so
  // that a size the user gives the window later is kept.
  if (!fitted_ && !display_shot_.isNull()) FitToScreen();
  ShowScaledFrame();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowScaledFrame();
}

// Scales from display_shot_ each time, not from the pixmap in the label, so repeated resizing does
// not add up blur.
void PreviewWindow::ShowScaledFrame() {
  if (display_shot_.isNull()) {
    lbPreviewFrame_->setPixmap(QPixmap());
    return;
  }
  const qreal ratio = devicePixelRatioF();
  // The label's size is in device-independent pixels. At a ratio of 1.5, a 400x300 label gets a
  // 4:3 picture of 600x450 real pixels, and setting the ratio on the pixmap makes it fill 400x300
  // again instead of overflowing.
  QPixmap scaled = display_shot_.scaled(lbPreviewFrame_->size() * ratio, Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(ratio);
  lbPreviewFrame_->setPixmap(scaled);
}

void PreviewWindow::FitToScreen() {
  // Set before the size is known, so a missing screen also uses up the one attempt.
  fitted_ = true;
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) return;
  // The frame at its display size, in device-independent pixels, and the rest of the
  // window as its layout wants it (the frame, whose size it ignores, counts as none).
  const QSize frame = display_shot_.size();
  const QSize rest = layout()->sizeHint();
  QSize wanted(std::max(frame.width() + layout()->contentsMargins().left() +
                            layout()->contentsMargins().right(),
                        rest.width()),
               frame.height() + rest.height());
  // The free area less the window manager's frame and title bar.
  const QRect free = shown_on->availableGeometry();
  const QSize room = free.size() - kWindowFrame;
  // Example: a 768x576 frame, 18 pixels of side margins and a rest of 300x150 want 786x726. In a
  // room of 784x552 the height decides: (552 - 150) / 576 is about 0.698, the frame becomes
  // 536x402 and the window 554x552.
  if (wanted.width() > room.width() || wanted.height() > room.height()) {
    // The frame shrinks, keeping its aspect; the controls keep their size.
    const double scale = std::min(
        static_cast<double>(room.width() - (wanted.width() - frame.width())) / frame.width(),
        static_cast<double>(room.height() - rest.height()) / frame.height());
    // The floor of 0.1 keeps the size positive where the controls alone take up the room;
    // boundedTo then limits the whole window.
    const QSize smaller = (QSizeF(frame) * std::max(scale, 0.1)).toSize();
    wanted = QSize(std::max(smaller.width() + (wanted.width() - frame.width()), rest.width()),
                   smaller.height() + rest.height())
                 .boundedTo(room);
  }
  // The minimum comes last and wins over the room: a window smaller than its controls and the
  // smallest frame could not be laid out.
  resize(wanted.expandedTo(minimumSizeHint()));
  // Wholly on the screen's free area.
  QRect placed(pos(), size() + kWindowFrame);
  if (!free.contains(placed)) {
    // Right and bottom go first, left and top last, so a window larger than the free area keeps
    // its top left corner, and with it the title bar, on the screen. Example: 570 wide at x 700,
    // on an area 800 wide from 0, moves to x 230.
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    move(placed.topLeft());
  }
}

// The new button belongs to the parent of `start_button`, and the preview window to `window`; the
// caller deletes neither.
QPushButton* AddPreviewButton(QWidget* window, QPushButton* start_button,
                              std::function<SubtitleJob()> read_job,
                              std::shared_ptr<Dialogs> dialogs) {
  auto* button = new QPushButton(PreviewWindow::tr("预览"), start_button->parentWidget());
  button->setObjectName(QStringLiteral("buSubPreview"));
  button->setAccessibleName(PreviewWindow::tr("预览字幕"));
  button->setToolTip(PreviewWindow::tr("在视频上预览字幕，不写任何文件"));
  const QRect start = start_button->geometry();
  // Same parent, so the same coordinates. right() is the last pixel inside the button: a start
  // button at x 100, 80 wide, ends at 179, and the new one begins at 186, with 6 pixels between
  // them.
  button->setGeometry(start.right() + 7, start.top(), start.width(), start.height());
  // Made at the first click, when every control it follows exists.
  QObject::connect(button, &QPushButton::clicked, window,
                   [window, read_job = std::move(read_job), dialogs = std::move(dialogs)] {
                     // Found by object name, so each window has one preview that later clicks
                     // reuse. If OpenAndShow fails, the hidden preview stays for the next click.
                     auto* preview = window->findChild<PreviewWindow*>(QStringLiteral("fmPreview"),
                                                                       Qt::FindDirectChildrenOnly);
                     if (preview == nullptr) preview = new PreviewWindow(read_job, dialogs, window);
                     preview->OpenAndShow();
                   });
  return button;
}

}  // namespace tembrix::app
