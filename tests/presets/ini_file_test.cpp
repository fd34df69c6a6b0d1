// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets/ini_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/base/errors.h"
#include "core/base/text_codec.h"
#include "tests/support/test_support.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace tembrix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadFileBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteFileBytes;

// Checks that IniFile edits an INI text while keeping its layout. A file is built from bytes or by
// Load, Write and EraseSection change it in memory, and Bytes or Save gives the result. The text
// is taken as GB18030 unless it begins with a UTF-8 byte order mark, and it is written back in the
// encoding it came in. Edit cases hold the bytes before and after, with the edits between them as
// a function, so several calls in a row can be tested as one case.
struct EditCase {
  const char* what;
  std::string before;
  std::function<void(IniFile&)> edit;
  std::string after;
};

TEST(IniFile, EditsKeepTheLayoutOfTheFile) {
  // A changed line is written anew as key=value, so the spaces in "  Key = 1 " disappear while the
  // spelling of the key stays. Line ends become CR LF throughout, also on lines the edit did not
  // touch. An added key goes before the blank line that ends its section, and a new section gets
  // one blank line before it unless there already is one.
  const EditCase cases[] = {
      {"first write makes the file", "", [](IniFile& f) { f.Write("S", "k", "v"); },
       "[S]\r\nk=v\r\n"},
      {"replaces in place", "[A]\r\nx=1\r\ny=2\r\n", [](IniFile& f) { f.Write("A", "x", "9"); },
       "[A]\r\nx=9\r\ny=2\r\n"},
      {"matches names without regard to case, keeps the key's spelling",
       "[Month List]\r\n  Key = 1 \r\n", [](IniFile& f) { f.Write("month list", "KEY", "2"); },
       "[Month List]\r\nKey=2\r\n"},
      {"adds a key after the section's last line, before the blank that ends it",
       "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", [](IniFile& f) { f.Write("A", "z", "3"); },
       "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
      {"adds a key to a section that has only its header", "[A]\r\n[B]\r\n",
       [](IniFile& f) { f.Write("A", "z", "3"); }, "[A]\r\nz=3\r\n[B]\r\n"},
      {"adds a missing section at the end after a blank line", "[A]\r\nx=1\r\n",
       [](IniFile& f) { f.Write("B", "y", "2"); }, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"no second blank line before an added section", "[A]\r\nx=1\r\n\r\n",
       [](IniFile& f) { f.Write("B", "y", "2"); }, "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"LF-only lines come out with CR LF", "[A]\nx=1\n; note\n",
       [](IniFile& f) { f.Write("A", "x", "2"); }, "[A]\r\nx=2\r\n; note\r\n"},
      {"a last line without a break gets one", "[A]\r\nx=1",
       [](IniFile& f) { f.Write("A", "y", "2"); }, "[A]\r\nx=1\r\ny=2\r\n"},
      {"line breaks inside a value cannot add lines", "",
       [](IniFile& f) { f.Write("A", "x", "a\r\n[B]\nb=1"); }, "[A]\r\nx=a  [B] b=1\r\n"},
      {"lines it does not understand stay byte for byte", "junk\xFF\r\n[A]\r\n\x81\x30 ]\r\n",
       [](IniFile& f) { f.Write("A", "x", "1"); }, "junk\xFF\r\n[A]\r\n\x81\x30 ]\r\nx=1\r\n"},
      {"erases a section's header and lines up to the next header",
       "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n; b's note\r\n\r\n[C]\r\nz=3\r\n",
       [](IniFile& f) { f.EraseSection("b"); }, "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n"},
      {"erases every section of the name", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n",
       [](IniFile& f) { f.EraseSection("A"); }, "[B]\r\n"},
      {"erasing a missing section changes nothing", "pre=1\r\n[A]\r\nx=1\r\n",
       [](IniFile& f) { f.EraseSection("Z"); }, "pre=1\r\n[A]\r\nx=1\r\n"},
      {"a section written after the last one was erased follows one blank line",
       "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
       [](IniFile& f) {
         // Erasing B takes its lines away and leaves x=1 as the last line, so adding C has to put
         // in the blank line itself.
         f.EraseSection("B");
         f.Write("C", "z", "3");
       },
       "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n"},
      {"erased sections leave the others to their edits, and come back at the end",
       "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\n",
       [](IniFile& f) {
         // Erasing A moves B and C up, so the next write must find C at its new place. A then
         // comes back at the end of the file, and the last write, to "a", must find this new
         // section and not the erased one.
         f.EraseSection("A");
         f.Write("C", "z", "3");
         f.Write("A", "k", "1");
         f.EraseSection("B");
         f.Write("a", "j", "2");
       },
       "[C]\r\nz=3\r\n\r\n[A]\r\nk=1\r\nj=2\r\n"},
      {"a key name that makes a header opens a section, after an erase too",
       "[A]\r\n[B]\r\nx=1\r\n",
       [](IniFile& f) {
         f.EraseSection("A");
         // The line written is "[C]=1", which counts as a header from then on. The next write
         // therefore finds a section C, and erasing B stops in front of that line.
         f.Write("B", "[C]", "1");
         f.Write("C", "k", "2");
         f.EraseSection("B");
       },
       "[C]=1\r\nk=2\r\n"},
      {"text is written in GB18030", "", [](IniFile& f) { f.Write("月份", "L0", "*一月*"); },
       "[\xD4\xC2\xB7\xDD]\r\nL0=*\xD2\xBB\xD4\xC2*\r\n"},
  };
  for (const EditCase& c : cases) {
    // Built anew for each case, since the edits change the object itself.
    IniFile file(c.before);
    c.edit(file);
    EXPECT_EQ(file.Bytes(), c.after) << c.what;
  }
}

TEST(IniFile, ReadsNamesWithoutRegardToCaseAndTrimsValues) {
  const IniFile file(
      "top=outside any section\r\n"
      "[Sonic Scenarist]\r\n"
      "  BackCl =  5 \t\r\n"
      "; FontCt=1\r\n"
      "empty=\r\n"
      "BACKCL=6\r\n"
      "no equals sign\r\n"
      "[ 2 digit year ]\r\n"
      "V=*x*\r\n"
      "[sonic scenarist]\r\n"
      "FontCt=2\r\n");
  EXPECT_EQ(file.Read("sonic SCENARIST", "backcl"), "5");  // the first of a name counts
  // A key that is there with no value gives an empty string. The default is for missing keys.
  EXPECT_EQ(file.Read("Sonic Scenarist", "empty", "default"), "");
  // The second section of this name has FontCt=2, but a read looks in the first section of a name,
  // where FontCt is commented out.
  EXPECT_EQ(file.Read("Sonic Scenarist", "FontCt", "default"), "default");  // a comment
  // Lines before the first header belong to no section. Without a default, a missing key gives no
  // value at all.
  EXPECT_EQ(file.Read("Sonic Scenarist", "top"), std::nullopt);
  // The spaces inside the brackets of "[ 2 digit year ]" are not part of the name.
  EXPECT_EQ(file.Read("2 Digit Year", "v"), "*x*");
  EXPECT_EQ(file.Read("Missing", "V", "d"), "d");
  // Every key line, as Windows lists them; comments and blank lines are no keys.
  EXPECT_THAT(file.KeyNames("Sonic Scenarist"),
              ElementsAre("BackCl", "empty", "BACKCL", "no equals sign"));
  EXPECT_THAT(file.KeyNames("Missing"), IsEmpty());
  // As many as it lists, with or without one name.
  EXPECT_EQ(file.KeyCount("Sonic Scenarist"), 4u);
  // The name given is left out of the count. BackCl and BACKCL both match it, so 2 of the 4 keys
  // remain.
  EXPECT_EQ(file.KeyCount("Sonic Scenarist", "backcl"), 2u);
  EXPECT_EQ(file.KeyCount("Sonic Scenarist", "NO EQUALS SIGN"), 3u);
  EXPECT_EQ(file.KeyCount("Missing"), 0u);
  EXPECT_TRUE(file.HasSection("2 DIGIT YEAR"));
  EXPECT_FALSE(file.HasSection("Month List"));
}

TEST(IniFile, ReadsGbkWhoseSecondBytesLookLikeBrackets) {
  // 乚 is 81 5D in GBK: its second byte is "]"; 乗 is 81 5C.
  const std::string local = Utf8ToLocal("[乚乗]\r\n乗=乚]\r\n");
  // Stops the test if the conversion gives other bytes, as the checks below depend on these second
  // bytes.
  ASSERT_EQ(local, "[\x81\x5D\x81\x5C]\r\n\x81\x5C=\x81\x5D]\r\n");
  IniFile file(local);
  // A search by single bytes would take the second byte of 乚 for the closing bracket and cut the
  // section name short. The last bracket of the value is a real one and must be kept.
  EXPECT_EQ(file.Read("乚乗", "乗"), "乚]");
  file.Write("乚乗", "乗", "x");
  EXPECT_EQ(file.Bytes(), "[\x81\x5D\x81\x5C]\r\n\x81\x5C=x\r\n");
}

TEST(IniFile, FileWithUtf8ByteOrderMarkStaysUtf8) {
  IniFile file("\xEF\xBB\xBF[AM Symbol]\r\nV=*上午*\r\n");
  EXPECT_EQ(file.Read("AM Symbol", "V"), "*上午*");
  // The new section must be written in UTF-8 too. Local bytes after the mark would leave two
  // encodings in one file.
  file.Write("PM Symbol", "V", "*下午*");
  EXPECT_EQ(file.Bytes(), "\xEF\xBB\xBF[AM Symbol]\r\nV=*上午*\r\n\r\n[PM Symbol]\r\nV=*下午*\r\n");
}

TEST(IniFile, LoadOfMissingFileIsEmptyAndOfUnreadableFileFails) {
  TempDir dir;
  EXPECT_EQ(IniFile::Load(dir.File("missing.ini")).Bytes(), "");
  // A missing folder on the way counts as a missing file, not as an error.
  EXPECT_EQ(IniFile::Load(dir.File("no/folder/missing.ini")).Bytes(), "");
  const std::string folder = dir.Path().string();
  // A folder exists but cannot be read as a file, so Load has to throw here. An empty result would
  // look like a missing file and could later be saved.
  EXPECT_THAT([&] { IniFile::Load(folder); },
              ThrowsMessage<FileError>(StrEq("Cannot open file " + folder)));
}

// Applying a command's edits in memory and saving once gives the bytes that saving after
// every edit would give.
TEST(IniFile, OneReplacementEqualsSavingEveryEdit) {
  // This text has LF line ends, spaces around an equals sign and no break after its last line, so
  // the first save already changes its layout.
  const std::string start = "; hand-made\n[b]\nL0 = *x*\nL5=*y*\n\n[Other]\nk=v";
  const std::vector<std::function<void(IniFile&)>> edits = {
      [](IniFile& f) { f.EraseSection("B"); },
      [](IniFile& f) { f.Write("B", "L0", "*一*"); },
      [](IniFile& f) { f.Write("B", "L1", "* *"); },
      [](IniFile& f) { f.Write("other", "K", "w"); },
      [](IniFile& f) { f.Write("New", "V", "1"); },
      [](IniFile& f) { f.Write("Other", "added", "2"); },
  };
  TempDir dir;
  const std::string step_by_step = dir.File("steps.ini");
  WriteFileBytes(step_by_step, start);
  for (const auto& edit : edits) {
    // Every round goes through the disk, so each edit works on text that was already written out
    // and parsed again.
    IniFile file = IniFile::Load(step_by_step);
    edit(file);
    file.Save(step_by_step);
  }
  const std::string at_once = dir.File("once.ini");
  WriteFileBytes(at_once, start);
  IniFile file = IniFile::Load(at_once);
  // The same edits in the same order on one object. Any state it keeps between edits, such as
  // where a section lies after the erase, must match what a fresh load would find.
  for (const auto& edit : edits) edit(file);
  file.Save(at_once);
  // Compares raw bytes, so a difference in blank lines or line ends fails too.
  EXPECT_EQ(ReadFileBytes(at_once), ReadFileBytes(step_by_step));
}

}  // namespace
}  // namespace tembrix
