// SPDX-License-Identifier: GPL-3.0-or-later
// tembrix-cli report on a tape made at test time with a camcorder's start flag inside
// steady dates, a timecode jump and a repeat, and damage planted in known DIF blocks:
// the JSON against its schema (Debian's python3-jsonschema), its numbers against the
// planted marks and against `recordings --video`, the list beside the video compared,
// and the page escaped and self-contained.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/text_support.h"
#include "tests/support/marked_tape.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;

// Checks what `report` says of a tape whose marks are known in advance: as JSON, as an HTML page
// and in agreement with `recordings`. The ReportCommand fixture makes the tape once for the whole
// suite, and its Report method runs the command, validates the result against the schema and
// returns it parsed, so the tests that use it also test the schema. Tests that need a list beside
// the tape, or another file name, work on a copy in a folder of their own; the shared tape must
// stay without a list, as one test expects none to be found. CsvRows splits the other command's
// output for the comparison.
QJsonObject ParseJson(const std::string& text) {
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
  return document.object();
}

std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }
// Missing or non-integer values read as -1 and not 0, so that an absent field cannot pass where 0
// is expected.
int64_t Number(const QJsonValue& value) { return value.toInteger(-1); }

// docs/report.schema.json of the source tree.
std::string SchemaFile() {
  // Only the path of "x" is used: the three steps up drop the name, the data folder and the folder
  // above it, which leaves the root of the source tree.
  return (testing::DataFile("x").parent_path().parent_path().parent_path() / "docs" /
          "report.schema.json")
      .string();
}

