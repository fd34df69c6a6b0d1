// SPDX-License-Identifier: GPL-3.0-or-later
// Text that a user or a preset supplies (template lines, names and symbols, the font
// name, the pictures folder) never changes how the readers of our files split them into
// cues, events, lines or fields. Each subtitle format is read back by its consumer:
// FFmpeg for SRT, MicroDVD and ASS, Chromium for WebVTT; the script formats refuse what
// they cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/chromium.h"
#include "tests/support/test_support.h"

namespace tembrix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFileBytes;
using testing::RunCli;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

// Four records a second apart from 10:15:58 on 2003-06-15, 25 frames each: four
// subtitles of one second.
constexpr char kList[] =
    "00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n"
    "00000051 03 06 15 10 16 00\r\n00000076 03 06 15 10 16 01\r\n00000100";

// What a cue of each subtitle must show: the text as typed, over these lines. The time
// line in it is text; were it read as a time line, a cue of nine hours would follow.
const std::vector<std::string> kLines = {"x 10", "", "99", "00:00:00,000 --> 09:00:00,000", "EVIL"};

// The template whose line ends are `end`: kLines in one template line.
std::string TemplateWith(std::string_view end) {
  std::string text = "x {HH}";
  for (size_t i = 1; i < kLines.size(); ++i) text += std::string(end) + kLines[i];
  return text;
}

// The lines shown for TemplateWith(end) when `end` holds `ends` line ends: a blank line
// between each two of them.
std::vector<std::string> LinesWith(int ends) {
  std::vector<std::string> lines;
  for (const std::string& line : kLines) {
    if (!lines.empty()) lines.insert(lines.end(), static_cast<size_t>(ends - 1), "");
    lines.push_back(line);
  }
  return lines;
}

struct Cue {
  double start;  // seconds
  double end;
  std::vector<std::string> lines;
};

// A cue's lines as a reader shows them, without the no-break space that stands for a
// blank line and the word joiner drawn as nothing.
std::vector<std::string> ShownLines(std::string text) {
  for (const std::string_view invisible : {"\u00A0", "\u2060"}) {
    for (size_t at = text.find(invisible); at != std::string::npos; at = text.find(invisible)) {
      text.erase(at, invisible.size());
    }
  }
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The events FFmpeg reads from a subtitle file, as its ASS writer gives them back: one
// "Dialogue:" line each, its lines joined by "\N".
std::vector<Cue> FfmpegCues(const std::string& file) {
  std::string output;
  EXPECT_EQ(RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(file) + " -f ass -", &output), 0)
      << output;
  std::vector<Cue> cues;
  std::istringstream stream(output);
  const auto seconds = [](const std::string& time) {  // h:mm:ss.cc
    return std::stod(time.substr(0, time.find(':'))) * 3600 +
           std::stod(time.substr(time.find(':') + 1, 2)) * 60 +
           std::stod(time.substr(time.rfind(':') + 1));
  };
  for (std::string line; std::getline(stream, line);) {
    if (!line.starts_with("Dialogue: ")) continue;
    std::vector<std::string> fields;
    size_t at = 10;
    for (int i = 0; i < 9; ++i) {
      const size_t comma = line.find(',', at);
      fields.push_back(line.substr(at, comma - at));
      at = comma + 1;
    }
    std::string text = line.substr(at);
    if (text.ends_with('\r')) text.pop_back();
    for (size_t n = text.find("\\N"); n != std::string::npos; n = text.find("\\N")) {
      text.replace(n, 2, "\n");
    }
    cues.push_back({seconds(fields[1]), seconds(fields[2]), ShownLines(text)});
  }
  return cues;
}

// One row of hostile text: how it reaches the program.
struct Row {
  std::string name;
  std::string options;                // given after "subtitles LIST --format F -o FILE"
  std::string preset;                 // the bytes of a preset file "p.ini", if any
  std::string template_file;          // the bytes of a template file "t.txt", if any
  std::vector<std::string> expected;  // the lines of every cue
};

