// SPDX-License-Identifier: GPL-3.0-or-later
// The ASS format's events, as a container's date-time track takes them: the same header
// and, event for event, the same fields as the .ass file of the same list and settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/errors.h"
#include "core/subtitles/subtitle_events.h"
#include "core/subtitles/video_standard.h"
#include "formats/ass.h"
#include "formats/subtitle_formats.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::DataFile;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Keeps the events in the order the run hands them over, so that they can be compared one by one
// with the Dialogue lines of the file.
class Collect : public SubtitleEventSink {
 public:
  void Take(SubtitleEvent event) override { events.push_back(std::move(event)); }
  std::vector<SubtitleEvent> events;
};

// "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,text" -> "0,Default,,0,0,0,,text".
std::string WithoutTimes(const std::string& line) {
  // For the line above, layer is 11, the comma after "0", and end is the third comma, the one
  // after the end time. Commas inside the text come later and are not looked at.
  const size_t layer = line.find(',');
  const size_t end = line.find(',', line.find(',', layer + 1) + 1);
  return line.substr(std::string("Dialogue: ").size(), layer - std::string("Dialogue: ").size()) +
         line.substr(end);
}

TEST(AssEvents, AreTheEventsOfTheAssFileOfTheSameListAndSettings) {
  TempDir dir;
  const struct {
    const char* name;
    std::string list;
    std::vector<std::string> template_lines;
    UndatedFrames undated;
  } cases[] = {
      {"worked", ReadFileBytes(DataFile("worked_example.dvdt")), {}, UndatedFrames::kShow},
      {"braces",
       testing::SecondsRecords(5) + "\r\n00000006",
       {"{\\b1}%H\\N%M", "%S"},
       UndatedFrames::kCarry},
  };
  for (const auto& c : cases) {
    const std::string list = dir.File(std::string(c.name) + ".dvdt");
    WriteFileBytes(list, c.list);
    SubtitleJob job;
    job.list_file = list;
    job.format_id = "ass";
    job.stamp.records.undated_frames = c.undated;
    // An empty template_lines leaves the job's default template in place.
    if (!c.template_lines.empty()) job.stamp.template_lines = c.template_lines;
    SetTvType(job.scenarist, kTvPal);
    job.scenarist.tv_type_forced = true;
    // The settings must be complete here: this run and the event run below both read job.stamp and
    // job.scenarist, and a later change would reach one of them alone.
    const std::string file = ReadFileBytes(RunSubtitleJob(job).subtitle_file);

    const auto ass = MakeAssEvents(job.stamp, job.scenarist);
    Collect sink;
    Progress progress;
    const SubtitleRunResult result = RunSubtitleEvents(list, job.stamp, *ass, sink, &progress);
    EXPECT_TRUE(file.starts_with(ass->Header())) << c.name;
    std::vector<std::string> from_file;
    // The leading line break pins the match to the start of a line. The next search starts just
    // past it, so the break that ends one Dialogue line can also open the next.
    for (size_t at = file.find("\r\nDialogue: "); at != std::string::npos;
         at = file.find("\r\nDialogue: ", at + 2)) {
      from_file.push_back(WithoutTimes(file.substr(at + 2, file.find("\r\n", at + 2) - at - 2)));
    }
    std::vector<std::string> from_events;
    // These fields hold no start and end, which is why the file's lines lose theirs above.
    for (const SubtitleEvent& event : sink.events) from_events.push_back(AssEventFields(event));
    EXPECT_EQ(from_events, from_file) << c.name;
    EXPECT_EQ(result.subtitles, static_cast<int>(sink.events.size()));
    EXPECT_EQ(progress.Count(), result.subtitles);
    // Without this check two empty lists would pass as equal.
    EXPECT_FALSE(sink.events.empty());
  }
}

TEST(AssEvents, ABadListIsRefusedAsTheFileRunRefusesIt) {
  TempDir dir;
  const std::string list = dir.File("bad.dvdt");
  // First a field that is not a number, then a frame number that goes back from 5 to 2.
  for (const char* bytes : {
           "00000001 03 12 25 14 30 05\r\n00000002 03 1x 25 14 30 06\r\n00000003",
           "00000005 03 12 25 14 30 05\r\n00000002 03 12 25 14 30 06\r\n00000009",
       }) {
    WriteFileBytes(list, bytes);
    SubtitleJob job;
    job.list_file = list;
    job.format_id = "ass";
    std::string file_error;
    try {
      RunSubtitleJob(job);
    } catch (const Error& error) {
      file_error = error.what();
    }
    // Still empty when the file run threw nothing; there would be no message to compare with.
    ASSERT_FALSE(file_error.empty()) << bytes;
    const auto ass = MakeAssEvents(job.stamp, job.scenarist);
    Collect sink;
    try {
      RunSubtitleEvents(list, job.stamp, *ass, sink);
      // Records a failure without throwing, so the catch below does not swallow it.
      ADD_FAILURE() << "no error for " << bytes;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), file_error);
    }
  }
}

}  // namespace
}  // namespace tembrix
