// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/subtitle_formats.h"

#include <iterator>

namespace tembrix {

// Defined each in its own file.
extern const SubtitleFormatDescriptor kMicroDvdDescriptor, kScenaristDescriptor, kSrtDescriptor,
    kWebVttDescriptor, kAssDescriptor, kSpumuxDescriptor;

namespace {

// The type list, in its order: a window and its presets keep the index.
constexpr const SubtitleFormatDescriptor* kFormats[] = {
    &kMicroDvdDescriptor, &kScenaristDescriptor, &kSrtDescriptor,
    &kWebVttDescriptor,   &kAssDescriptor,       &kSpumuxDescriptor,
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const SubtitleFormatDescriptor* const> SubtitleFormats() { return kFormats; }

// Compares ids exactly, upper and lower case included.
const SubtitleFormatDescriptor* FindSubtitleFormat(std::string_view id) {
  for (const SubtitleFormatDescriptor* format : kFormats) {
    if (format->id == id) return format;
  }
  return nullptr;
}

// The reference is to a static descriptor, not to a part of `job`, and may outlive it.
const SubtitleFormatDescriptor& SubtitleFormatOf(const SubtitleJob& job) {
  const SubtitleFormatDescriptor* format = FindSubtitleFormat(job.format_id);
  if (!format) throw Error(Message(MessageId::kUnknownSubtitleFormat, {job.format_id}));
  return *format;
}

// The format is looked up first, so an unknown id raises even when the job names its own file.
std::string SubtitleFileOf(const SubtitleJob& job) {
  return SubtitleFileOf(job, SubtitleFormatOf(job).extension);
}

// Calls the core's overload with the format added, not itself. An unknown id raises before the run
// begins.
SubtitleJobResult RunSubtitleJob(const SubtitleJob& job, Progress* progress) {
  return RunSubtitleJob(job, SubtitleFormatOf(job), progress);
}

}  // namespace tembrix