// Every line end a reader splits on, typed or from a preset or a symbol; and a NUL.
std::vector<Row> HostileRows() {
  std::vector<Row> rows;
  const struct {
    const char* name;
    std::string_view end;
    int ends;
  } ends[] = {
      {"CR", "\r", 1},           {"LF", "\n", 1},     {"CR LF", "\r\n", 1}, {"VT", "\v", 1},
      {"FF", "\f", 1},           {"FS", "\x1C", 1},   {"GS", "\x1D", 1},    {"RS", "\x1E", 1},
      {"NEL", "\u0085", 1},      {"LS", "\u2028", 1}, {"PS", "\u2029", 1},  {"LF LF", "\n\n", 2},
      {"CR CR LF", "\r\r\n", 2},
  };
  for (const auto& [name, end, count] : ends) {
    rows.push_back({std::string("template with ") + name,
                    "--template " + ShellQuote(TemplateWith(end)), "", "", LinesWith(count)});
  }
  // A symbol or a name brings them in as well.
  rows.push_back({"AM symbol with CR",
                  "--template 'x {HH}{AM}' --am " + ShellQuote(TemplateWith("\r").substr(6)), "",
                  "", kLines});
  // A preset line may hold lone CRs (its lines end at CR LF).
  rows.push_back({"preset template with CR", "--preset p.ini",
                  "[Subtitles Fomat]\r\nL0=*" + TemplateWith("\r") + "*\r\n", "", kLines});
  // A NUL, which ends the text for readers in C, is left out.
  using std::string_literals::operator""s;
  rows.push_back({"template file with NUL", "--template-file t.txt", "",
                  "x {HH}\0\n\n99\n00:00:00,000 --\0> 09:00:00,000\nEVIL\0"s, kLines});
  return rows;
}

// Writes the subtitles of `row` in `format` into `file` in `dir`, where its preset and
// template file lie.
void WriteSubtitles(const TempDir& dir, const Row& row, const std::string& format,
                    const std::string& file) {
  WriteFileBytes(dir.File("tape.dvdt"), kList);
  if (!row.preset.empty()) WriteFileBytes(dir.File("p.ini"), row.preset);
  if (!row.template_file.empty()) WriteFileBytes(dir.File("t.txt"), row.template_file);
  std::string out;
  ASSERT_EQ(
      RunCommand("cd " + ShellQuote(dir.Path().string()) + " && " + ShellQuote(testing::CliPath()) +
                     " subtitles tape.dvdt --format " + format + " -o " + file + " " + row.options,
                 &out),
      0)
      << row.name << "\n"
      << out;
}

TEST(TextStructure, FfmpegReadsOneCueASubtitleWithTheTextAsTyped) {
  const struct {
    const char* format;
    const char* file;
    double rate;  // FFmpeg times MicroDVD at 24000/1001 frames a second
  } formats[] = {
      {"srt", "out.srt", 25}, {"microdvd", "out.sub", 24000.0 / 1001}, {"ass", "out.ass", 25}};
  for (const auto& [format, file, rate] : formats) {
    for (const Row& row : HostileRows()) {
      TempDir dir;
      WriteSubtitles(dir, row, format, file);
      const std::vector<Cue> cues = FfmpegCues(dir.File(file));
      EXPECT_EQ(cues.size(), 4u) << format << ", " << row.name << "\n"
                                 << ReadFileBytes(dir.File(file));
      if (cues.size() != 4) continue;
      for (size_t i = 0; i < cues.size(); ++i) {
        // Subtitle i shows list frames 25 i + 1 to 25 i + 25; MicroDVD counts from 1.
        const double first = format == std::string_view("microdvd") ? 25.0 * i + 1 : 25.0 * i;
        EXPECT_NEAR(cues[i].start, first / rate, 0.011) << format << ", " << row.name << " " << i;
        EXPECT_NEAR(cues[i].end, (25.0 * i + 25) / rate, 0.011)
            << format << ", " << row.name << " " << i;
        EXPECT_EQ(cues[i].lines, row.expected) << format << ", " << row.name << " " << i;
      }
    }
  }
}

