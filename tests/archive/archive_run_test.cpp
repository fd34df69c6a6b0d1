// SPDX-License-Identifier: GPL-3.0-or-later
// The archive job as a library, driven directly as a front end drives it: the plan and
// the names of its outputs, a batch where one file fails, outputs that would collide, a
// cancel in the middle of a batch, and outputs whose names are links or devices.
#include "archive/archive_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "core/base/errors.h"
#include "core/list/date_time_list.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::TempDir;

// Keeps the order and any duplicates, because the naming test compares the whole vector and so
// checks the order in which the outputs are made.
std::vector<std::string> Paths(const std::vector<WantedOutput>& outputs) {
  std::vector<std::string> paths;
  for (const WantedOutput& output : outputs) paths.push_back(output.path);
  return paths;
}

// Gives the digest of the first output with exactly this path, or an empty string when there is
// none. A name absent from both lists being compared therefore counts as unchanged, so callers
// must spell names just as WantedOutputs does.
std::string DigestOf(const std::vector<WantedOutput>& outputs, const std::string& path) {
  for (const WantedOutput& output : outputs) {
    if (output.path == path) return output.digest;
  }
  return "";
}

// Runs the plan to its end, as a front end without a user would.
std::vector<FileRow> RunToEnd(ArchiveRun& run) {
  run.Start();
  // Rows are read only after Wait returns, so the callers' checks see the final states and not a
  // snapshot of a batch still running.
  run.Wait();
  EXPECT_TRUE(run.IsFinished());
  return run.Rows();
}

