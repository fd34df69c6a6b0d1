// SPDX-License-Identifier: GPL-3.0-or-later
// Presets from the two menu buttons, with the dialogs answered by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <filesystem>

#include "core/presets/ini_file.h"
#include "core/subtitles/video_standard.h"
#include "tests/app/window_test_support.h"
#include "tests/support/settings_printers.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::Q;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WindowUnderTest;
using testing::WriteFileBytes;

// The tests work the window as a user would: they fill its boxes, trigger a preset item and look
// at the boxes, the file or the recorded dialog requests. Choose finds an item by the number in
// its action's data: 10 is the whole subtitles preset, 12 the months, 13 the AM symbol and 20 the
// Scenarist preset. Answers must be put into file_answers before Choose is called, because the
// dialog asks for them while the action runs. Round trips save from one window and load into a
// second one, with the file in a TempDir as the link between them. An item that isn't found is
// recorded as a failure, but the test goes on.
void Choose(const WindowUnderTest& w, const char* menu, int tag) {
  for (QAction* action : w.Find<QMenu>(menu)->actions()) {
    if (action->data().toInt() == tag) {
      action->trigger();
      return;
    }
  }
  ADD_FAILURE() << "no item " << tag << " in " << menu;
}

void ExpectSameStamp(const StampSettings& a, const StampSettings& b) { EXPECT_EQ(a, b); }

TEST(WindowPresets, SubtitlesPresetGoesThroughTheMenusAndComesBack) {
  TempDir dir;
  const QString file = Q(dir.File("mine.ini"));
  StampSettings saved;
  {
    // This window lives only in the inner block, so the one that loads the preset later shares no
    // widget with it.
    WindowUnderTest w;
    // The spaces around the first line and the line break at the end are there on purpose: a
    // preset that trimmed its values would come back different from what was saved.
    w.Find<QPlainTextEdit>("meSubStamp")->setPlainText(Q(" {HH}:{MM} \n{Y}年{N}月{D}日\n"));
    w.Find<QPlainTextEdit>("meMonth")->setPlainText(Q("一月\n二月\n三月"));
    w.Find<QPlainTextEdit>("meDW")->setPlainText(Q("日\n一\n二\n三\n四\n五\n六"));
    w.Find<QComboBox>("cbDW")->setCurrentIndex(2);
    w.Find<QComboBox>("cbSubShow")->setCurrentIndex(3);
    w.Find<QLineEdit>("edAM")->setText(Q("上午"));
    w.Find<QLineEdit>("edPM")->setText(Q("下午"));
    w.Find<QLineEdit>("edYFrom")->setText(Q("1950"));
    w.Find<QComboBox>("cbSubUndated")->setCurrentIndex(2);
    w.Find<QLineEdit>("edSubClock")->setText(Q("2004-05-06 07:08:09"));
    // Taken before the save, as the value that the second window's settings are compared with as a
    // whole. The two checks below make sure that the boxes really reached it.
    saved = w.window->ReadStampSettings();
    EXPECT_EQ(saved.records.undated_frames, UndatedFrames::kCarry);
    EXPECT_EQ(saved.records.clock_correction, "2004-05-06 07:08:09");
    // Answers are used up in order, one for each dialog: std::nullopt cancels the first save, and
    // the second gets the file name.
    w.dialogs->file_answers = {std::nullopt, file};
    Choose(w, "meSubSaveOptons", 10);  // cancelled: no file
    EXPECT_FALSE(std::filesystem::exists(file.toStdString()));
    Choose(w, "meSubSaveOptons", 10);
    ASSERT_EQ(w.dialogs->save_requests.size(), 2u);
    // The cancelled dialog was recorded as well, so the request that led to the file is the second
    // one.
    const app::FileDialogRequest& request = w.dialogs->save_requests[1];
    EXPECT_EQ(request.title, "Save Subtitles Preset");
    EXPECT_EQ(request.filter, "预设文件 (*.ini)|*.ini|所有文件 (*.*)|*.*");
    EXPECT_EQ(request.default_suffix, "ini");
    EXPECT_FALSE(request.confirm_overwrite);  // saving into a file merges
    EXPECT_TRUE(request.initial_name.isEmpty());
    EXPECT_TRUE(w.dialogs->errors.empty());
  }
  WindowUnderTest w;
  w.dialogs->file_answers = {file};
  Choose(w, "meSubOpenOptons", 10);
  ASSERT_EQ(w.dialogs->open_requests.size(), 1u);
  EXPECT_EQ(w.dialogs->open_requests[0].title, "Open Subtitles Preset");
  EXPECT_EQ(w.dialogs->open_requests[0].filter, "预设文件 (*.ini)|*.ini|所有文件 (*.*)|*.*");
  ExpectSameStamp(w.window->ReadStampSettings(), saved);
  EXPECT_EQ(w.Find<QLineEdit>("edYFrom")->text(), "1950");
  // The two boxes span a hundred years: 1950 + 99 = 2049.
  EXPECT_EQ(w.Find<QLineEdit>("edYTo")->text(), "2049");  // follows the loaded start year
  EXPECT_EQ(w.Find<QComboBox>("cbSubUndated")->currentIndex(), 2);
  EXPECT_EQ(w.Find<QLineEdit>("edSubClock")->text(), "2004-05-06 07:08:09");
  EXPECT_TRUE(w.dialogs->errors.empty());
}

