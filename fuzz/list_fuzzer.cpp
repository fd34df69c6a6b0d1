// SPDX-License-Identifier: GPL-3.0-or-later
// The list reader, the subtitle run and the recordings on any list file. The first byte
// chooses the unit of change, the template and a clock correction (some of which take
// the dates out of the two-digit-year window or the calendar); the rest is the list. A
// run either writes one MicroDVD line per subtitle or stops with a short, harmless
// message; recordings either cover whole frames in order or stop the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/errors.h"
#include "core/base/integer_text.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"
#include "core/subtitles/subtitle_run.h"
#include "formats/microdvd.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tembrix;
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view list(reinterpret_cast<const char*>(data) + 1, size - 1);

  StampSettings stamp;
  stamp.unit_of_change =
      choice % 8 == 7 ? UnitOfChange::kNoSelection : static_cast<UnitOfChange>(choice % 8);
  switch ((choice >> 3) % 3) {
    case 0:
      break;  // the default template
    case 1:
      stamp.template_lines = {"{h}:{mm} {AM}", "{DW} {d} {n} {Y}"};
      break;
    case 2:
      stamp.template_lines = {"{H}{HH}{h}{hh}{M}{MM}{m}{mm}{S}{SS}{s}{ss}{AM}{PM}",
                              "{Y}{y}{N}{NN}{n}{D}{DD}{d}{dd}{DW}{dw}"};
      break;
  }

  static constexpr const char* kCorrections[] = {
      "",
      "+1d2h30m",
      "-3650000d",
      "+36500d",
      "-1s",
      "9999-12-31 23:59:59",
      "1992-12-31 23:59:59",
      "2092-12-31 23:59:59",
  };
  stamp.records.clock_correction = kCorrections[choice >> 5];

  const DateTimeList read = DateTimeList::FromBytes(std::string(list));
  for (size_t i = 0; i < read.LineCount(); ++i) {
    // Every word lies inside its line, and a number is what the word says, however
    // large: the date and time too.
    const std::string_view line = read.LineText(i);
    int32_t values[7] = {};
    for (int n = 1; n <= 7; ++n) {
      const std::string_view word = read.Word(i, n);
      FUZZ_CHECK(word.empty() || (word.data() >= line.data() && word.end() <= line.end() &&
                                  word.find(' ') == std::string_view::npos));
      FUZZ_CHECK(read.Line(i).IsNumber(n) == TryStrToInt(word).has_value());
      if (read.Line(i).IsNumber(n)) {
        values[n - 1] = *TryStrToInt(word);
        FUZZ_CHECK(read.Number(i, n) == values[n - 1]);
      }
    }
    FUZZ_CHECK(read.Value(i) ==
               (DvDateTime{values[1], values[2], values[3], values[4], values[5], values[6]}));
  }

  const std::string list_file = fuzz::WriteScratchFile("list.dvdt", list);
  const std::string subtitle_file = fuzz::ScratchFolder() + "/list.sub";
  MicroDvdFormat format(stamp);
  try {
    const SubtitleRunResult result = RunSubtitles(list_file, subtitle_file, stamp, format);
    const std::string written = fuzz::ReadScratchFile(subtitle_file);
    size_t lines = 0;
    for (size_t at = written.find("\r\n"); at != std::string::npos;
         at = written.find("\r\n", at + 2)) {
      ++lines;
    }
    FUZZ_CHECK(static_cast<size_t>(result.subtitles) == lines);
    FUZZ_CHECK(written.empty() || written.ends_with("\r\n"));
  } catch (const Error& error) {
    fuzz::CheckMessage(error.what(), 400);
  }

  try {
    const DateTimeList& lines = read;
    for (const FrameRate rate : {FrameRate{25, 1}, FrameRate{30000, 1001}}) {
      const std::vector<Recording> recordings = FindRecordings(lines, {.rate = rate});
      int64_t next_frame = 1;
      for (const Recording& r : recordings) {
        FUZZ_CHECK(r.first_frame >= next_frame && r.Frames() >= 1);
        next_frame = r.last_frame + 1;
      }
      for (const RecordingsFormat format :
           {RecordingsFormat::kTable, RecordingsFormat::kCsv, RecordingsFormat::kFfmetadata,
            RecordingsFormat::kDvdauthor}) {
        // No duration below zero, no chapter ending before it starts.
        FUZZ_CHECK(FormatRecordings(recordings, format, rate).find(".-") == std::string::npos);
      }
    }
  } catch (const Error& error) {
    fuzz::CheckMessage(error.what(), 400);
  }
  return 0;
}
