// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A subtitle format: the steps that give a subtitle file its bytes, and the descriptor
// that names the format for the command line and the window. The run creates the file,
// walks the list and writes what the steps return; the steps never touch the subtitle
// file themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/file_sink.h"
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

  // Bytes written after the last entry, also when a cancel stops the run after the
  // header, so that the entries kept make a whole file (empty by default).
  virtual std::string Footer() { return std::string(); }

  // True for a format timed by the frame numbers (start and end times): the run then
  // refuses a list whose frames do not increase (CheckRecordFrames) before the file is
  // touched, since its times would end before they start. Formats that carry the frame
  // numbers as they stand (MicroDVD, Scenarist) take any list.
  virtual bool TimedByFrames() const { return false; }

  // Where the files a format writes beside the subtitle file (pictures) go: the run
  // sets this before Header(), and they take their names together with the subtitle
  // file. Without it (a format driven without a run), they are written under their
  // names at once.
  void SetCompanionFiles(CompanionFiles* files) { companions_ = files; }

 protected:
  // Writes the file `final_name` through `write`, which creates the file it is given:
  // under its scratch name (CompanionFiles::Add), or under `final_name` without a run.
  // Errors name `final_name`.
  void WritePicture(const std::string& final_name,
                    const std::function<void(const std::string& write_name)>& write);

 private:
  CompanionFiles* companions_ = nullptr;
};

// Everything the program knows about one format. Each format defines one descriptor in
// its own file; the table of formats (formats/subtitle_formats.h) lists them in the order
// of the window's type list.
struct SubtitleFormatDescriptor {
  std::string_view id;         // stable name: the --format keyword, SubtitleJob::format
  std::string_view caption;    // item of the type list, "MicroDVD (*.sub)"
  std::string_view extension;  // ".sub": the default subtitle file is the list's name with it
  bool has_scenarist_page;     // the window shows the Scenarist options page for it
  // Makes the writer for one run of `job` (settings copied in, the subtitle file's name
  // already resolved in `subtitle_file`).
  std::unique_ptr<SubtitleFormat> (*make_writer)(const SubtitleJob& job,
                                                 const std::string& subtitle_file);
};

}  // namespace tembrix
