// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tape cut into clips, one per recording: each named by its start,
// "2003-12-25_14-30-05", in a folder named after the tape, with its own date-time list
// whose frames count from 1 like any list's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/calendar.h"
#include "core/list/date_time_list.h"
#include "core/list/recordings.h"

namespace tembrix::archive {

// "2003-12-25_14-30-05"; "undated" for a recording without a dated record.
std::string ClipBaseName(const std::optional<CivilTime>& start);

// The recording's start as a full date and time (two-digit year in the window from
// `start_year`), or nullopt for a recording without a date or with an impossible one.
std::optional<CivilTime> RecordingStart(const Recording& recording, int start_year);

// The clip's own date-time list: the records of the recording's frames counted from its
// first frame as 1 (the record in force at its first frame starts it), the record texts
// as the tape's list holds them, and its end-frame line. Glitch records inside it stay: a
// subtitle run treats them as it treats them on the whole tape.
std::string ClipListText(const DateTimeList& lines, const Recording& recording);

// The tape a clip belongs to. A tape is known by what stays the same when its folder is
// renamed or moved: its size and the SHA-256 of its first MiB (the container's header
// and first frames, whose picture, sound and dates differ from tape to tape). Where it
// lies now counts as well, as it did for older versions, whose claims hold the path
// alone: a tape captured again under the same name takes its clips' names again.
struct ClipOwner {
  std::string tape;  // TapeIdentityText
  std::string path;  // absolute and lexically normal
  // The clips (their base names) that the record of this tape's last complete run lists:
  // a claim of an older version whose path is no longer the tape's is ours when the
  // record, made from this same input, names the clip.
  std::vector<std::string> recorded;
};

// "SIZE SHA256" of a file, the digest in lowercase hexadecimal; raises
// "Cannot open file %s" when it cannot be read.
std::string TapeIdentityText(const std::string& file_name);

// Claims the name `base` (or base_2, base_3, ... when another tape's clip holds it) in
// `folder` for `owner` by creating BASE.tembrix with O_EXCL, holding "clip-of=PATH" and
// "tape=SIZE SHA256" on two lines: two processes never take one name. A name this tape
// claimed in an earlier run, here or in the folder it lay in before, is taken again, and
// its claim brought up to date. `taken` holds the names this run already gave out (two
// recordings that start in the same second), which get the next suffix. Raises
// tembrix::FileError when the folder cannot be written.
std::string ClaimClipName(const std::string& folder, const std::string& base,
                          const ClipOwner& owner, std::vector<std::string>& taken);

}  // namespace tembrix::archive