TEST(WindowPresets, SubtitlesPresetCarriesTheUndatedFramesAndAnOffset) {
  TempDir dir;
  const QString file = Q(dir.File("records.ini"));
  {
    WindowUnderTest w;
    w.Find<QComboBox>("cbSubUndated")->setCurrentIndex(1);
    w.Find<QLineEdit>("edSubClock")->setText(Q("-1d2h30m"));
    w.dialogs->file_answers = {file};
    Choose(w, "meSubSaveOptons", 10);
    EXPECT_TRUE(w.dialogs->errors.empty());
  }
  WindowUnderTest w;
  // Set to something other than what the file holds, so the values checked after loading can't be
  // ones that were there already.
  w.Find<QComboBox>("cbSubUndated")->setCurrentIndex(2);
  w.Find<QLineEdit>("edSubClock")->setText(Q("+365d"));
  // The second name, old.ini, is never written by this test; loading it must not raise an error.
  w.dialogs->file_answers = {file, Q(dir.File("old.ini"))};
  Choose(w, "meSubOpenOptons", 10);
  EXPECT_EQ(w.Find<QComboBox>("cbSubUndated")->currentIndex(), 1);
  EXPECT_EQ(w.Find<QLineEdit>("edSubClock")->text(), "-1d2h30m");
  // A file from before these settings (here: none at all) gives their defaults.
  Choose(w, "meSubOpenOptons", 10);
  // The first load left 1 here and a correction in the box below, so 0 and an empty text show that
  // missing settings are reset, not left alone.
  EXPECT_EQ(w.Find<QComboBox>("cbSubUndated")->currentIndex(), 0);
  EXPECT_EQ(w.Find<QLineEdit>("edSubClock")->text(), "");
  EXPECT_TRUE(w.dialogs->errors.empty());
}

TEST(WindowPresets, OneItemLoadsOnlyItsOwnSetting) {
  TempDir dir;
  WriteFileBytes(dir.File("p.ini"),
                 // 上午 and 下午 in the Chinese code page, as preset files hold them.
                 "[AM Symbol]\r\nV=*\xC9\xCF\xCE\xE7*\r\n[PM Symbol]\r\nV=*\xCF\xC2\xCE\xE7*\r\n"
                 "[2 Digit Year]\r\nV=1950\r\n");
  WindowUnderTest w;
  w.dialogs->file_answers = {Q(dir.File("p.ini")), Q(dir.File("p.ini"))};
  // The file also holds a PM symbol and a start year, but item 13 reads the AM section alone. The
  // checks below find the PM box still at "PM" and the end year still at 2092, where the file's
  // 1950 would have made it 2049.
  Choose(w, "meSubOpenOptons", 13);
  EXPECT_EQ(w.dialogs->open_requests[0].title, "Open AM symbol");
  EXPECT_EQ(w.Find<QLineEdit>("edAM")->text(), "上午");
  EXPECT_EQ(w.Find<QLineEdit>("edPM")->text(), "PM");
  EXPECT_EQ(w.Find<QLineEdit>("edYTo")->text(), "2092");
  // A file without a month section empties the months.
  Choose(w, "meSubOpenOptons", 12);
  EXPECT_EQ(w.dialogs->open_requests[1].title, "Open Months list");
  // A section that the chosen item looks for and doesn't find counts as an empty value. That
  // differs from the settings of other items, which keep what they had, as the AM symbol on the
  // next line does.
  EXPECT_EQ(w.Find<QPlainTextEdit>("meMonth")->toPlainText(), "");
  EXPECT_EQ(w.Find<QLineEdit>("edAM")->text(), "上午");
}

