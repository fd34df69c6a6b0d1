// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page "3. 归档": a batch of DV files and folders to their date-time lists, subtitle
// files and Matroska files, as `tembrix-cli stamp` does, with page 2's subtitle
// settings. A timer reads the batch's rows; the workers never wait for the window.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/archive_batch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tembrix::app {

class Dialogs;
class FileNameBox;

class ArchivePage : public QWidget {
  Q_OBJECT

 public:
  // The subtitle settings of page 2 as its controls hold them when asked.
  struct PageSettings {
    StampSettings stamp;
    ScenaristSettings scenarist;
    TvTypeChoice tv_type;
  };
  using SettingsSource = std::function<PageSettings()>;
  // Opens a folder in the file manager.
  using FolderOpener = std::function<void(const QString& folder)>;

  ArchivePage(std::shared_ptr<Dialogs> dialogs, SettingsSource settings, QWidget* parent = nullptr);
  ~ArchivePage() override;  // stops a running batch

  // The choices as the controls hold them now, with page 2's settings.
  ArchiveChoices ReadChoices() const;
  void AddInputs(const QStringList& names);
  bool IsRunning() const { return batch_ != nullptr && !finished_; }
  // Stops a running batch as Ctrl-C does and waits for its workers.
  void Stop();
  void SetFolderOpener(FolderOpener opener) { open_folder_ = std::move(opener); }

 signals:
  // A batch has begun: what the status bar said of an earlier run no longer holds.
  void BatchStarted();
  // For the status bar while a batch runs: files done of all, the time left ("" while
  // unknown) and the batch's percentage.
  void StatusChanged(const QString& files, const QString& time_left, int percent);
  // The batch ended (by itself or stopped); `summary` is the page's summary line.
  void BatchFinished(const QString& summary);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void EnableWhatApplies();
  void FillTimeZones();
  void AddFiles();
  void AddFolder();
  void RemoveSelected();
  void ShowSettingsInUse();
  void Start();
  void Poll();
  void ShowRows(const ArchiveSnapshot& snapshot);
  void Finish(const ArchiveSnapshot& snapshot);
  void OpenRowFolder(QTreeWidgetItem* item);
  QString StateText(const ArchiveRow& row) const;

  std::shared_ptr<Dialogs> dialogs_;
  SettingsSource settings_;
  FolderOpener open_folder_;
  std::unique_ptr<ArchiveBatch> batch_;
  bool finished_ = true;
  QTimer timer_;
  QElapsedTimer clock_;
  std::vector<ArchiveRow> rows_;  // as last shown
  // Each control's place at the page's own size, from which a larger page is laid out.
  std::vector<std::pair<QWidget*, QRect>> designed_;

  QListWidget* lvArcFiles_ = nullptr;
  QCheckBox* cbArcSubfolders_ = nullptr;
  QPushButton* buArcAddFiles_ = nullptr;
  QPushButton* buArcAddFolder_ = nullptr;
  QPushButton* buArcRemove_ = nullptr;
  FileNameBox* edArcOutDir_ = nullptr;
  std::vector<std::pair<std::string, QCheckBox*>> format_boxes_;  // id, cbArcFmt...
  QCheckBox* cbArcMkv_ = nullptr;
  QCheckBox* cbArcMkvDefault_ = nullptr;
  QLineEdit* edArcMkvLanguage_ = nullptr;
  QCheckBox* cbArcMp4_ = nullptr;
  QCheckBox* cbArcBurnIn_ = nullptr;
  QComboBox* cbArcEncoderPreset_ = nullptr;  // x264's speed presets
  QCheckBox* cbArcSplit_ = nullptr;
  QCheckBox* cbArcForce_ = nullptr;
  QComboBox* cbArcUndated_ = nullptr;   // frames without a date: UndatedFrames
  QComboBox* cbArcTimeZone_ = nullptr;  // data: --time-zone's text, "" the system's
  QLabel* shArcPreset_ = nullptr;
  QPushButton* buArcStart_ = nullptr;
  QPushButton* buArcStop_ = nullptr;
  QTreeWidget* tvArcRows_ = nullptr;
  QLabel* shArcSummary_ = nullptr;
};

}  // namespace tembrix::app
