// SPDX-License-Identifier: GPL-3.0-or-later
// The page of `tembrix-cli report` in a real browser: Debian's Chromium, headless, opens
// it from the disk (nothing served, nothing fetched); what it shows of each recording is
// read from the page and held against the JSON report of the same tape and against
// `recordings --video`. Skipped when chromium is not installed.
//
// TEMBRIX_REPORT_SHOT=FILE.png keeps the screenshot (docs/report.png).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <string>

#include "core/base/text_support.h"
#include "tests/support/chromium.h"
#include "tests/support/marked_tape.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

using testing::Chromium;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;

// Builds one marked tape, runs `extract`, `report` and `recordings` on it, and checks that the
// rendered page says the same as the two machine-readable outputs. The list has to be extracted
// before the page is made, as the page reports how the list beside the tape compares with it.
// kRows runs in the browser and hands the table back as JSON text, which Parse turns into rows;
// these are then compared one by one, in order, with the JSON report and the CSV lines. Printing
// and the screenshot come last, once the page is known to have loaded.
QJsonDocument Parse(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// A value that is missing or is not a string reads as "".
std::string Text(const QJsonValue& value) { return value.toString().toStdString(); }

// What the page shows of each recording, read by the browser from the rendered page.
constexpr const char* kRows =
    R"(JSON.stringify([...document.querySelectorAll('tr.recording')].map(r => {
  const t = s => r.querySelector(s).textContent;
  const img = r.querySelector('img');
  const bar = r.querySelector('svg.bar').getBoundingClientRect();
  return {number: +t('.number'), first: +t('.first-frame'), last: +t('.last-frame'),
          start: t('.start'), end: t('.end'), duration: t('.duration'), timecode: t('.timecode-first') + ' - ' + t('.timecode-last'),
          damaged: +t('.damage .damaged-video-blocks'), audio: +t('.damage .audio-error-samples'),
          cut: t('.cut'), picture: img ? img.naturalWidth + 'x' + img.naturalHeight : '',
          shown: img ? img.getBoundingClientRect().width : 0,
          bar: bar.width, marks: r.querySelectorAll('rect.video-damage').length,
          audio_marks: r.querySelectorAll('rect.audio-damage').length};
}))
)";