// The tape is shared and must not be written to. Its path stays valid from SetUpTestSuite to
// TearDownTestSuite.
class ReportCommand : public ::testing::Test {
 protected:
  // Static, so it runs once before the first test: the tape is 36 MB (250 frames of 144000 bytes)
  // and would be slow to make for each one.
  static void SetUpTestSuite() {
    folder_ = new TempDir;
    tape_ = folder_->File("tape.dv");
    testing::MakeMarkedTape(tape_);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // `report` of the tape as JSON, checked against the schema.
  static QJsonObject Report(const std::string& tape, const std::string& more = "") {
    // The report goes to a folder of its own, so nothing appears beside the tape. The folder lasts
    // until the return, after the file has been read.
    TempDir out;
    const std::string json = out.File("report.json");
    std::string err;
    // EXPECT and not ASSERT, as gtest's ASSERT macros need a function that returns void. `more` is
    // added as it stands, so it must begin with a space and be quoted already.
    EXPECT_EQ(
        RunCli("report " + ShellQuote(tape) + " -o " + ShellQuote(json) + more, nullptr, &err), 0)
        << err;
    std::string result;
    // The two paths are handed over as arguments and not pasted into the Python text, so that only
    // the shell's quoting matters, whatever the file name contains. The full path picks the
    // system's Python, and the validator class fixes the schema draft.
    EXPECT_EQ(testing::RunCommand(
                  "/usr/bin/python3 -c 'import json, sys, jsonschema; "
                  "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), "
                  "cls=jsonschema.Draft202012Validator)' " +
                      ShellQuote(json) + " " + ShellQuote(SchemaFile()),
                  &result),
              0)
        << result;
    return ParseJson(ReadFileBytes(json));
  }
  static TempDir* folder_;
  static std::string tape_;
};
TempDir* ReportCommand::folder_ = nullptr;
std::string ReportCommand::tape_;

TEST_F(ReportCommand, JsonTellsThePlantedMarksAndValidates) {
  const QJsonObject report = Report(tape_);
  const QJsonObject tape = report["tape"].toObject();
  EXPECT_EQ(Text(tape["standard"]), "PAL");
  EXPECT_EQ(Text(tape["aspect"]), "4:3");
  EXPECT_EQ(Number(tape["frames"]), 250);
  EXPECT_EQ(Number(tape["size_bytes"]), 250 * 144000);
  // 250 frames at 25 a second.
  EXPECT_EQ(tape["duration_seconds"].toDouble(), 10.0);
  EXPECT_EQ(Number(tape["audio"].toObject()["sample_rate"]), 48000);
  EXPECT_EQ(Number(tape["audio"].toObject()["bits"]), 16);
  EXPECT_EQ(Number(tape["audio"].toObject()["channels"]), 2);
  // The flag at frame 151 falls together with the date jump; the recording that starts there is
  // listed below as cut by the date, not by the flag.
  EXPECT_EQ(tape["camera_starts"].toArray(), (QJsonArray{76, 151}));
  const QJsonArray breaks = tape["timecode_breaks"].toArray();
  // Frames 151 to 200 count from 02:00:00:00 to 02:00:01:24. Frame 201 shows 02:00:01:24 once more
  // instead of 02:00:02:00, which makes it a repeat and not a jump.
  ASSERT_EQ(breaks.size(), 2);
  EXPECT_EQ(Number(breaks[0].toObject()["frame"]), 151);
  EXPECT_EQ(Text(breaks[0].toObject()["kind"]), "jump");
  EXPECT_EQ(Text(breaks[0].toObject()["previous"]), "01:00:05:24");
  EXPECT_EQ(Text(breaks[0].toObject()["current"]), "02:00:00:00");
  EXPECT_EQ(Number(breaks[1].toObject()["frame"]), 201);
  EXPECT_EQ(Text(breaks[1].toObject()["kind"]), "repeat");
  EXPECT_EQ(Text(breaks[1].toObject()["current"]), "02:00:01:24");
  const QJsonObject damage = tape["damage"].toObject();
  EXPECT_EQ(Number(damage["video_blocks"]), 250 * 1620);
  // Six in the second recording and three in the third, as the table below splits them.
  EXPECT_EQ(Number(damage["damaged_video_blocks"]), 9);
  EXPECT_EQ(Number(damage["frames_with_video_damage"]), 2);
  EXPECT_EQ(Number(damage["audio_error_samples"]), 36);
  EXPECT_EQ(Number(damage["audio_error_blocks"]), 1);
  // Nothing lies beside the shared tape, so there is no list to compare and the field is null.
  EXPECT_TRUE(report["list"].isNull());

  struct Expected {
    int64_t first, last;
    const char *cut, *start, *end, *timecode_first, *timecode_last;
    int64_t repeats, damaged, status2, status7, status15, audio_samples;
  };
  // The dates run on from 14:30:07 to 14:30:08 at frame 76, so only the camera's flag can cut
  // there. The third recording has 100 frames but ends at 02:00:03:23 and not at :24, because of
  // the one repeated timecode.
  const Expected expected[] = {
      {1, 75, "first", "2003-12-25 14:30:05", "2003-12-25 14:30:07", "01:00:00:00", "01:00:02:24",
       0, 0, 0, 0, 0, 0},
      {76, 150, "camera_start", "2003-12-25 14:30:08", "2003-12-25 14:30:10", "01:00:03:00",
       "01:00:05:24", 0, 6, 0, 5, 1, 0},
      {151, 250, "date_jump", "2004-01-01 10:00:00", "2004-01-01 10:00:03", "02:00:00:00",
       "02:00:03:23", 1, 3, 3, 0, 0, 36},
  };
  const QJsonArray recordings = report["recordings"].toArray();
  // Keeps expected[i] within its three entries.
  ASSERT_EQ(recordings.size(), 3);
  for (qsizetype i = 0; i < recordings.size(); ++i) {
    const QJsonObject r = recordings[i].toObject();
    const Expected& e = expected[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Number(r["number"]), i + 1);
    EXPECT_EQ(Number(r["first_frame"]), e.first);
    EXPECT_EQ(Number(r["last_frame"]), e.last);
    EXPECT_EQ(Number(r["frames"]), e.last - e.first + 1);
    EXPECT_EQ(Text(r["cut"]), e.cut);
    EXPECT_EQ(Text(r["start"]), e.start);
    EXPECT_EQ(Text(r["end"]), e.end);
    EXPECT_EQ(Text(r["timecode_first"]), e.timecode_first);
    EXPECT_EQ(Text(r["timecode_last"]), e.timecode_last);
    // The jump at frame 151 lies exactly on a cut and so belongs to no recording, while the repeat
    // at 201 is inside the third.
    EXPECT_EQ(Number(r["timecode_jumps"]), 0);
    EXPECT_EQ(Number(r["timecode_repeats"]), e.repeats);
    const QJsonObject d = r["damage"].toObject();
    EXPECT_EQ(Number(d["frames"]), e.last - e.first + 1);
    EXPECT_EQ(Number(d["damaged_video_blocks"]), e.damaged);
    const QJsonArray by_status = d["video_blocks_by_status"].toArray();
    // Status 0 stands for the undamaged blocks, so the rest must add up: for the second recording
    // 75 * 1620 - 6 = 121494.
    EXPECT_EQ(Number(by_status[0]), (e.last - e.first + 1) * 1620 - e.damaged);
    EXPECT_EQ(Number(by_status[2]), e.status2);
    EXPECT_EQ(Number(by_status[7]), e.status7);
    EXPECT_EQ(Number(by_status[15]), e.status15);
    EXPECT_EQ(Number(d["audio_error_samples"]), e.audio_samples);
    // The picture: an early frame without damage.
    const int64_t thumbnail = Number(r["thumbnail_frame"]);
    // The picture may be taken up to 25 frames after the start, which leaves room to pass over
    // damaged frames.
    EXPECT_GE(thumbnail, e.first);
    EXPECT_LE(thumbnail, e.first + 25);
  }
}

// The rows of `recordings --format csv`: number,first_frame,start,end,duration_seconds and,
// with the video, timecode_first,timecode_last.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : SplitLines(text)) {
    // Passes over blank lines and the header, so row i is recording i.
    if (line.empty() || line.rfind("number,", 0) == 0) continue;
    std::vector<std::string> cells;
    size_t from = 0;
    // Splits at plain commas and knows no quoting, which is enough for the numbers, dates and
    // timecodes of these columns.
    for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      cells.push_back(line.substr(from, comma - from));
    // The text after the last comma is a cell too, even when it is empty: "1,2," gives three
    // cells.
    cells.push_back(line.substr(from));
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(ReportCommand, RecordingsOfTheListWithItsVideoAgreeWithTheReport) {
  TempDir dir;
  const std::string tape = dir.File("tape.dv");
  // A copy, as `extract` is about to put a list beside it and the shared tape must stay without
  // one.
  std::filesystem::copy_file(tape_, tape);
  const std::string list = dir.File("tape.dvdt");
  std::string out;
  ASSERT_EQ(RunCli("extract " + ShellQuote(tape) + " -o " + ShellQuote(list) + " --quiet", &out), 0)
      << out;

  // The list is not named here; `report` finds it by its place beside the video.
  const QJsonObject report = Report(tape);
  const QJsonObject compared = report["list"].toObject();
  EXPECT_EQ(Text(compared["file"]), list);
  EXPECT_TRUE(compared["matches"].toBool());
  EXPECT_EQ(Number(compared["end_frame"]), 250);
  EXPECT_EQ(Text(compared["first_date"]), "2003-12-25 14:30:05");
  EXPECT_EQ(Text(compared["last_date"]), "2004-01-01 10:00:03");

  std::string err;
  ASSERT_EQ(
      RunCli("recordings " + ShellQuote(list) + " --video " + ShellQuote(tape) + " --format csv",
             &out, &err),
      0)
      << err;
  const auto rows = CsvRows(out);
  const QJsonArray recordings = report["recordings"].toArray();
  ASSERT_EQ(rows.size(), static_cast<size_t>(recordings.size())) << out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const QJsonObject r = recordings[static_cast<qsizetype>(i)].toObject();
    // Seven cells because --video was given; the timecodes come from the video, as the list has
    // none.
    ASSERT_EQ(rows[i].size(), 7u) << out;
    EXPECT_EQ(rows[i][0], std::to_string(Number(r["number"])));
    EXPECT_EQ(rows[i][1], std::to_string(Number(r["first_frame"])));
    EXPECT_EQ(rows[i][2], Text(r["start"]));
    EXPECT_EQ(rows[i][3], Text(r["end"]));
    // Compared as numbers, so that "3" and "3.0" would agree.
    EXPECT_EQ(std::stod(rows[i][4]), r["duration_seconds"].toDouble());
    EXPECT_EQ(rows[i][5], Text(r["timecode_first"]));
    EXPECT_EQ(rows[i][6], Text(r["timecode_last"]));
  }
  // Without the video the flag inside steady dates is not seen: the dates cut once.
  ASSERT_EQ(RunCli("recordings " + ShellQuote(list) + " --format csv", &out, &err), 0) << err;
  // Frames 1 to 150 become one recording, and only the jump to 2004 at frame 151 still cuts.
  EXPECT_EQ(CsvRows(out).size(), 2u) << out;
}

