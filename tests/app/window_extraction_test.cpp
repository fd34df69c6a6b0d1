// SPDX-License-Identifier: GPL-3.0-or-later
// Extraction runs started from the window on real DV files: the worker, the status the
// window polls, the queued end of stream, stopping and closing in mid-file, and the
// error boxes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "media/dv_file_reader.h"
#include "tests/app/window_test_support.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DvFixture;
using testing::Q;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WaitUntil;
using testing::WindowUnderTest;

// The list of pal250.avi up to frame `end`: a record every 25 frames from 14:30:05 on
// 2003-12-25, then the end-frame line.
std::string Pal250List(int end) {
  std::string list;
  char line[64];
  for (int frame = 1, second = 5; frame <= end; frame += 25, ++second) {
    std::snprintf(line, sizeof line, "%s%08d 03 12 25 14 30 %02d", frame == 1 ? "" : "\r\n", frame,
                  second);
    list += line;
  }
  std::snprintf(line, sizeof line, "\r\n%08d", end);
  return list + line;
}

// Reads through the real reader but holds the worker before frame `gate` until the test
// opens the gate: the run is then in mid-file for as long as the test needs.
class GatedReader : public FrameReader {
 public:
  GatedReader(std::unique_ptr<FrameReader> inner, int gate, std::atomic<bool>& reached,
              std::atomic<bool>& open)
      : inner_(std::move(inner)), gate_(gate), reached_(reached), open_(open) {}
  bool ReadFrame(FrameBuffer& frame, int32_t head, int32_t& loaded) override {
    if (read_++ == gate_) {
      reached_.store(true);
      while (!open_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return inner_->ReadFrame(frame, head, loaded);
  }
  void ReadRest(FrameBuffer& frame, int32_t& loaded) override { inner_->ReadRest(frame, loaded); }
  int64_t FrameCount() const override { return inner_->FrameCount(); }
  FrameRate Rate() const override { return inner_->Rate(); }

 private:
  std::unique_ptr<FrameReader> inner_;
  int gate_;
  int read_ = 0;
  std::atomic<bool>& reached_;
  std::atomic<bool>& open_;
};

struct Gate {
  std::atomic<bool> reached{false};
  std::atomic<bool> open{false};
  ExtractionRun::SourceOpener Opener(int at) {
    return [this, at](const std::string& file) -> std::unique_ptr<FrameReader> {
      return std::make_unique<GatedReader>(media::OpenDvFile(file), at, reached, open);
    };
  }
  // Runs `action` on this thread while a helper opens the gate a little later: the
  // action (a stop) asks the worker to end before the worker reads on.
  void OpenDuring(const std::function<void()>& action) {
    std::thread opener([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      open.store(true);
    });
    action();
    opener.join();
  }
};

// The end-frame number of a list.
int EndFrame(const std::string& list) {
  const size_t last = list.rfind("\r\n");
  return last == std::string::npos ? -1 : std::stoi(list.substr(last + 2));
}

TEST(WindowExtraction, RunsAFileToItsEndAndHandsTheListOn) {
  struct Case {
    int type;
    const char* subtitle_extension;
  };
  for (const Case c : {Case{0, ".sub"}, Case{1, ".sst"}}) {
    SCOPED_TRACE(c.subtitle_extension);
    TempDir dir;
    WindowUnderTest w;
    w.Find<QComboBox>("cbSubType")->setCurrentIndex(c.type);
    w.Find<QLineEdit>("edDVAVI")->setText(Q(DvFixture("pal250.avi")));
    const std::string list = dir.File("tape [1].dvdt");
    w.Find<QLineEdit>("edDVDT")->setText(Q(list));
    auto* start = w.Find<QPushButton>("buDVDTStart");
    auto* stop = w.Find<QPushButton>("buDVDTStop");
    start->click();
    EXPECT_FALSE(start->isEnabled());  // the end comes as a queued call, never before
    EXPECT_TRUE(stop->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));  // the queued end of stream
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(ReadFileBytes(list), Pal250List(250));
    EXPECT_EQ(w.Find<QLineEdit>("edSubDT")->text(), Q(list));
    EXPECT_EQ(w.Find<QLineEdit>("edSubFile")->text(),
              Q(dir.File("tape [1]") + c.subtitle_extension));
    EXPECT_EQ(w.Find<QProgressBar>("pbDVDT")->value(), 0);
    EXPECT_EQ(w.Find<QLabel>("StatusPanel0")->text(), "");
    EXPECT_EQ(w.Find<QLabel>("StatusPanel1")->text(), "");
    EXPECT_TRUE(w.dialogs->errors.empty());

    // A second run from the same window writes the same list again.
    start->click();
    ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
    EXPECT_EQ(ReadFileBytes(list), Pal250List(250));
  }
}

TEST(WindowExtraction, ShowsTheFramesDateTimeAndProgressWhileRunningAndStopsInMidFile) {
  TempDir dir;
  Gate gate;
  WindowUnderTest w(gate.Opener(100));
  w.Find<QLineEdit>("edDVAVI")->setText(Q(DvFixture("pal250.avi")));
  const std::string list = dir.File("mid.dvdt");
  w.Find<QLineEdit>("edDVDT")->setText(Q(list));
  auto* start = w.Find<QPushButton>("buDVDTStart");
  auto* stop = w.Find<QPushButton>("buDVDTStop");
  start->click();
  EXPECT_FALSE(start->isEnabled());
  EXPECT_TRUE(stop->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return gate.reached.load(); }));
  // Frame 100 is the last one handled: 14:30:08; the bar stands at the last record, 76.
  auto* date = w.Find<QLabel>("StatusPanel0");
  auto* time = w.Find<QLabel>("StatusPanel1");
  auto* progress = w.Find<QProgressBar>("pbDVDT");
  ASSERT_TRUE(WaitUntil([&] { return time->text() == "14:30:08"; }));
  EXPECT_EQ(date->text(), "25.12.03");
  EXPECT_EQ(progress->maximum(), 250);
  EXPECT_EQ(progress->value(), 76);

  gate.OpenDuring([&] { stop->click(); });
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  const std::string written = ReadFileBytes(list);
  const int end = EndFrame(written);
  EXPECT_GE(end, 100);
  EXPECT_LT(end, 250);
  EXPECT_EQ(written, Pal250List(end));
  EXPECT_EQ(w.Find<QLineEdit>("edSubDT")->text(), Q(list));
  EXPECT_EQ(w.Find<QLineEdit>("edSubFile")->text(), Q(dir.File("mid.sub")));
  EXPECT_EQ(date->text(), "");
  EXPECT_EQ(progress->value(), 0);
  // An end of stream that raced the stop finds nothing more to do.
  QApplication::processEvents();
  EXPECT_EQ(ReadFileBytes(list), written);
  EXPECT_TRUE(w.dialogs->errors.empty());
}

