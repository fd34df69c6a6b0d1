// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the pages as tabs and the status bar below them. Each page holds its
// controls and reads and applies its own part of the settings; the window passes what
// one page hands to the next and shows the runs' status.

#include <QWidget>
#include <memory>

#include "app/language.h"
#include "core/dv/extraction_run.h"
#include "core/presets/presets.h"
#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;

namespace tembrix::app {

class AboutPage;
class ArchivePage;
class Dialogs;
class ExtractionPage;
class SubtitlePage;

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
  TvTypeChoice ReadTvType() const;

  // The values that live beside the controls and are never shown.
  QString SubtitleExtension() const;
  QString HelpText() const;

  // A file given to the program: a date-time list (.dvdt) fills page 2's list box and
  // shows page 2, anything else fills page 1's DV file box and shows page 1; the name of
  // the file to write next is proposed as the browse dialogs do.
  void OpenFile(const QString& file_name);

  // At the first start in Chinese: asks once whether page 2 should take the Chinese month
  // and weekday names instead of the English defaults; the answer is remembered as
  // given, and nothing changes without it.
  void OfferChineseDateNames(Language language);

  // The places of the pages among the tabs. The archive page goes in at kArchiveTab,
  // between the subtitles and the about page.
  static constexpr int kExtractionTab = 0;
  static constexpr int kSubtitlesTab = 1;
  static constexpr int kArchiveTab = 2;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildStatusBar();
  void ExtractionStarted(int maximum);
  void ExtractionStatusChanged(const QString& date, const QString& time, int position);
  void ExtractionFinished(const ExtractionHandOver& hand_over, bool stopped);
  void SubtitleRunFinished(bool error, int subtitles, const QString& file);
  // A line over the whole status bar that tells how the last run ended ("" hides it).
  void ShowStatusMessage(const QString& text);
  void ShowArchiveStatus(const QString& files, const QString& time_left, int percent);

  std::shared_ptr<Dialogs> dialogs_;
  bool activated_ = false;

  QTabWidget* pcMain_ = nullptr;
  ExtractionPage* extraction_page_ = nullptr;
  SubtitlePage* subtitle_page_ = nullptr;
  AboutPage* about_page_ = nullptr;
  ArchivePage* archive_page_ = nullptr;
  // The status bar.
  QStatusBar* status_bar_ = nullptr;
  QLabel* panels_[4] = {};
  QProgressBar* pbDVDT_ = nullptr;
  QLabel* status_message_ = nullptr;
};

}  // namespace tembrix::app
