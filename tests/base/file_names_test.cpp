// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_names.h"

#include <gtest/gtest.h>

namespace tembrix {
namespace {

// The dot is looked for only after the last slash, backslash or drive colon, so the one in
// video.dir does not count. A name that is nothing but an extension, such as .hidden, is replaced
// whole.
TEST(ReplaceExtension, ReplacesFromTheLastDotOfTheNameOrAppends) {
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  } const cases[] = {
      {R"(C:\video\tape1.dvdt)", ".sub", R"(C:\video\tape1.sub)"},
      {R"(C:\video.dir\tape1)", ".sub", R"(C:\video.dir\tape1.sub)"},
      {"/a.b/tape", ".dvdt", "/a.b/tape.dvdt"},
      {"/home/u/tape1.avi", ".dvdt", "/home/u/tape1.dvdt"},
      {"clip.tar.avi", ".dvdt", "clip.tar.dvdt"},
      {"C:tape", ".sst", "C:tape.sst"},
      {"tape.", ".sub", "tape.sub"},
      {".hidden", ".sub", ".sub"},
      {"", ".sub", ".sub"},
      {"/dir/", ".dvdt", "/dir/.dvdt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.name, c.extension), c.expected) << c.name;
  }
}

// Ordinary names keep their stem; a stem that names no file of its own, or another
// folder, becomes one name in the same folder.
TEST(OutputFileName, KeepsOrdinaryStemsAndMakesTheRestStayInTheirFolder) {
  // The stem is cut at the last dot first: "...dv" leaves "..", and as it has only dots each
  // becomes an underscore, giving "__". Spaces count like dots, so " . " gives "___", and an empty
  // stem gives a single "_". "...tape" has other characters and stays.
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  } const cases[] = {
      {"/home/u/tape1.avi", ".dvdt", "/home/u/tape1.dvdt"},
      {"/a.b/tape", ".dvdt", "/a.b/tape.dvdt"},
      {"clip.tar.avi", ".srt", "clip.tar.srt"},
      {"tape.", ".sub", "tape.sub"},
      {"/d/...tape.dv", "", "/d/...tape"},
      {"/d/a b.dv", "", "/d/a b"},
      {"/d/...dv", "", "/d/__"},
      {"/d/...dv", ".dvdt", "/d/__.dvdt"},
      {"/d/..dv", "", "/d/_"},
      {"/d/.dv", "", "/d/_"},
      {"/d/.dv", ".mkv", "/d/_.mkv"},
      {"/d/ . .dv", "", "/d/___"},
      {"/d/", ".dvdt", "/d/_.dvdt"},
      {"..", "", "_"},
      {"", "", "_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutputFileName(c.name, c.extension), c.expected) << c.name;
  }
  // This takes a stem, so no extension is cut off. Separators are replaced wherever they stand,
  // while the dots of "../x" stay because the result is no longer dots alone.
  EXPECT_EQ(SafeOutputStem("2003-12-25_14-30-05"), "2003-12-25_14-30-05");
  EXPECT_EQ(SafeOutputStem("../x"), ".._x");
  EXPECT_EQ(SafeOutputStem("a\\b"), "a_b");
  EXPECT_EQ(SafeOutputStem("."), "_");
  EXPECT_EQ(SafeOutputStem("\t"), "_");
}

// Only a quote at the very start opens a quoted part; in"side.avi" comes back unchanged. The part
// ends at the first quote that is not doubled, which drops " rest", or at the end of the text if
// none closes it. In a bare pair of quotes the second one closes, so the name is empty.
TEST(DequoteFileName, TakesTheQuotedPartWithDoubledQuotesAsOne) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"tape.avi", "tape.avi"},
      {R"("tape.avi")", "tape.avi"},
      {R"("a ""b"".avi" rest)", R"(a "b".avi)"},
      {R"("unclosed.avi)", "unclosed.avi"},
      {R"(in"side.avi")", R"(in"side.avi")"},
      {R"("")", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DequoteFileName(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace tembrix
