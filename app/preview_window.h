// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview window: one frame of the video with the subtitle drawn over it as its
// reader shows it, a slider and arrows over the list's records. It reads the main
// window's settings whenever one of its controls changes and draws again at once; it
// writes no file.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/subtitles/subtitle_job.h"
#include "preview/subtitle_preview.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace tembrix::media {
class DvFrameDecoder;
}

namespace tembrix::app {

class Dialogs;

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // `read_job` gives the settings as the main window's controls hold them now (the list
  // in list_file, the type in format_id); `watched` is the window whose controls are
  // followed.
  PreviewWindow(std::function<SubtitleJob()> read_job, std::shared_ptr<Dialogs> dialogs,
                QWidget* watched);
  ~PreviewWindow() override;

  // Opens the video of the current list (the file beside it, or one the user names when
  // there is none) and shows the window. False when there is no video to show: no list
  // named, or the user named no video.
  bool OpenAndShow();

  // The picture shown, at the frame's stored size (before the display aspect), and what
  // the window says about it.
  const QImage& StoredShot() const { return shot_; }
  QString RecordText() const;

  // Draws again when the settings differ from those last drawn.
  void Refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The frame as shown, scaled into the room the window gives it.
  void ShowScaledFrame();
  // At the first frame: the window as large as the frame at its display size wants, but
  // never larger than the screen's free area, so the slider and buttons stay on it.
  void FitToScreen();
  bool OpenVideo(const std::string& file_name);
  void ChooseVideo();
  void ShowRecord(int record);
  void Draw(bool force);
  void ShowMessage(const QString& text);

  std::function<SubtitleJob()> read_job_;
  std::shared_ptr<Dialogs> dialogs_;
  std::unique_ptr<media::DvFrameDecoder> video_;
  std::string video_file_;

  // The list as cut for the settings it was cut with.
  std::string list_file_;
  DateTimeList list_lines_;
  StampSettings cut_settings_;
  PreviewList list_;
  bool list_cut_ = false;

  int record_ = 0;
  int64_t frame_number_ = 0;
  QImage frame_;  // the decoded frame, stored size
  int32_t display_width_ = 0;
  int32_t display_height_ = 0;
  QPixmap display_shot_;  // shot_ at the display aspect
  bool fitted_ = false;
  SubtitleJob drawn_job_;  // the settings last drawn with, when drawn_
  bool drawn_ = false;
  int64_t drawn_frame_ = -1;  // the frame number frame_ holds, -1 for none
  QImage shot_;

  QTimer refresh_timer_;  // coalesces a burst of changes into one drawing
  QTimer watch_timer_;    // settings without a signal of their own (the font dialog's)

  QLabel* lbPreviewFrame_ = nullptr;
  QLabel* lbPreviewRecord_ = nullptr;
  QLabel* lbPreviewFormat_ = nullptr;
  QLabel* lbPreviewMessage_ = nullptr;
  QSlider* slPreviewRecord_ = nullptr;
  QToolButton* buPreviewPrev_ = nullptr;
  QToolButton* buPreviewNext_ = nullptr;
  QPushButton* buPreviewVideo_ = nullptr;
};

// Puts the button "预览" (`buSubPreview`) beside `start_button` on the subtitle page;
// it opens the preview window of `window`, whose settings `read_job` reads.
QPushButton* AddPreviewButton(QWidget* window, QPushButton* start_button,
                              std::function<SubtitleJob()> read_job,
                              std::shared_ptr<Dialogs> dialogs);

}  // namespace tembrix::app
