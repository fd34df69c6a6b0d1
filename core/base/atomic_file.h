// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a whole file so that a reader, a crash or a refused write never sees or
// leaves half of it.

#include <string>
#include <string_view>

namespace tembrix {

// Makes `bytes` the contents of the file, written as every output is (FileSink): under a
// scratch name in the same folder, flushed to the disk and renamed over the old file,
// which gives the new one its permissions and, where the system allows, its owner. A
// symbolic link is followed, so the file it names is replaced and the link stays (or
// refused, where the thread refuses links: OutputLinksScope); a device and a name of
// standard output are written in place.
//
// Raises "Unable to write to %s (reason)" (with `file_name`) and leaves the old file as
// it was when the file or its folder cannot be written: a missing folder, a folder, a
// file without any write permission, a full disk.
void ReplaceFileAtomically(const std::string& file_name, std::string_view bytes);

}  // namespace tembrix