TEST(WindowExtraction, ClosingTheWindowInMidRunFinishesTheList) {
  TempDir dir;
  Gate gate;
  WindowUnderTest w(gate.Opener(60));
  w.Find<QLineEdit>("edDVAVI")->setText(Q(DvFixture("pal250.avi")));
  const std::string list = dir.File("closed.dvdt");
  w.Find<QLineEdit>("edDVDT")->setText(Q(list));
  w.Click("buDVDTStart");
  ASSERT_TRUE(WaitUntil([&] { return gate.reached.load(); }));
  gate.OpenDuring([&] { EXPECT_TRUE(w.window->close()); });
  const std::string written = ReadFileBytes(list);
  const int end = EndFrame(written);
  EXPECT_GE(end, 60);
  EXPECT_LT(end, 250);
  EXPECT_EQ(written, Pal250List(end));
}

TEST(WindowExtraction, ErrorsShowTheirBoxAndLeaveTheWindowUsable) {
  TempDir dir;
  WindowUnderTest w;
  auto* avi = w.Find<QLineEdit>("edDVAVI");
  auto* list = w.Find<QLineEdit>("edDVDT");
  auto* start = w.Find<QPushButton>("buDVDTStart");
  auto* stop = w.Find<QPushButton>("buDVDTStop");

  struct Case {
    std::string avi;
    std::string list;
    std::string message;
  };
  const std::string missing_folder_list = dir.File("no such folder/x.dvdt");
  const Case cases[] = {
      {DvFixture("notmedia.avi"), dir.File("a.dvdt"),
       "Cannot open file " + DvFixture("notmedia.avi") +
           ": not a media file (Invalid data found when processing input)"},
      {DvFixture("nodv.avi"), dir.File("b.dvdt"),
       "Cannot open file " + DvFixture("nodv.avi") + ": no DV video stream"},
      {DvFixture("pal250.avi"), missing_folder_list, "Cannot create file " + missing_folder_list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    w.dialogs->errors.clear();
    avi->setText(Q(c.avi));
    list->setText(Q(c.list));
    start->click();
    ASSERT_EQ(w.dialogs->errors.size(), 1u);
    EXPECT_EQ(w.dialogs->errors[0], Q(c.message));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
  }
  // A list whose writes fail: the run ends and says why.
  w.dialogs->errors.clear();
  avi->setText(Q(DvFixture("pal250.avi")));
  list->setText(QStringLiteral("/dev/full"));
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  ASSERT_EQ(w.dialogs->errors.size(), 1u);
  EXPECT_EQ(w.dialogs->errors[0], "Unable to write to /dev/full");

  // The window still works.
  w.dialogs->errors.clear();
  list->setText(Q(dir.File("good.dvdt")));
  start->click();
  ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
  EXPECT_EQ(ReadFileBytes(dir.File("good.dvdt")), Pal250List(250));
  EXPECT_TRUE(w.dialogs->errors.empty());
}

}  // namespace
}  // namespace tembrix