TEST_F(ReportCommand, AListThatDoesNotMatchTheVideoIsTold) {
  TempDir dir;
  const std::string tape = dir.File("tape.dv");
  std::filesystem::copy_file(tape_, tape);
  // Another tape's list: the first 100 frames of this one, another first date.
  const std::string list = dir.File("other.dvdt");
  // Wrong in three ways: it ends at frame 100 and not 250, begins at 14:30:04 and not 14:30:05,
  // and its last date is in 2003 while the tape ends in 2004. Each difference has its own field in
  // the report.
  testing::WriteFileBytes(list,
                          "00000001 03 12 25 14 30 04\r\n00000051 03 12 25 14 30 07\r\n00000100");
  const QJsonObject compared = Report(tape, " --list " + ShellQuote(list))["list"].toObject();
  EXPECT_FALSE(compared["matches"].toBool());
  EXPECT_FALSE(compared["end_frame_matches"].toBool());
  EXPECT_EQ(Number(compared["end_frame"]), 100);
  EXPECT_FALSE(compared["first_date_matches"].toBool());
  EXPECT_FALSE(compared["last_date_matches"].toBool());

  std::string out;
  // Without -o the page itself goes to stdout, where its text can be searched.
  ASSERT_EQ(
      RunCli("report " + ShellQuote(tape) + " --no-thumbnails --list " + ShellQuote(list), &out),
      0);
  EXPECT_THAT(
      out, HasSubstr(
               ">does not match the video</span>; its end frame is 100, the video has 250 frames"));
  // --no-thumbnails must leave out the picture elements altogether, not just their data.
  EXPECT_THAT(out, Not(HasSubstr("<img")));
}