TEST(TextStructure, AMicroDvdEventAfterALineEndStaysText) {
  // After a line end, "{1}{9000}" would start a subtitle of six minutes of its own.
  TempDir dir;
  const Row row = {"", "--template " + ShellQuote("x {HH}\r{1}{9000}EVIL"), "", "", {}};
  WriteSubtitles(dir, row, "microdvd", "out.sub");
  const std::vector<Cue> cues = FfmpegCues(dir.File("out.sub"));
  ASSERT_EQ(cues.size(), 4u) << ReadFileBytes(dir.File("out.sub"));
  for (const Cue& cue : cues) {
    EXPECT_NEAR(cue.end - cue.start, 24 / (24000.0 / 1001), 0.011);
    ASSERT_EQ(cue.lines.size(), 2u);
    EXPECT_EQ(cue.lines[0], "x 10");
    EXPECT_THAT(cue.lines[1], HasSubstr("EVIL"));
  }
}

// A page with one muted <video> per WebVTT file, each with the file as its default
// track; once every track has loaded, #result holds their cues as JSON: for each file,
// a list of [start, end, text as shown].
std::string CuePage(const std::vector<std::string>& files) {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
      "<pre id=\"result\"></pre>\n";
  for (size_t i = 0; i < files.size(); ++i) {
    page += "<video muted><track kind=\"subtitles\" src=\"" + files[i] +
            "\" srclang=\"und\" default></video>\n";
  }
  page +=
      "<script>\n"
      "const tracks = Array.from(document.querySelectorAll('track'));\n"
      "for (const t of tracks) t.track.mode = 'hidden';\n"
      "function check() {\n"
      "  if (tracks.some(t => t.readyState < 2)) { setTimeout(check, 20); return; }\n"
      "  document.getElementById('result').textContent = JSON.stringify(tracks.map(t =>\n"
      "    Array.from(t.track.cues).map(c =>\n"
      "      [c.startTime, c.endTime, c.getCueAsHTML().textContent])));\n"
      "}\n"
      "check();\n"
      "</script></body></html>\n";
  return page;
}

TEST(TextStructure, ChromiumShowsOneWebVttCueASubtitleWithTheTextAsTyped) {
  if (!testing::ChromiumInstalled())
    GTEST_SKIP() << "chromium is not installed (scripts/ensure-deps.sh installs it)";
  TempDir dir;
  const std::vector<Row> rows = HostileRows();
  std::vector<std::string> files;
  for (size_t r = 0; r < rows.size(); ++r) {
    TempDir scratch;
    files.push_back("cues" + std::to_string(r) + ".vtt");
    WriteSubtitles(scratch, rows[r], "webvtt", "out.vtt");
    fs::copy_file(scratch.File("out.vtt"), dir.Path() / files.back());
  }
  WriteFileBytes(dir.Path() / "page.html", CuePage(files));
  std::string result;
  {
    testing::Chromium browser;
    browser.Open("file://" + dir.File("page.html"));
    result = browser.WaitFor("document.getElementById('result').textContent", 60);
  }
  const QJsonArray tracks = QJsonDocument::fromJson(QByteArray::fromStdString(result)).array();
  ASSERT_EQ(tracks.size(), static_cast<qsizetype>(rows.size())) << result;
  for (size_t r = 0; r < rows.size(); ++r) {
    const QJsonArray cues = tracks[static_cast<qsizetype>(r)].toArray();
    EXPECT_EQ(cues.size(), 4) << rows[r].name << "\n"
                              << ReadFileBytes(dir.Path() / files[r]) << "\n"
                              << result;
    if (cues.size() != 4) continue;
    for (qsizetype i = 0; i < cues.size(); ++i) {
      const QJsonArray cue = cues[i].toArray();
      EXPECT_DOUBLE_EQ(cue[0].toDouble(), static_cast<double>(i)) << rows[r].name;
      EXPECT_DOUBLE_EQ(cue[1].toDouble(), static_cast<double>(i + 1)) << rows[r].name;
      EXPECT_EQ(ShownLines(cue[2].toString().toStdString()), rows[r].expected)
          << rows[r].name << " " << i;
    }
  }
}

// The outcome of a refused run: its exit status and standard error, and whether it
// wrote the subtitle file.
struct Refusal {
  int status;
  std::string error;
  bool wrote;
};

Refusal RunRefused(const TempDir& dir, const std::string& options, const std::string& file) {
  WriteFileBytes(dir.File("tape.dvdt"), kList);
  Refusal refusal;
  std::string out;
  refusal.status = RunCli(
      "subtitles " + ShellQuote(dir.File("tape.dvdt")) + " -o " + ShellQuote(file) + " " + options,
      &out, &refusal.error);
  refusal.wrote = fs::exists(file);
  return refusal;
}

