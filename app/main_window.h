// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: every setting is the value of one of its controls. Its handlers read
// the controls into the core's settings, start the core's runs and show what they report.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/dv/extraction_run.h"
#include "core/presets/presets.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace tembrix::app {

class ArchivePage;
class Dialogs;
class FileNameBox;
class PaletteList;
class SubtitleWorker;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // `dialogs` answers the window's dialogs (Qt's own when null); `open_source` opens the
  // DV files of the extraction run (libavformat's reader when empty).
  explicit MainWindow(std::shared_ptr<Dialogs> dialogs = nullptr,
                      ExtractionRun::SourceOpener open_source = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The settings as the controls hold them now.
  StampSettings ReadStampSettings() const;
  ScenaristSettings ReadScenaristSettings() const;

  // The values that live beside the controls and are never shown.
  QString SubtitleExtension() const { return current_extension_; }
  QString HelpText() const { return help_text_; }

  // A file given to the program: a date-time list (.dvdt) fills page 2's list box and
  // shows page 2, anything else fills page 1's DV file box and shows page 1; the name of
  // the file to write next is proposed as the browse dialogs do.
  void OpenFile(const QString& file_name);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildExtractionPage(QWidget* page);
  void BuildSubtitlePage(QWidget* page);
  void BuildOptionPage1(QWidget* page);
  void BuildOptionPage2(QWidget* page);
  void BuildScenaristPage(QWidget* page);
  void BuildAboutPage(QWidget* page);
  void BuildStatusBar();
  QMenu* BuildPresetMenu(const QString& object_name, bool save);
  void ConnectHandlers();

  // Handlers.
  void FirstActivation();
  void ShowOptionPage(int tag);
  void ApplySubtitleType();
  const SubtitleFormatDescriptor& SubtitleFormat() const;  // the chosen type
  void StartYearChanged(const QString& text);
  void ShowHelp();
  void ChooseSubtitleFont();
  void ProposeListFile();
  void ProposeSubtitleFile();
  void StartExtraction();
  void StopExtraction();
  void ShowExtractionStatus();
  void StartSubtitleRun();
  void SubtitleRunFinished(const QString& error, const QString& warning);
  void TvTypeChanged(int index);
  void ShowSubtitleProgress();
  void LoadPresetItem(int tag);
  void SavePresetItem(int tag);

  void ApplyStampSettings(const StampSettings& stamp, PresetItem item);
  void ApplyScenaristSettings(const ScenaristSettings& scenarist);
  void ShowError(const QString& text);
  void ShowArchiveStatus(const QString& files, const QString& time_left, int percent);

  std::shared_ptr<Dialogs> dialogs_;
  ExtractionRun run_;
  bool extraction_started_ = false;
  QTimer extraction_timer_;
  SubtitleWorker* subtitle_worker_ = nullptr;
  QTimer subtitle_timer_;
  QElapsedTimer subtitle_clock_;
  bool activated_ = false;
  QString current_extension_ = QStringLiteral(".sub");  // the hint of cbSubType
  QString help_text_;                                   // the hint of buHelp
  QString subtitle_dialog_title_;
  QString subtitle_dialog_filter_;
  SubtitleFont subtitle_font_;  // held by the font dialog fd2Font
  int tv_type_ = 0;             // the standard the geometry controls hold, for cb2TVType
  // The key of cb2TVType's item "自动": the list's one-second steps choose the standard.
  static constexpr int kTvAutomatic = -1;

  // Page 1.
  QTabWidget* pcMain_ = nullptr;
  FileNameBox* edDVAVI_ = nullptr;
  FileNameBox* edDVDT_ = nullptr;
  QPushButton* buDVDTStart_ = nullptr;
  QPushButton* buDVDTStop_ = nullptr;
  QProgressBar* pbDVDT_ = nullptr;
  // Page 2.
  QComboBox* cbSubType_ = nullptr;
  FileNameBox* edSubDT_ = nullptr;
  FileNameBox* edSubFile_ = nullptr;
  FileNameBox* edPicsFolder_ = nullptr;
  QToolButton* buOptions1_ = nullptr;
  QToolButton* buOptions2_ = nullptr;
  QToolButton* buOptions3_ = nullptr;
  QToolButton* buOpenSubOptions_ = nullptr;
  QToolButton* buSaveSubOptions_ = nullptr;
  QToolButton* buHelp_ = nullptr;
  QMenu* meSubOpenOptons_ = nullptr;
  QMenu* meSubSaveOptons_ = nullptr;
  QStackedWidget* pcOptions_ = nullptr;
  QPushButton* buSubStart_ = nullptr;
  // Option page 1.
  QPlainTextEdit* meSubStamp_ = nullptr;
  QComboBox* cbSubShow_ = nullptr;
  QLineEdit* edYFrom_ = nullptr;
  QSpinBox* udYFrom_ = nullptr;
  QLineEdit* edYTo_ = nullptr;
  // Option page 2.
  QLineEdit* edAM_ = nullptr;
  QLineEdit* edPM_ = nullptr;
  QPlainTextEdit* meMonth_ = nullptr;
  QPlainTextEdit* meDW_ = nullptr;
  QComboBox* cbDW_ = nullptr;
  QComboBox* cbSubUndated_ = nullptr;
  QLineEdit* edSubClock_ = nullptr;
  // The Scenarist page.
  PaletteList* cb2BkgColor_ = nullptr;
  PaletteList* cb2FontColor_ = nullptr;
  PaletteList* cb2IBColor_ = nullptr;
  PaletteList* cb2OBColor_ = nullptr;
  QSpinBox* ud2BkgContrast_ = nullptr;
  QSpinBox* ud2FontContrast_ = nullptr;
  QSpinBox* ud2IBContrast_ = nullptr;
  QSpinBox* ud2OBContrast_ = nullptr;
  QSpinBox* ud2IBSize_ = nullptr;
  QSpinBox* ud2OBSize_ = nullptr;
  QCheckBox* cb2IBDraw_ = nullptr;
  QCheckBox* cb2OBDraw_ = nullptr;
  QToolButton* bu2Font_ = nullptr;
  QSpinBox* ud2Left_ = nullptr;
  QSpinBox* ud2Top_ = nullptr;
  QComboBox* cb2PicSize_ = nullptr;
  QComboBox* cb2VideoW_ = nullptr;
  QComboBox* cb2VideoH_ = nullptr;
  QComboBox* cb2Forced_ = nullptr;
  QComboBox* cb2TVType_ = nullptr;
  QComboBox* cb2Infinite_ = nullptr;
  ArchivePage* archive_page_ = nullptr;  // page 3
  // The status bar.
  QStatusBar* status_bar_ = nullptr;
  QLabel* panels_[4] = {};
};

}  // namespace tembrix::app
