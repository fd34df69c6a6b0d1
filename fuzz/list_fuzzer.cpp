// SPDX-License-Identifier: GPL-3.0-or-later
// The list reader and the subtitle run on any list file. The first byte chooses the unit
// of change and the template; the rest is the list. A run either writes one MicroDVD
// line per subtitle or stops with a short, harmless message.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/base/text_support.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/microdvd_format.h"
#include "core/subtitles/subtitle_run.h"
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

  for (const std::string& line : SplitLines(list)) {
    RecordStamp(line);
    ListWord(line, 1);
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
  return 0;
}