TEST(WindowPresets, ScenaristPresetGoesThroughTheMenusAndComesBack) {
  TempDir dir;
  const QString file = Q(dir.File("sst.ini"));
  // Puts a section of another item into the file first, to see that saving merges into the file
  // instead of replacing it.
  WriteFileBytes(file.toStdString(), "[AM Symbol]\r\nV=*x*\r\n");
  ScenaristSettings saved;
  {
    WindowUnderTest w;
    w.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
    w.Click("buOptions3");
    w.Find<QComboBox>("cb2BkgColor")->setCurrentIndex(9);
    w.Find<QComboBox>("cb2FontColor")->setCurrentIndex(0);
    w.Find<QComboBox>("cb2IBColor")->setCurrentIndex(13);
    w.Find<QComboBox>("cb2OBColor")->setCurrentIndex(15);
    w.Find<QSpinBox>("ud2BkgContrast")->setValue(7);
    w.Find<QSpinBox>("ud2OBSize")->setValue(4);
    w.Find<QCheckBox>("cb2IBDraw")->setChecked(false);
    w.Find<QSpinBox>("ud2Left")->setValue(12);
    // Top and height are set before the TV type changes below. The change moves only values that
    // still stand at the old standard's defaults, 410 and 576 for PAL, so 500 and 288 have to
    // survive it.
    w.Find<QSpinBox>("ud2Top")->setValue(500);
    w.Find<QComboBox>("cb2PicSize")->setCurrentIndex(1);
    w.Find<QComboBox>("cb2VideoW")->setCurrentText(Q("704"));
    w.Find<QComboBox>("cb2VideoH")->setCurrentText(Q("288"));
    w.Find<QComboBox>("cb2Forced")->setCurrentIndex(1);
    w.Find<QComboBox>("cb2Infinite")->setCurrentIndex(1);
    auto* tv_type = w.Find<QComboBox>("cb2TVType");
    tv_type->setCurrentIndex(tv_type->findText("NTSC"));  // the user's top and height stay
    QFont font(Q("宋体"));
    font.setPointSize(20);
    font.setBold(true);
    // The font dialog is answered from this queue during the click, so the answer has to be there
    // first.
    w.dialogs->font_answers = {font};
    w.Click("bu2Font");
    // Read after the font was chosen, so that the saved copy includes it.
    saved = w.window->ReadScenaristSettings();
    w.dialogs->file_answers = {file};
    Choose(w, "meSubSaveOptons", 20);
    EXPECT_EQ(w.dialogs->save_requests.at(0).title, "Save Sonic Scenarist Preset");
    EXPECT_TRUE(w.dialogs->errors.empty());
  }
  // The subtitle section of the file stays beside the new one.
  EXPECT_EQ(ReadFileBytes(file.toStdString()).substr(0, 20), "[AM Symbol]\r\nV=*x*\r\n");
  WindowUnderTest w;
  w.dialogs->file_answers = {file};
  Choose(w, "meSubOpenOptons", 20);
  EXPECT_EQ(w.dialogs->open_requests.at(0).title, "Open Sonic Scenarist Preset");
  // Most fields are compared with the literal values chosen above, not with the saved copy, so a
  // control that never reached the settings would be noticed even if the round trip were
  // consistent.
  const ScenaristSettings loaded = w.window->ReadScenaristSettings();
  EXPECT_EQ(loaded.background_color, 9);
  EXPECT_EQ(loaded.font_color, 0);
  EXPECT_EQ(loaded.inner_border_color, 13);
  EXPECT_EQ(loaded.outer_border_color, 15);
  EXPECT_EQ(loaded.background_contrast, 7);
  EXPECT_EQ(loaded.outer_border_size, 4);
  EXPECT_FALSE(loaded.draw_inner_border);
  EXPECT_EQ(loaded.left, 12);
  EXPECT_EQ(loaded.top, 500);
  EXPECT_EQ(loaded.picture_size, PictureSize::kFullScreen);
  EXPECT_EQ(loaded.video_width, "704");
  EXPECT_EQ(loaded.video_height, "288");
  EXPECT_EQ(loaded.display_start, DisplayStart::kForced);
  EXPECT_EQ(loaded.end_times, EndTimes::kTimed);
  // Loaded as saved: NTSC does not move a top or height the file holds.
  EXPECT_EQ(w.window->ReadTvType().type, kTvNtsc);
  // The type alone doesn't tell a chosen NTSC from an automatic one; this mark does, and it has to
  // come through the file too.
  EXPECT_TRUE(w.window->ReadTvType().forced);
  EXPECT_EQ(w.Find<QComboBox>("cb2TVType")->currentText(), "NTSC");
  EXPECT_EQ(loaded.font, saved.font);
  EXPECT_EQ(loaded.font.face_name, "宋体");
  EXPECT_EQ(loaded.font.size_points, 20);
  EXPECT_TRUE(loaded.font.style.bold);
  EXPECT_EQ(w.Find<QLineEdit>("edAM")->text(), "AM");  // the other item is not read
}