// Lists one level only: a subfolder appears under its own name and its contents do not. A set is
// used because directory iteration has no fixed order, which lets callers compare against a plain
// list of names.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(ArchivePlan, RefusesAPlanThatCannotRunBeforeTouchingAnything) {
  TempDir dir;
  const struct {
    const char* out_dir;
    std::vector<std::string> formats;
    std::vector<std::string> inputs;
    const char* error;
  } cases[] = {
      {"missing", {"srt"}, {"tape.avi"}, "the output folder missing does not exist"},
      {"", {"srt", "xyz"}, {"tape.avi"}, "unknown subtitle format 'xyz'"},
      {"", {"srt"}, {}, "no inputs"},
  };
  for (const auto& c : cases) {
    ArchivePlan plan;
    plan.inputs = c.inputs;
    // An empty entry stays empty and is not joined to the temporary folder, so those cases run
    // without an output folder and fail for their own reason.
    plan.out_dir = c.out_dir[0] ? dir.File(c.out_dir) : "";
    plan.formats = c.formats;
    // The temporary folder's path is known only at run time, so the table holds a short form of
    // the folder message and the full path is put in here. The other messages are compared as they
    // stand.
    const std::string expected =
        std::string(c.error) == "the output folder missing does not exist"
            ? "the output folder " + dir.File("missing") + " does not exist"
            : c.error;
    try {
      // The constructor itself has to throw: Start is never called here, so an error that came
      // only from running would reach ADD_FAILURE.
      ArchiveRun run(plan);
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
  EXPECT_THAT(FolderEntries(dir.Path()), ::testing::IsEmpty());
}

TEST(ArchivePlan, NamesEveryOutputAfterItsInputInTheOrderTheyAreMade) {
  const struct {
    const char* input;
    const char* out_dir;
    bool mkv;
    std::vector<std::string> expected;
  } cases[] = {
      {"/tapes/tape.avi",
       "",
       true,
       {"/tapes/tape.dvdt", "/tapes/tape.srt", "/tapes/tape.ass", "/tapes/tape.mkv"}},
      {"/tapes/tape.avi",
       "/archive",
       false,
       {"/archive/tape.dvdt", "/archive/tape.srt", "/archive/tape.ass"}},
      {"/tapes/cam.mkv",
       "",
       true,
       {"/tapes/cam.dvdt", "/tapes/cam.srt", "/tapes/cam.ass", "/tapes/cam.dated.mkv"}},
      {"-", "", false, {"stdin.dvdt", "stdin.srt", "stdin.ass"}},
  };
  for (const auto& c : cases) {
    ArchivePlan plan;
    plan.inputs = {c.input};
    plan.out_dir = c.out_dir;
    plan.formats = {"srt", "ass"};
    plan.mkv.write = c.mkv;
    EXPECT_EQ(Paths(WantedOutputs(plan, c.input)), c.expected) << c.input;
    // The record takes its name by the same rule as the outputs, yet it is not among the paths
    // WantedOutputs returns. Code that accounts for all files of an input has to add it
    // separately.
    EXPECT_EQ(RecordNameOf(plan, c.input),
              OutputNameOf(plan, c.input, std::string(kStampRecordExtension)));
  }
}

TEST(ArchivePlan, AChangedSettingRedoesOnlyTheOutputsItShapes) {
  ArchivePlan plan;
  plan.formats = {"srt"};
  plan.mkv.write = true;
  const std::vector<WantedOutput> before = WantedOutputs(plan, "tape.avi");

  // Each variant is a copy of the base plan with one setting changed, so a digest that differs can
  // come only from that setting.
  ArchivePlan language = plan;
  language.mkv.language = "deu";
  ArchivePlan template_text = plan;
  template_text.stamp.template_lines = {"%H:%M"};
  const auto changed = [&](const ArchivePlan& other, const char* name) {
    return DigestOf(WantedOutputs(other, "tape.avi"), name) != DigestOf(before, name);
  };
  EXPECT_FALSE(changed(language, "tape.dvdt"));
  EXPECT_FALSE(changed(language, "tape.srt"));
  EXPECT_TRUE(changed(language, "tape.mkv"));
  // The template's text shapes the subtitles and the Matroska file but not the list, so a new
  // template leaves tape.dvdt valid while tape.srt and tape.mkv are due again.
  EXPECT_FALSE(changed(template_text, "tape.dvdt"));
  EXPECT_TRUE(changed(template_text, "tape.srt"));
  EXPECT_TRUE(changed(template_text, "tape.mkv"));
}

TEST(ArchiveRun, OneFileThatFailsLeavesTheOthersDoneAndASecondRunRedoesOnlyIt) {
  TempDir dir;
  const fs::path tapes = dir.Path() / "tapes";
  const fs::path out = dir.Path() / "out";
  fs::create_directory(tapes);
  fs::create_directory(out);
  fs::copy_file(testing::DvFixture("pal.avi"), tapes / "a.avi");
  fs::copy_file(testing::DvFixture("pal.dv"), tapes / "b.dv");
  fs::copy_file(testing::DvFixture("notmedia.avi"), tapes / "broken.avi");
  fs::copy_file(testing::DvFixture("nodv.avi"), tapes / "phone.mp4");
  testing::WriteFileBytes(tapes / "notes.txt", "x");
  // b's subtitle file cannot be made: its list is, and stays.
  fs::create_directory(out / "b.srt");

  ArchivePlan plan;
  // One folder stands for the whole batch: its four media-named files become rows, and notes.txt
  // is only counted as an other file.
  plan.inputs = {tapes.string()};
  plan.out_dir = out.string();
  plan.formats = {"srt"};
  // With two jobs the files may finish in any order. The checks by index below rely on rows
  // keeping the order of the inputs.
  plan.jobs = 2;
  {
    ArchiveRun run(plan);
    EXPECT_EQ(run.OtherFiles(), 1u);
    const std::vector<FileRow> rows = RunToEnd(run);
    // An ASSERT, since the lines below index the rows and must not run on a shorter vector.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].input, (tapes / "a.avi").string());
    EXPECT_EQ(rows[0].state, FileState::kDone);
    EXPECT_EQ(rows[0].progress, 1.0);
    EXPECT_EQ(rows[0].facts.frames, 75);
    EXPECT_EQ(rows[0].facts.recordings, 1);
    // The stamps are two seconds apart though the tape lasts three: 75 frames at PAL's 25 a second
    // fill the seconds :05, :06 and :07, and the last stamp names the second that the final frame
    // falls in.
    EXPECT_EQ(rows[0].facts.first, "2003-12-25 14:30:05");
    EXPECT_EQ(rows[0].facts.last, "2003-12-25 14:30:07");
    EXPECT_EQ(rows[0].facts.seconds, 3.0);
    EXPECT_THAT(rows[0].facts.outputs,
                ElementsAre((out / "a.dvdt").string(), (out / "a.srt").string()));

    EXPECT_EQ(rows[1].input, (tapes / "b.dv").string());
    EXPECT_EQ(rows[1].state, FileState::kFailed);
    EXPECT_THAT(English(rows[1].facts.reason), HasSubstr((out / "b.srt").string()));
    // A failed row still reports the outputs completed before the failure, here the list without
    // the subtitle file.
    EXPECT_THAT(rows[1].facts.outputs, ElementsAre((out / "b.dvdt").string()));

    EXPECT_EQ(rows[2].state, FileState::kFailed);
    EXPECT_THAT(English(rows[2].facts.reason), HasSubstr("not a media file"));
    EXPECT_EQ(rows[3].state, FileState::kSkipped);
    EXPECT_EQ(English(rows[3].facts.reason), "not DV video");

    // The four rows split into 1 done, 2 failed and 1 skipped; the other file is counted apart
    // from them.
    const BatchSummary summary = run.Summary();
    EXPECT_EQ(summary.done, 1u);
    EXPECT_EQ(summary.failed, 2u);
    EXPECT_EQ(summary.skipped, 1u);
    EXPECT_EQ(summary.other_files, 1u);
    EXPECT_FALSE(summary.cancelled);
    ASSERT_EQ(summary.failures.size(), 2u);
    EXPECT_EQ(summary.failures[0].first, (tapes / "b.dv").string());
    // Failed and skipped files count towards the progress too, so the batch ends at exactly 1.0.
    EXPECT_EQ(run.BatchProgress().Fraction(), 1.0);
  }
  EXPECT_EQ(FolderEntries(out),
            (std::set<std::string>{"a.dvdt", "a.srt", "a.tembrix", "b.dvdt", "b.srt"}));

  // The second run passes a over and redoes b, now that its subtitle file can be made.
  fs::remove(out / "b.srt");
  ArchiveRun again(plan);
  const std::vector<FileRow> rows = RunToEnd(again);
  EXPECT_EQ(rows[0].state, FileState::kUpToDate);
  // A file passed over still reports its facts, although none of its outputs are made again.
  EXPECT_EQ(rows[0].facts.frames, 75);
  EXPECT_EQ(rows[1].state, FileState::kDone);
  EXPECT_EQ(again.Summary().up_to_date, 1u);
  EXPECT_EQ(again.Summary().done, 1u);
}

// Both inputs have the stem "tape" and share one output folder, so their outputs would get the
// same names. The earlier input keeps them and the later one is refused.
TEST(ArchiveRun, RefusesAFileWhoseOutputsWouldOverwriteThoseOfAnother) {
  TempDir dir;
  fs::create_directories(dir.Path() / "one");
  fs::create_directories(dir.Path() / "two");
  const std::string first = (dir.Path() / "one" / "tape.avi").string();
  const std::string second = (dir.Path() / "two" / "tape.dv").string();
  fs::copy_file(testing::DvFixture("pal.avi"), first);
  fs::copy_file(testing::DvFixture("pal.dv"), second);

  ArchivePlan plan;
  plan.inputs = {first, second};
  plan.out_dir = dir.Path().string();
  plan.formats = {"microdvd"};
  ArchiveRun run(plan);
  // Refused before anything runs.
  EXPECT_EQ(run.Row(1).state, FileState::kFailed);
  EXPECT_EQ(English(run.Row(1).facts.reason), "its outputs would overwrite those of " + first);
  const std::vector<FileRow> rows = RunToEnd(run);
  EXPECT_EQ(rows[0].state, FileState::kDone);
  EXPECT_EQ(rows[1].state, FileState::kFailed);
  EXPECT_TRUE(rows[1].facts.outputs.empty());
}

TEST(ArchiveRun, ACancelInTheMiddleLeavesNothingHalfWrittenUnderAFinalName) {
  TempDir dir;
  const fs::path out = dir.Path() / "out";
  fs::create_directory(out);
  ArchivePlan plan;
  for (int i = 0; i < 6; ++i) {
    const fs::path input = dir.Path() / ("tape" + std::to_string(i) + ".avi");
    fs::copy_file(testing::DvFixture("pal250.avi"), input);
    plan.inputs.push_back(input.string());
  }
  plan.out_dir = out.string();
  plan.formats = {"srt", "ass"};
  // With two subtitle formats and the Matroska file, work remains for a tape after its list is
  // complete, which gives the cancel something to interrupt.
  plan.mkv.write = true;

  ArchiveRun run(plan);
  run.Start();
  // Cancelled as soon as the first file's list is complete.
  while (run.Row(0).facts.outputs.empty() && !run.IsFinished())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Cancel comes before Wait, and both before the rows and the folder are read, so the two are
  // compared once the run has ended.
  run.Cancel();
  run.Wait();

  const std::vector<FileRow> rows = run.Rows();
  const BatchSummary summary = run.Summary();
  EXPECT_TRUE(summary.cancelled);
  EXPECT_GE(summary.not_started, 1u);
  // Files cut short by the cancel are reported as stopped, not as failed.
  EXPECT_EQ(summary.failed, 0u);
  std::set<std::string> kept;
  for (const FileRow& row : rows) {
    EXPECT_THAT(row.state,
                ::testing::AnyOf(FileState::kDone, FileState::kStopped, FileState::kWaiting))
        << row.input;
    if (row.state == FileState::kWaiting) EXPECT_TRUE(row.facts.outputs.empty());
    for (const std::string& output : row.facts.outputs) {
      kept.insert(fs::path(output).filename().string());
      if (output.ends_with(".dvdt")) {
        const DateTimeList list = DateTimeList::Load(output);
        EXPECT_GE(list.LineCount(), 2u) << output;
        EXPECT_EQ(list.Shape(), ListShape::kList) << output;  // its end-frame line is there
      }
    }
    // Only a done file has its record expected in the folder. A record left by a stopped file
    // would make the comparison at the end fail.
    if (row.state == FileState::kDone) {
      kept.insert(fs::path(RecordNameOf(plan, row.input)).filename().string());
    }
  }
  // The polling loop waited for this list, so it must be there; this also keeps the comparison
  // below from passing on two empty sets.
  EXPECT_TRUE(kept.count("tape0.dvdt"));
  // Everything in the folder is an output its row tells complete: no scratch file, no
  // part of a file under a final name.
  EXPECT_EQ(FolderEntries(out), kept);
}

// The run names its outputs after the input: a link at such a name fails the file,
// naming it, and the file it points at stays; a device is written through.
TEST(ArchiveRun, RefusesALinkAtAnOutputsNameAndWritesIntoADeviceWithoutReplacingIt) {
  TempDir dir;
  const fs::path elsewhere = dir.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  const std::string input = dir.File("tape.avi");
  fs::copy_file(testing::DvFixture("pal.avi"), input);
  testing::WriteFileBytes(elsewhere / "kept.ass", "old");
  fs::create_symlink(elsewhere / "kept.ass", dir.Path() / "tape.ass");
  // A device node of its own where the system lets one be made (root, no container
  // rule against it): the null device.
  bool device = ::mknod(dir.File("tape.vtt").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (device && ::access(dir.File("tape.vtt").c_str(), W_OK) != 0) {  // a nodev mount
    fs::remove(dir.Path() / "tape.vtt");
    device = false;
  }

  ArchivePlan plan;
  plan.inputs = {input};
  // No output folder is set, so the three outputs go beside the input, where the link and the
  // device already hold two of the names.
  plan.formats = {"ass", "srt", "webvtt"};
  {
    ArchiveRun run(plan);
    const std::vector<FileRow> rows = RunToEnd(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state, FileState::kFailed);
    EXPECT_EQ(English(rows[0].facts.reason),
              "Cannot create file " + dir.File("tape.ass") +
                  " (a symbolic link: a batch does not follow links at the names it gives its "
                  "outputs)");
  }
  // Checks both ends: the link was not replaced by a new file, and nothing was written through it
  // into its target.
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "tape.ass"));
  EXPECT_EQ(testing::ReadFileBytes(elsewhere / "kept.ass"), "old");

  // Removes the link itself and not the file it points at, which frees the name for the second
  // run.
  fs::remove(dir.Path() / "tape.ass");
  ArchiveRun run(plan);
  const std::vector<FileRow> rows = RunToEnd(run);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].state, FileState::kDone) << English(rows[0].facts.reason);
  EXPECT_TRUE(testing::ReadFileBytes(dir.Path() / "tape.ass").starts_with("[Script Info]"));
  // Had the output been put in place by replacing the name, an ordinary file would stand here.
  // Without a usable device, tape.vtt is an ordinary output and this check is passed over.
  if (device) EXPECT_TRUE(fs::is_character_file(dir.Path() / "tape.vtt"));
}

}  // namespace
}  // namespace tembrix::archive
