// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record an archive run leaves beside a file's date-time list, NAME.tembrix, so that
// a second run can tell a file whose outputs are all there, made from the same input
// with the same settings, and pass it over.
//
// Why a file of its own and not the outputs' metadata: the list and most subtitle
// formats are byte-exact formats with no room for it, so only the Matroska file could
// carry it; one small text file covers every output, is read without opening a video,
// and is removed before a file's outputs are touched and written after the last one is
// complete, so a run that stopped half-way never passes for a finished one. Such a run
// puts the record back with the outputs it left alone and those of the steps it finished.
//
// The input is known by its size and modification time, each output by its size and a
// digest of the settings that shaped it. The outputs' own times are never compared:
// other tools set them (to the recording date, say), and a changed template must redo a
// subtitle file however new it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::archive {

// The record's extension; the file is named after the input like the list.
inline constexpr std::string_view kStampRecordExtension = ".tembrix";

struct InputIdentity {
  int64_t size = -1;
  int64_t modified_ns = 0;  // nanoseconds since 1970
  bool operator==(const InputIdentity&) const = default;
};

// The identity of a regular file, or nullopt (missing, not a regular file, a pipe).
std::optional<InputIdentity> IdentifyInput(const std::string& file_name);

// A digest of the text of the settings that shaped an output: 16 hexadecimal digits of
// 64-bit FNV-1a. It finds changes, it proves nothing.
std::string SettingsDigest(std::string_view settings);

struct RecordedOutput {
  std::string name;  // the file name alone: outputs lie beside the record
  std::string digest;
  int64_t size = 0;
  bool operator==(const RecordedOutput&) const = default;
};

// What the run made of one input, with the figures of its summary line.
struct StampRecord {
  InputIdentity input;
  int64_t frames = -1;
  int recordings = -1;
  std::string first, last;  // dated records, "2003-12-25 14:30:05", or empty
  double seconds = -1.0;
  std::vector<RecordedOutput> outputs;
  std::vector<std::string> warnings;  // what the run worked around, one line each
  bool operator==(const StampRecord&) const = default;
};

// The record as text (UTF-8, LF), and back; nullopt for a text that is not one. A line
// is a key, a space and its value; the texts in it (names, digests, dates, warnings)
// hold a backslash, a line break or any other control byte as an escape ("\\", "\x0a"),
// so that every record reads back as it was written. Records of older versions (header
// "tembrix stamp record 1", texts raw) are read as well.
std::string StampRecordText(const StampRecord& record);
std::optional<StampRecord> ParseStampRecord(std::string_view text);

// Reads a record file; nullopt when it is missing, unreadable or not a record.
std::optional<StampRecord> ReadStampRecord(const std::string& file_name);
// Replaces the record file atomically; raises "Unable to write to %s".
void WriteStampRecord(const std::string& file_name, const StampRecord& record);

// An output a run wants: its path and the digest of its settings.
struct WantedOutput {
  std::string path;
  std::string digest;
};

// True when the record was made from this input (same size and modification time) and
// every wanted output is in it with the same digest and lies beside the record with the
// size the record gives.
bool IsUpToDate(const std::string& record_file, const StampRecord& record,
                const InputIdentity& input, const std::vector<WantedOutput>& wanted);

}  // namespace tembrix::archive
