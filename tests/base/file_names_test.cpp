// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/file_names.h"

#include <gtest/gtest.h>

namespace tembrix {
namespace {

// Tests two pure string functions on file names, each with a table of inputs and expected results.
// Both slash styles and the drive colon end the folder part, so a dot before them is left alone.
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

// Quotes count only when the name starts with one. Reading then stops at the first quote that is
// not doubled, dropping " rest", or at the end of the text if none closes it.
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