TEST(TextStructure, AFontNameWithACommaOrAControlCharacterIsRefused) {
  struct Case {
    std::string face;
    std::string shown;  // as the message shows it
  } const cases[] = {
      {"Evil,99,&H000000FF", "Evil,99,&H000000FF"},  // size and colours from the name
      {"X\rDialogue: 0,0:00:00.00,9:00:00.00,Default,,0,0,0,,EVIL",
       "X\\x0DDialogue: 0,0:00:00.00,9:00:00.00,Default,,0,0,0,,EVIL"},
      {"X\nY", "X\\x0AY"},
      {"X\tY", "X\\x09Y"},
      {"X\x7FY", "X\\x7FY"},
      {"X\u0085Y", "X\\u0085Y"},
  };
  for (const Case& c : cases) {
    for (const char* format : {"ass", "scenarist", "spumux"}) {
      TempDir dir;
      const Refusal refusal =
          RunRefused(dir, std::string("--format ") + format + " --font-face " + ShellQuote(c.face),
                     dir.File("out"));
      EXPECT_EQ(refusal.status, 1) << c.shown << " " << format;
      EXPECT_THAT(refusal.error, HasSubstr("option --font-face: the font name '" + c.shown +
                                           "' holds a comma or a control character"))
          << format;
      EXPECT_FALSE(refusal.wrote) << c.shown << " " << format;
    }
  }
  // A preset's "FontParams" (whose fields end at a comma) may hold a lone CR.
  TempDir dir;
  WriteFileBytes(dir.File("p.ini"),
                 "[Sonic Scenarist]\r\nFontParams=X\rStyle: Evil;24;;0;clWhite;1\r\n");
  const Refusal refusal =
      RunRefused(dir, "--format ass --preset " + ShellQuote(dir.File("p.ini")), dir.File("o.ass"));
  EXPECT_EQ(refusal.status, 1);
  EXPECT_THAT(refusal.error, HasSubstr("the font name 'X\\x0DStyle: Evil' of \"FontParams\" in " +
                                       dir.File("p.ini") + " holds a comma or a control"));
  EXPECT_FALSE(refusal.wrote);
  // The names of real fonts pass.
  const Refusal good =
      RunRefused(dir, "--format ass --font-face 'DejaVu Sans Mono'", dir.File("good.ass"));
  EXPECT_EQ(good.status, 0) << good.error;
  EXPECT_THAT(ReadFileBytes(dir.File("good.ass")),
              HasSubstr("Style: Default,DejaVu Sans Mono,32,"));
}

TEST(TextStructure, APicturesFolderWithAControlCharacterIsRefused) {
  for (const char* control : {"\n", "\r", "\t", "\x1B"}) {
    for (const char* format : {"scenarist", "spumux"}) {
      TempDir dir;
      const std::string folder =
          dir.File(std::string("pics") + control + "1 00:00:00:00 00:10:00:00 evil.bmp");
      fs::create_directory(folder);
      const Refusal refusal =
          RunRefused(dir, std::string("--format ") + format + " --pictures " + ShellQuote(folder),
                     dir.File("out"));
      EXPECT_EQ(refusal.status, 1) << format;
      EXPECT_THAT(refusal.error, HasSubstr("the pictures folder " + dir.File("pics\\x"))) << format;
      EXPECT_THAT(refusal.error, HasSubstr("holds a control character")) << format;
      EXPECT_FALSE(refusal.wrote) << format;
      EXPECT_TRUE(fs::is_empty(folder)) << format;
    }
  }
  // The spumux file names its pictures with their whole path: its own folder when no
  // pictures folder is named.
  TempDir dir;
  const fs::path folder = dir.Path() / "dvd\nfolder";
  fs::create_directory(folder);
  const Refusal refusal = RunRefused(dir, "--format spumux", (folder / "out.xml").string());
  EXPECT_EQ(refusal.status, 1);
  EXPECT_THAT(refusal.error, HasSubstr("the pictures folder " + dir.File("dvd\\x0Afolder/")));
  EXPECT_FALSE(refusal.wrote);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace tembrix
