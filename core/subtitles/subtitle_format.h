// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A subtitle format: the steps that give a subtitle file its bytes, and the descriptor
// that names the format for the command line and the window. The run creates the file,
// walks the list and writes what the steps return; the steps never touch the subtitle
// file themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"

namespace tembrix {

struct SubtitleJob;

class SubtitleFormat {
 public:
  virtual ~SubtitleFormat() = default;

  // Bytes written once, right after the file is created and before the first record is
  // read (empty for MicroDVD). May raise; the file then stays empty.
  virtual std::string Header() = 0;

  // Bytes of one subtitle's entry, called once per subtitle in list order. Work that
  // belongs to the entry (a picture) is done before it returns. May raise; nothing of
  // this subtitle is written then.
  virtual std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                            const RecordTexts& stamp) = 0;

  // Bytes written after the last entry, also when an error or a cancel stops the run
  // after the header, so that the entries kept make a whole file (empty by default).
  virtual std::string Footer() { return std::string(); }
};

// Everything the program knows about one format. Each format defines one descriptor in
// its own file; the table of formats (formats/subtitle_formats.h) lists them in the order
// of the window's type list.
struct SubtitleFormatDescriptor {
  std::string_view id;           // stable name: the --format keyword, SubtitleJob::format
  std::string_view caption;      // item of the type list, "MicroDVD (*.sub)"
  std::string_view extension;    // ".sub": the default subtitle file is the list's name with it
  std::string_view save_title;   // title of the save dialog of the subtitle file
  std::string_view save_filter;  // its filter, "Name (*.ext)|*.ext|All files (*.*)|*.*"
  bool has_scenarist_page;       // the window shows the Scenarist options page for it
  // Makes the writer for one run of `job` (settings copied in, the subtitle file's name
  // already resolved in `subtitle_file`).
  std::unique_ptr<SubtitleFormat> (*make_writer)(const SubtitleJob& job,
                                                 const std::string& subtitle_file);
};

}  // namespace tembrix
