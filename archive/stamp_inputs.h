// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files of a folder an archive run stamps, and what it names their outputs.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/message.h"

namespace tembrix::archive {

// An output of an input: `base` (the name outputs are named after) with `extension`
// (".dvdt") in place of its own, beside it or, when `out_dir` is not empty, in that
// folder. A stem that would name no file of its own, or another folder (".." of
// "...dv"), is made safe (OutputFileName): no output leaves its folder.
std::string OutputName(std::string_view base, std::string_view extension,
                       const std::string& out_dir);

// The Matroska output: NAME.mkv, or NAME.dated.mkv for a Matroska input, so that an input
// is never its own output.
std::string MatroskaOutputName(std::string_view base, const std::string& out_dir);

// A name that ends in an extension of video files (.avi, .mp4, .mov, ...), in any case.
bool HasVideoExtension(std::string_view file_name);

// Every regular file of a folder, accounted for; each list sorted by name.
struct FolderScan {
  std::vector<std::string> dv_files;       // to stamp
  std::vector<std::string> not_dv_videos;  // readable video without DV: passed over
  std::vector<std::pair<std::string, Message>> unreadable;  // a video's name, and why
  std::vector<std::string> outputs;      // what a run made of the DV files before
  std::vector<std::string> other_files;  // neither video nor output: notes, photos
};

// Sorts the files of `folder` by their content: DV video (whatever the name), other
// video, names of video files that cannot be read (the reader's error) and the rest.
// Outputs of an earlier run are told by name: a file named after a DV file of the
// folder with one of `output_extensions` (".dvdt", ".sub", ...), and its Matroska
// output (NAME.mkv beside NAME.avi, NAME.dated.mkv beside NAME.mkv), which is DV video
// too but no input. Raises Error when the folder cannot be read.
FolderScan ScanFolder(const std::string& folder, const std::vector<std::string>& output_extensions);

}  // namespace tembrix::archive