TEST(WindowPresets, AnNtscPresetKeepsTheTopAndHeightItHolds) {
  TempDir dir;
  // NTSC with the PAL defaults the user chose on purpose: loading must not move them.
  WriteFileBytes(dir.File("ntsc.ini"),
                 "[Sonic Scenarist]\r\nSubPosTop=410\r\nVideoHeight=576\r\nTVType=1\r\n"
                 "TVTypeForced=1\r\n");
  WindowUnderTest w;
  w.dialogs->file_answers = {Q(dir.File("ntsc.ini"))};
  Choose(w, "meSubOpenOptons", 20);
  EXPECT_TRUE(w.dialogs->errors.empty());
  auto* tv_type = w.Find<QComboBox>("cb2TVType");
  EXPECT_EQ(tv_type->currentText(), "NTSC");
  // Had loading been treated like a user's change from PAL to NTSC, 410 and 576 would count as
  // untouched PAL defaults and would move.
  EXPECT_EQ(w.Find<QSpinBox>("ud2Top")->value(), 410);
  EXPECT_EQ(w.Find<QComboBox>("cb2VideoH")->currentText(), "576");
  // The next change starts from the loaded standard: back to PAL, nothing is at NTSC's
  // defaults, so nothing moves.
  tv_type->setCurrentIndex(tv_type->findText("PAL"));
  EXPECT_EQ(w.Find<QSpinBox>("ud2Top")->value(), 410);
  EXPECT_EQ(w.Find<QComboBox>("cb2VideoH")->currentText(), "576");
}

// "TVType" alone is no choice (every preset made before the choice holds "TVType"=0):
// 自动, with the geometry as the file holds it; saving 自动 writes no mark and clears one.
TEST(WindowPresets, TvTypeWithoutItsMarkIsAutomatic) {
  TempDir dir;
  // Both numbers are tried, because without the mark the number must make no difference: 0 and 1
  // have to end at 自动 alike.
  for (const char* tv_type_key : {"TVType=0", "TVType=1"}) {
    SCOPED_TRACE(tv_type_key);
    const std::string file = dir.File("p.ini");
    WriteFileBytes(file,
                   "[Sonic Scenarist]\r\n" + std::string(tv_type_key) + "\r\nTVTypeForced=1\r\n");
    WindowUnderTest w;
    auto* tv_type = w.Find<QComboBox>("cb2TVType");
    w.dialogs->file_answers = {Q(file)};
    Choose(w, "meSubOpenOptons", 20);
    // With the mark set, either number names a standard.
    EXPECT_NE(tv_type->currentText(), "自动");
    tv_type->setCurrentIndex(tv_type->findText("自动"));
    w.dialogs->file_answers = {Q(file)};
    Choose(w, "meSubSaveOptons", 20);
    // Saving merges into the file, so the old "TVTypeForced"=1 would stay in force if the key were
    // merely left out; it has to be overwritten with 0.
    EXPECT_EQ(IniFile::Load(file).Read("Sonic Scenarist", "TVTypeForced"), "0");

    // Replaces the whole file, so this time the mark is absent rather than 0, as in presets made
    // before the choice.
    WriteFileBytes(file, "[Sonic Scenarist]\r\n" + std::string(tv_type_key) + "\r\n");
    w.dialogs->file_answers = {Q(file)};
    Choose(w, "meSubOpenOptons", 20);
    EXPECT_TRUE(w.dialogs->errors.empty());
    EXPECT_EQ(tv_type->currentText(), "自动");
    EXPECT_FALSE(w.window->ReadTvType().forced);
  }
}