TEST_F(ReportCommand, PageIsSelfContainedAndEscapesTheFileName) {
  TempDir dir;
  // Holds the five characters that matter in HTML text and attributes: <, >, ", & and '. Put into
  // the page as it stands, the name would become an element.
  const std::string tape = dir.File("<img src=x onerror=alert(1)> \"a\" & 'b'.dv");
  std::filesystem::copy_file(tape_, tape);
  const std::string page = dir.File("page.html");
  std::string out;
  ASSERT_EQ(RunCli("report " + ShellQuote(tape) + " -o " + ShellQuote(page), &out), 0) << out;
  const std::string html = ReadFileBytes(page);
  EXPECT_THAT(html, Not(HasSubstr("<img src=x")));
  EXPECT_THAT(html,
              HasSubstr("&lt;img src=x onerror=alert(1)&gt; &quot;a&quot; &amp; &#39;b&#39;.dv"));
  // These four searches cover the ways a page could pull something in: scripts, linked files,
  // url() in styles and pictures from the web.
  EXPECT_THAT(html, Not(HasSubstr("<script")));
  EXPECT_THAT(html, Not(HasSubstr("<link")));
  EXPECT_THAT(html, Not(HasSubstr("url(")));
  EXPECT_THAT(html, Not(HasSubstr("src=\"http")));
  size_t pictures = 0;
  // Stepping on by one makes the next search start behind the match just found; without it the
  // loop would find the same picture for ever. There is one picture for each of the three
  // recordings.
  for (size_t at = 0; (at = html.find("src=\"data:image/", at)) != std::string::npos; ++at)
    ++pictures;
  EXPECT_EQ(pictures, 3u);

  // The JSON holds the name as a string, whatever it contains.
  const QJsonObject report = Report(tape);
  // Parsed back from the JSON, the path must be the very one given, with none of the HTML escapes.
  EXPECT_EQ(Text(report["tape"].toObject()["file"]), tape);
}

TEST_F(ReportCommand, RefusesToWriteOverTheVideoAndNamesAMissingFile) {
  TempDir dir;
  const std::string tape = dir.File("tape.dv");
  std::filesystem::copy_file(tape_, tape);
  std::string out;
  // With no separate string for stderr, the message is looked for in `out`.
  EXPECT_EQ(RunCli("report " + ShellQuote(tape) + " -o " + ShellQuote(tape), &out), 1);
  EXPECT_THAT(out, HasSubstr("would be the video itself"));
  // The refusal has to come before the output is opened, as opening it for writing would have
  // emptied the video; its full size shows that it did not.
  EXPECT_EQ(std::filesystem::file_size(tape), 250u * 144000u);

  EXPECT_EQ(RunCli("report " + ShellQuote(dir.File("missing.dv")) + " -o " +
                       ShellQuote(dir.File("r.html")),
                   &out),
            1);
  EXPECT_THAT(out, HasSubstr("missing.dv"));
  // A run whose input cannot be opened must not leave an empty or partial page behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("r.html")));
  // The tape is good, so the failure can only come from the option's value.
  EXPECT_EQ(RunCli("report " + ShellQuote(tape) + " --format pdf", &out), 1);
  EXPECT_THAT(out, HasSubstr("option --format takes html|json, not 'pdf'"));
}

}  // namespace
}  // namespace tembrix
