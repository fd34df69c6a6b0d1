// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page "1. 提取 DV 时间日期": a DV file is scanned into a date-time list. The page holds
// the extraction run; the window shows its status and takes its hand-over.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/dv/extraction_run.h"

class QPushButton;

namespace tembrix::app {

class Dialogs;
class FileNameBox;

class ExtractionPage : public QWidget {
  Q_OBJECT

 public:
  ExtractionPage(std::shared_ptr<Dialogs> dialogs, ExtractionRun::SourceOpener open_source,
                 QWidget* parent = nullptr);
  ~ExtractionPage() override;  // a run in progress ends with its end-frame line

  // The subtitle extension handed over with the list's name at the end of a run.
  void SetSubtitleExtension(std::function<QString()> extension) {
    subtitle_extension_ = std::move(extension);
  }
  // The subtitle file handed over with a list: the list's name with the chosen extension.
  QString SubtitleFileOf(const std::string& list_file) const;
  // The figures of the running (or last) scan: records written (Count), frames read (Done).
  const Progress& RunProgress() const { return run_.RunProgress(); }

  // A DV file given to the program: fills the DV file box and proposes the list's name.
  void SetDvFile(const QString& file_name);

  bool IsRunning() const { return run_.IsRunning(); }
  void Start();  // "开始"
  void Stop();   // "停止", the end of the stream, closing the window

 signals:
  // A run started; its progress goes from 0 to `maximum`.
  void Started(int maximum);
  // The run's status, on the page's timer.
  void StatusChanged(const QString& date, const QString& time, int position);
  // The run ended, by itself or `stopped` by the user, with what it hands over (its
  // counts are RunProgress()'s). An error is shown after this.
  void Finished(const tembrix::ExtractionHandOver& hand_over, bool stopped);

 private:
  void ProposeListFile();
  // A DV name typed or dropped: the list box takes its default name when it is empty or
  // still holds the default of the name before.
  void DvFileEdited(const QString& text);
  void ShowStatus();

  std::shared_ptr<Dialogs> dialogs_;
  ExtractionRun run_;
  bool started_ = false;
  bool stopped_ = false;  // "停止" was clicked during this run
  int progress_max_ = 1;
  QTimer timer_;
  std::function<QString()> subtitle_extension_;
  QString proposed_list_;  // the list name last proposed for the DV file

  FileNameBox* edDVAVI_ = nullptr;
  FileNameBox* edDVDT_ = nullptr;
  QPushButton* buDVDTStart_ = nullptr;
  QPushButton* buDVDTStop_ = nullptr;
};

}  // namespace tembrix::app
