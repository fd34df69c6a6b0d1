// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/stamp_inputs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/utf8_path.h"
#include "media/dv_file_reader.h"
#include "media/media_probe.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

// Both constants are compared with lower-cased names and must stay in lower case. ExtensionOf
// gives ".mkv" for "a.dated.mkv" too, so the longer ending has to be tested on the whole file
// name.
constexpr std::string_view kMatroska = ".mkv";
constexpr std::string_view kDatedMatroska = ".dated.mkv";

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters: tolower is undefined for negative values, which bytes above 127 can be where
  // char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The extension of a file name from its last dot, in lower case; "" without one.
std::string ExtensionOf(std::string_view file_name) {
  const std::string name = Utf8Path(file_name).filename().string();
  const size_t dot = name.rfind('.');
  // A dot in first place starts a hidden file's name and no extension: ".mkv" gives "", while
  // "a.b.MP4" gives ".mp4".
  return dot == std::string::npos || dot == 0 ? std::string() : Lower(name.substr(dot));
}

}  // namespace

std::string OutputName(std::string_view base, std::string_view extension,
                       const std::string& out_dir) {
  std::string name = OutputFileName(base, extension);
  // Only the file name of the finished output is carried over: "tapes/a.avi" with ".dvdt" and the
  // folder "out" gives "out/a.dvdt". The stem has been made safe by then, so the join stays inside
  // the folder.
  if (!out_dir.empty()) name = (Utf8Path(out_dir) / Utf8Path(name).filename()).string();
  return name;
}

std::string MatroskaOutputName(std::string_view base, const std::string& out_dir) {
  return OutputName(base, ExtensionOf(base) == kMatroska ? kDatedMatroska : kMatroska, out_dir);
}

bool HasVideoExtension(std::string_view file_name) {
  // In lower case, as ExtensionOf returns it. The size must match the entries: a larger one would
  // leave empty strings at the end, and names without an extension would then count as video.
  static constexpr std::array<std::string_view, 22> kVideo = {
      ".3g2", ".3gp", ".asf", ".avi",  ".dif", ".dv",  ".flv", ".m2t", ".m2ts", ".m4v",  ".mkv",
      ".mod", ".mov", ".mp4", ".mpeg", ".mpg", ".mts", ".mxf", ".ogv", ".ts",   ".webm", ".wmv"};
  const std::string extension = ExtensionOf(file_name);
  return std::find(kVideo.begin(), kVideo.end(), extension) != kVideo.end();
}

FolderScan ScanFolder(const std::string& folder,
                      const std::vector<std::string>& output_extensions) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(Utf8Path(folder), error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the loop's error, so that one entry whose type cannot be read is skipped and
    // does not end the scan. Subfolders are skipped as well.
    std::error_code ignored;
    if (it->is_regular_file(ignored)) files.push_back(it->path());
  }
  if (error) {
    throw Error(
        Message(MessageId::kCannotOpenFolder, {folder, MessageArg::SystemError(error.value())}));
  }
  // Directory order is unspecified; every list of the result is filled in this order and so comes
  // out sorted.
  std::sort(files.begin(), files.end());

  FolderScan scan;
  std::vector<fs::path> dv, rest;
  for (const fs::path& file : files) {
    try {
      // The opening is itself the test, and its result is dropped. Each file is tried, whatever
      // its extension.
      media::OpenDvFile(file.string());
      dv.push_back(file);
      continue;
    } catch (const Error& e) {
      // Failing to open as DV is expected of notes and photos, so no error is kept for them. Only
      // names that claim to be video are probed further.
      if (!HasVideoExtension(file.string())) {
        rest.push_back(file);
        continue;
      }
      switch (media::ProbeMediaContent(file.string())) {
        case media::MediaContent::kOtherVideo:
        case media::MediaContent::kNoVideo:
          scan.not_dv_videos.push_back(file.string());
          break;
        case media::MediaContent::kUnreadable:
        case media::MediaContent::kDvVideo:  // DV whose frames cannot be read
          scan.unreadable.emplace_back(file.string(), e.message());
          break;
      }
    }
  }

  // The Matroska files a run made of the other DV files are outputs, not inputs.
  std::set<fs::path> made;
  for (const fs::path& file : dv) {
    const std::string extension = ExtensionOf(file.string());
    // The names are worked out whether or not such files exist. With tape.avi, tape.mkv and
    // tape.dated.mkv in the folder, the first yields tape.mkv and the second tape.dated.mkv, so
    // only tape.avi remains an input.
    if (extension != kMatroska) {
      made.insert(Utf8Path(OutputFileName(file.string(), kMatroska)));
    } else if (!EndsWith(Lower(file.filename().string()), kDatedMatroska)) {
      made.insert(Utf8Path(OutputFileName(file.string(), kDatedMatroska)));
    }
  }
  std::set<std::string> input_stems;  // as outputs are named after them
  for (const fs::path& file : dv) {
    if (made.count(file)) {
      scan.outputs.push_back(file.string());
    } else {
      scan.dv_files.push_back(file.string());
      // Only real inputs add a stem, so the set has to be complete before the loop over the other
      // files.
      input_stems.insert(OutputFileName(file.string(), ""));
    }
  }
  for (const fs::path& file : rest) {
    const std::string extension = ExtensionOf(file.string());
    // Both conditions are needed: beside tape.avi, tape.dvdt is an output if ".dvdt" is among the
    // extensions, but a notes.dvdt without a DV file of that name is one of the other files.
    const bool output = input_stems.count(ReplaceExtension(file.string(), "")) &&
                        std::find(output_extensions.begin(), output_extensions.end(), extension) !=
                            output_extensions.end();
    (output ? scan.outputs : scan.other_files).push_back(file.string());
  }
  return scan;
}

}  // namespace tembrix::archive