TEST(WindowPresets, ErrorsShowTheirBoxAndLeaveTheWindowUsable) {
  TempDir dir;
  WindowUnderTest w;
  // A save into a folder that does not exist.
  const std::string missing = dir.File("no such folder/p.ini");
  // Typed before the save that fails, to see that an error doesn't cost the user the text; the
  // last check of this test saves the same text.
  w.Find<QLineEdit>("edAM")->setText(Q("上午"));
  w.dialogs->file_answers = {Q(missing)};
  Choose(w, "meSubSaveOptons", 13);
  // Fatal on purpose: the next check reads errors[0], which doesn't exist if no error was shown.
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0],
            Q("Unable to write to " + missing + " (No such file or directory)"));
  EXPECT_EQ(w.Find<QLineEdit>("edAM")->text(), "上午");

  // A font color that is no number: the keys before it are applied, the ones after not.
  WriteFileBytes(dir.File("bad.ini"),
                 "[Sonic Scenarist]\r\nBackCl=9\r\nFontCt=4\r\nFontParams=Arial,30,B,0,zz,204\r\n"
                 "SubPosLeft=1\r\n");
  // Errors pile up in the list, so it is emptied here for the count below to speak of this load
  // alone.
  w.dialogs->errors.clear();
  w.dialogs->file_answers = {Q(dir.File("bad.ini"))};
  Choose(w, "meSubOpenOptons", 20);
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0], "'zz' is not a valid integer value");
  EXPECT_EQ(w.Find<QComboBox>("cb2BkgColor")->currentIndex(), 9);
  EXPECT_EQ(w.Find<QSpinBox>("ud2FontContrast")->value(), 4);
  // SubPosLeft comes after the broken font entry, so the box keeps 110 and doesn't take the file's
  // 1. A load that fails halfway isn't rolled back: the color 9 and the contrast 4 above stay
  // applied.
  EXPECT_EQ(w.Find<QSpinBox>("ud2Left")->value(), 110);

  // The window goes on working.
  w.dialogs->errors.clear();
  w.dialogs->file_answers = {Q(dir.File("good.ini"))};
  Choose(w, "meSubSaveOptons", 13);
  EXPECT_TRUE(w.dialogs->errors.empty());
  // A new file holds just the section of the item saved, encoded in the Chinese code page with CR
  // LF. The symbol is the one typed before both errors.
  EXPECT_EQ(ReadFileBytes(dir.File("good.ini")), "[AM Symbol]\r\nV=*\xC9\xCF\xCE\xE7*\r\n");
}

// The Chinese date preset installed with the program is what the open dialog offers
// first for the subtitle items; loaded, it gives Chinese names and a Chinese template.
TEST(WindowPresets, TheShippedChineseDatePresetIsOfferedFirstAndLoads) {
  WindowUnderTest w;
  // Cancelled, because only the name that the dialog proposes is wanted here.
  w.dialogs->file_answers = {std::nullopt};
  Choose(w, "meSubOpenOptons", 10);
  ASSERT_EQ(w.dialogs->open_requests.size(), 1u);
  const QString offered = w.dialogs->open_requests[0].initial_name;
  // Only the end is compared, since the part before "/share" depends on where the program is
  // installed.
  EXPECT_TRUE(offered.endsWith(Q("/share/tembrix/presets/chinese-date.ini")))
      << offered.toStdString();
  // The file is as the program writes presets: GB18030, CR LF.
  const std::string bytes = ReadFileBytes(offered.toStdString());
  EXPECT_NE(bytes.find("[Month List]\r\nL0=*\xD2\xBB\xD4\xC2*\r\n"), std::string::npos);  // 一月
  // The first LF of the file must be the one right after the first CR: with the CR at position n,
  // both sides are n + 1. A bare LF on an earlier line would be found sooner and fail.
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);

  // Answers the second dialog with the very name that the first one proposed, so the file found by
  // the program is also the one loaded.
  w.dialogs->file_answers = {offered};
  Choose(w, "meSubOpenOptons", 10);
  EXPECT_TRUE(w.dialogs->errors.empty());
  const StampSettings stamp = w.window->ReadStampSettings();
  EXPECT_EQ(stamp.template_lines, std::vector<std::string>{"{Y}年{N}月{D}日 {HH}:{MM}:{SS}"});
  EXPECT_EQ(stamp.month_names,
            (std::vector<std::string>{"一月", "二月", "三月", "四月", "五月", "六月", "七月",
                                      "八月", "九月", "十月", "十一月", "十二月"}));
  EXPECT_EQ(stamp.weekday_names, (std::vector<std::string>{"星期日", "星期一", "星期二", "星期三",
                                                           "星期四", "星期五", "星期六"}));
  EXPECT_EQ(stamp.first_day, 0);

  // The Scenarist preset has nothing to offer there.
  w.dialogs->file_answers = {std::nullopt};
  w.Click("buOptions1");
  w.Find<QComboBox>("cbSubType")->setCurrentIndex(1);
  w.Click("buOptions3");
  Choose(w, "meSubOpenOptons", 20);
  // Requests add up over the test: the cancelled dialog, the one that loaded the preset and this
  // one, which is therefore at index 2.
  ASSERT_EQ(w.dialogs->open_requests.size(), 3u);
  EXPECT_TRUE(w.dialogs->open_requests[2].initial_name.isEmpty());
}

}  // namespace
}  // namespace tembrix
