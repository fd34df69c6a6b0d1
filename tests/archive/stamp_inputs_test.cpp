// SPDX-License-Identifier: GPL-3.0-or-later
// Which files of a folder an archive run stamps and how it names their outputs, over
// real files: DV in several containers, an MPEG-4 video, a text named .avi, notes.
#include "archive/stamp_inputs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/errors.h"
#include "tests/support/dv_fixture_files.h"
#include "tests/support/test_support.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::TempDir;

TEST(OutputName, IsTheInputsNameWithTheOutputsExtensionBesideItOrInTheFolderGiven) {
  const struct {
    const char* base;
    const char* extension;
    const char* out_dir;
    const char* expected;
  } cases[] = {
      {"/tapes/tape1.avi", ".dvdt", "", "/tapes/tape1.dvdt"},
      {"/tapes/tape1.avi", ".sub", "/archive", "/archive/tape1.sub"},
      {"tape", ".srt", "", "tape.srt"},
      {"/a.b/tape", ".dvdt", "out", "out/tape.dvdt"},
      // A stem that names no file of its own stays in the folder.
      {"/tapes/...dv", "", "", "/tapes/__"},
      {"/tapes/...dv", "", "/archive", "/archive/__"},
      {"/tapes/..dv", "", "/archive", "/archive/_"},
      {"/tapes/.dv", ".dvdt", "", "/tapes/_.dvdt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutputName(c.base, c.extension, c.out_dir), c.expected) << c.base;
  }
}

TEST(MatroskaOutputName, GivesAMatroskaInputADatedNameSoItIsNeverItsOwnOutput) {
  const struct {
    const char* base;
    const char* out_dir;
    const char* expected;
  } cases[] = {
      {"/tapes/tape1.avi", "", "/tapes/tape1.mkv"},
      {"/tapes/tape1.dv", "/archive", "/archive/tape1.mkv"},
      {"/tapes/cam.mkv", "", "/tapes/cam.dated.mkv"},
      {"/tapes/cam.MKV", "", "/tapes/cam.dated.mkv"},
      {"/tapes/cam.mkv", "/archive", "/archive/cam.dated.mkv"},
      {"stdin", "", "stdin.mkv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatroskaOutputName(c.base, c.out_dir), c.expected) << c.base;
  }
}

TEST(HasVideoExtension, KnowsTheNamesOfVideoFilesInAnyCase) {
  for (const char* name : {"a.avi", "b.MP4", "c.mov", "d.dv", "e.mkv", "f.mts", "/x.y/g.mpg"})
    EXPECT_TRUE(HasVideoExtension(name)) << name;
  // Only a dot inside the last path component, with something before it, starts an extension. So
  // "avi" and ".avi" have none, and the dot in "/x.avi/readme" belongs to a folder.
  for (const char* name : {"notes.txt", "photo.jpg", "tape.dvdt", "avi", ".avi", "/x.avi/readme"})
    EXPECT_FALSE(HasVideoExtension(name)) << name;
}

TEST(ScanFolder, AccountsForEveryFileAndTellsEarlierOutputsFromInputs) {
  TempDir dir;
  const auto copy = [&](const char* fixture, const char* name) {
    fs::copy_file(testing::DvFixture(fixture), dir.Path() / name);
  };
  copy("pal.avi", "tape.avi");
  copy("pal.mkv", "tape.mkv");         // what a run made of tape.avi
  copy("pal.mkv", "cam.mkv");          // a capture kept in Matroska
  copy("pal.mkv", "cam.dated.mkv");    // what a run made of cam.mkv
  copy("pal.dv", "holiday.bin");       // DV under any name
  copy("nodv.avi", "phone.mp4");       // MPEG-4 video
  copy("notmedia.avi", "broken.avi");  // text named .avi
  for (const char* name :
       {"notes.txt", "tape.dvdt", "tape.sub", "cam.tembrix", "cam.srt", "other.dvdt"})
    testing::WriteFileBytes(dir.File(name), "x");
  fs::create_directory(dir.Path() / "sub.avi");  // folders are not looked into

  const FolderScan scan = ScanFolder(dir.Path().string(), {".dvdt", ".sub", ".srt", ".tembrix"});
  EXPECT_THAT(scan.dv_files,
              ElementsAre(dir.File("cam.mkv"), dir.File("holiday.bin"), dir.File("tape.avi")));
  EXPECT_THAT(scan.not_dv_videos, ElementsAre(dir.File("phone.mp4")));
  ASSERT_EQ(scan.unreadable.size(), 1u);
  EXPECT_EQ(scan.unreadable[0].first, dir.File("broken.avi"));
  EXPECT_THAT(English(scan.unreadable[0].second),
              HasSubstr("Cannot open file " + dir.File("broken.avi") + ": not a media file"));
  EXPECT_THAT(scan.outputs,
              ElementsAre(dir.File("cam.dated.mkv"), dir.File("tape.mkv"), dir.File("cam.srt"),
                          dir.File("cam.tembrix"), dir.File("tape.dvdt"), dir.File("tape.sub")));
  EXPECT_THAT(scan.other_files, ElementsAre(dir.File("notes.txt"), dir.File("other.dvdt")));
}

// Outputs of a tape named only dots are told by the names a run gives them.
TEST(ScanFolder, TellsTheOutputsOfATapeNamedOnlyDots) {
  TempDir dir;
  fs::copy_file(testing::DvFixture("pal.dv"), dir.Path() / "...dv");
  fs::copy_file(testing::DvFixture("pal.dv"), dir.Path() / "__.mkv");  // its Matroska copy
  for (const char* name : {"__.dvdt", "__.srt", "...dvdt", ".srt"})
    testing::WriteFileBytes(dir.File(name), "x");
  const FolderScan scan = ScanFolder(dir.Path().string(), {".dvdt", ".srt"});
  EXPECT_THAT(scan.dv_files, ElementsAre(dir.File("...dv")));
  EXPECT_THAT(scan.outputs,
              ElementsAre(dir.File("__.mkv"), dir.File("__.dvdt"), dir.File("__.srt")));
  EXPECT_THAT(scan.other_files, ElementsAre(dir.File("...dvdt"), dir.File(".srt")));
}

TEST(ScanFolder, AnEmptyFolderHoldsNothingAndAMissingOneIsAnError) {
  TempDir dir;
  const FolderScan scan = ScanFolder(dir.Path().string(), {});
  EXPECT_THAT(scan.dv_files, IsEmpty());
  EXPECT_THAT(scan.other_files, IsEmpty());
  EXPECT_THROW(ScanFolder(dir.File("missing"), {}), Error);
}

}  // namespace
}  // namespace tembrix::archive
