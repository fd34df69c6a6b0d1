// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page "2. 制作字幕": a date-time list is made into subtitles. The page holds the subtitle
// settings (option pages 1 and 2, the Scenarist page), the presets and the subtitle run;
// the window shows the run's progress and what it wrote.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/presets/presets.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tembrix::app {

class Dialogs;
class FileNameBox;
class PaletteList;
class SubtitleWorker;

class SubtitlePage : public QWidget {
  Q_OBJECT

 public:
  explicit SubtitlePage(std::shared_ptr<Dialogs> dialogs, QWidget* parent = nullptr);
  ~SubtitlePage() override;  // a run in progress stops with its file closed

  // The settings as the controls hold them now, and setting them from a preset.
  StampSettings ReadStampSettings() const;
  ScenaristSettings ReadScenaristSettings() const;
  void ApplyStampSettings(const StampSettings& stamp, PresetItem item);
  void ApplyScenaristSettings(const ScenaristSettings& scenarist, const TvTypeChoice& tv_type);
  TvTypeChoice ReadTvType() const;

  // The values that live beside the controls and are never shown.
  QString SubtitleExtension() const { return current_extension_; }
  QString HelpText() const { return help_text_; }

  // The list to read and the subtitle file to write, as a scan hands them over.
  void SetFiles(const QString& list_file, const QString& subtitle_file);
  // A list given to the program: fills the list box and proposes the subtitle file.
  void SetListFile(const QString& list_file);
  // The list box's file, as the user gave it.
  std::string ListFile() const;
  const SubtitleFormatDescriptor& SubtitleFormat() const;  // the chosen type

  // Once, when the window is first shown: the subtitle type and option page 1.
  void FirstActivation();
  // Stops a run in progress (closing the window): the entries written stay.
  void CancelRun();

 signals:
  void RunStarted();
  // How far a run that takes a while is: "37%", or "" when there is nothing to show.
  void ProgressChanged(const QString& text);
  // A run ended by itself; `subtitles` entries went into `file` when `error` is false.
  void RunFinished(bool error, int subtitles, const QString& file);

 private:
  void BuildSubtitlePage(QWidget* page);
  void BuildOptionPage1(QWidget* page);
  void BuildOptionPage2(QWidget* page);
  void BuildScenaristPage(QWidget* page);
  QMenu* BuildPresetMenu(const QString& object_name, bool save);
  void ConnectHandlers();
  void NameControls();  // what a screen reader says for each control

  // Handlers.
  void ShowOptionPage(int tag);
  void ApplySubtitleType();
  void StartYearChanged(const QString& text);
  void ShowHelp();
  void ChooseSubtitleFont();
  void ProposeSubtitleFile();
  void StartSubtitleRun();
  void SubtitleRunFinished(const QString& error, const QString& warning, int subtitles,
                           const QString& file);
  void TvTypeChanged(int index);
  void ShowSubtitleProgress();
  void LoadPresetItem(int tag);
  void SavePresetItem(int tag);
  void ShowError(const QString& text);

  std::shared_ptr<Dialogs> dialogs_;
  SubtitleWorker* subtitle_worker_ = nullptr;
  QTimer subtitle_timer_;
  QElapsedTimer subtitle_clock_;
  QString current_extension_ = QStringLiteral(".sub");  // the hint of cbSubType
  QString help_text_;                                   // the hint of buHelp
  QString subtitle_dialog_title_;
  QString subtitle_dialog_filter_;
  SubtitleFont subtitle_font_;  // held by the font dialog fd2Font
  int tv_type_ = 0;             // the standard the geometry controls hold, for cb2TVType
  // The key of cb2TVType's item "自动": the list's one-second steps choose the standard.
  static constexpr int kTvAutomatic = -1;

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
};

}  // namespace tembrix::app
