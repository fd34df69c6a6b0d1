// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a whole file so that a reader, a crash or a refused write never sees or
// leaves half of it.

#include <string>
#include <string_view>

namespace tembrix {

// Makes `bytes` the contents of the file: writes them to a temporary file in the same
// folder, flushes it to the disk and renames it over the old file. The old file keeps
// its permissions and, where the system allows, its owner; a new file gets the
// permissions a newly created file would get. A symbolic link is followed, so the file
// it names is replaced and the link stays.
//
// Raises "Unable to write to %s" (with `file_name`) and leaves the old file as it was
// when the file or its folder cannot be written: a missing folder, a file without any
// write permission, a file that is not a regular file, a full disk.
void ReplaceFileAtomically(const std::string& file_name, std::string_view bytes);

}  // namespace tembrix