TEST(ReportInBrowser, ShowsTheNumbersOfTheJsonAndOfRecordings) {
  if (!testing::ChromiumInstalled())
    GTEST_SKIP() << "chromium is not installed (scripts/ensure-deps.sh installs it)";
  TempDir dir;
  const std::string tape = dir.File("tape.dv");
  testing::MakeMarkedTape(tape);
  const std::string list = dir.File("tape.dvdt");
  std::string out;
  // Written under the tape's own name with ".dvdt", where `report` finds it without being told;
  // the check of the 'list' element below depends on this.
  ASSERT_EQ(RunCli("extract " + ShellQuote(tape) + " -o " + ShellQuote(list) + " --quiet", &out), 0)
      << out;
  const std::string page = dir.File("tape.html");
  ASSERT_EQ(RunCli("report " + ShellQuote(tape) + " -o " + ShellQuote(page), &out), 0) << out;
  std::string json;
  // Without -o the report goes to stdout. It is made from the same tape and the same list as the
  // page, so the two can be compared directly.
  ASSERT_EQ(RunCli("report " + ShellQuote(tape) + " --format json", &json), 0);
  const QJsonObject report = Parse(json).object();
  std::string table;
  ASSERT_EQ(
      RunCli("recordings " + ShellQuote(list) + " --video " + ShellQuote(tape) + " --format csv",
             &table),
      0);
  std::vector<std::string> csv;
  for (const std::string& line : SplitLines(table)) {
    // rfind(text, 0) == 0 asks whether the line starts with the text; this drops the CSV header,
    // so that csv[i] belongs to recording i.
    if (!line.empty() && line.rfind("number,", 0) != 0) csv.push_back(line);
  }

  Chromium browser;
  browser.Open("file://" + page);
  // A fixed window and a scale factor of 1 keep the layout the same on each machine, as widths are
  // compared to the pixel below and the screenshot is taken at this size.
  browser.Call("Emulation.setDeviceMetricsOverride",
               {{"width", 1000}, {"height", 960}, {"deviceScaleFactor", 1}, {"mobile", false}});
  // A broken picture also counts as complete, but its natural width is 0, so both are asked for.
  // `every` is true for a page without pictures too; the picture sizes below cover that.
  EXPECT_EQ(browser.WaitFor("[...document.images].every(i => i.complete && i.naturalWidth > 0) "
                            "? 'loaded' : ''",
                            30),
            "loaded");
  // Nothing but the page itself was loaded: its pictures are inside it.
  EXPECT_EQ(browser.Evaluate("String(performance.getEntriesByType('resource')"
                             ".filter(e => !e.name.startsWith('data:')).length)"),
            "0");
  EXPECT_EQ(browser.Evaluate("String(document.scripts.length)"), "0");
  EXPECT_EQ(browser.Evaluate("document.getElementById('frames').textContent"),
            std::to_string(report["tape"].toObject()["frames"].toInteger()));
  // No list was named on the command line: the page found the one beside the tape and compared it.
  EXPECT_EQ(browser.Evaluate("document.getElementById('list').textContent"),
            list + ": matches the video");

  const QJsonArray rows = Parse(browser.Evaluate(kRows)).array();
  const QJsonArray recordings = report["recordings"].toArray();
  // These sizes guard the indexing below: the three arrays of expected values have three entries
  // each.
  ASSERT_EQ(rows.size(), 3);
  ASSERT_EQ(rows.size(), recordings.size());
  ASSERT_EQ(csv.size(), 3u) << table;
  const char* cuts[] = {"start of tape", "camcorder flag", "date jump"};
  // Marks on the damage bar, not damaged blocks: the second recording has several damaged blocks
  // but a single mark.
  const int marks[] = {0, 1, 1};
  const int audio_marks[] = {0, 0, 1};
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QJsonObject shown = rows[i].toObject();
    const QJsonObject r = recordings[i].toObject();
    const QJsonObject damage = r["damage"].toObject();
    EXPECT_EQ(shown["number"].toInteger(), r["number"].toInteger());
    EXPECT_EQ(shown["first"].toInteger(), r["first_frame"].toInteger());
    EXPECT_EQ(shown["last"].toInteger(), r["last_frame"].toInteger());
    EXPECT_EQ(Text(shown["start"]), Text(r["start"]));
    EXPECT_EQ(Text(shown["end"]), Text(r["end"]));
    EXPECT_EQ(Text(shown["timecode"]),
              Text(r["timecode_first"]) + " - " + Text(r["timecode_last"]));
    EXPECT_EQ(shown["damaged"].toInteger(), damage["damaged_video_blocks"].toInteger());
    EXPECT_EQ(shown["audio"].toInteger(), damage["audio_error_samples"].toInteger());
    EXPECT_EQ(Text(shown["cut"]), cuts[i]);
    EXPECT_EQ(Text(shown["picture"]), "160x120");
    // The picture is 160 pixels wide, and the border adds the other 2.
    EXPECT_EQ(shown["shown"].toDouble(), 162.0);  // with its border
    // The bar is as wide as the picture without its border.
    EXPECT_EQ(shown["bar"].toDouble(), 160.0);
    EXPECT_EQ(shown["marks"].toInteger(), marks[i]);
    EXPECT_EQ(shown["audio_marks"].toInteger(), audio_marks[i]);
    // The same recording in `recordings`: number,first_frame,start,end,duration_seconds.
    const std::string prefix = std::to_string(shown["number"].toInteger()) + "," +
                               std::to_string(shown["first"].toInteger()) + "," +
                               Text(shown["start"]) + "," + Text(shown["end"]) + ",";
    // The comparison stops before the duration, the last part of the prefix being the comma after
    // the end date; what follows in the CSV line is left open.
    EXPECT_EQ(csv[static_cast<size_t>(i)].rfind(prefix, 0), 0u) << csv[static_cast<size_t>(i)];
  }

  // Printable: Chromium prints it to a PDF.
  const QJsonObject printed = browser.Call("Page.printToPDF", {{"printBackground", true}});
  // The browser's answer carries the PDF as base64 text in "data".
  const QByteArray pdf = QByteArray::fromBase64(printed["data"].toString().toLatin1());
  EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(16).toStdString();
  // A lower bound only, to tell a page with content from a nearly empty document.
  EXPECT_GT(pdf.size(), 10000);

  const QImage shot = browser.Screenshot();
  EXPECT_FALSE(shot.isNull());
  // Without the variable the screenshot is only checked for being there and is not kept.
  if (const char* keep = std::getenv("TEMBRIX_REPORT_SHOT")) shot.save(QString::fromUtf8(keep));
}

}  // namespace
}  // namespace tembrix
