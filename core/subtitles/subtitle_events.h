// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitles as typed events rather than a file's bytes: what a container's subtitle track
// (the Matroska copy's date-time track) takes. A format that has events (ASS) makes both
// its file's entries and its events from them, so the two never differ.

#include <cstdint>
#include <string>

#include "core/base/progress.h"
#include "core/list/date_time_stamp.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_format.h"
#include "core/subtitles/subtitle_run.h"

namespace tembrix {

// One subtitle: the list frames it covers and its text as the format writes it.
struct SubtitleEvent {
  int32_t start_frame = 0;  // the list's frame numbers, counting from 1
  int32_t end_frame = 0;    // inclusive
  std::string text;         // in the format's own markup, one line (ASS: "\N" between lines)
  std::string style;        // the format's style name ("Default"), "" for none
};

// Where events go, one call per subtitle in list order.
class SubtitleEventSink {
 public:
  virtual ~SubtitleEventSink() = default;
  virtual void Take(SubtitleEvent event) = 0;
};

// A format whose entries are made from its events.
class SubtitleEventFormat : public SubtitleFormat {
 public:
  // The event of one subtitle (the counter as Entry gets it).
  virtual SubtitleEvent Event(int32_t counter, int32_t start_frame, int32_t end_frame,
                              const RecordTexts& stamp) = 0;
  // The bytes of the event's entry in the format's file.
  virtual std::string EntryOf(const SubtitleEvent& event) = 0;

  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) final {
    return EntryOf(Event(counter, start_frame, end_frame, stamp));
  }
};

// Walks the list as RunSubtitles does (the same loading, checks and record settings,
// the same subtitles, the same errors) and gives `sink` each subtitle's event instead of
// writing a file: nothing is written. A cancel through `progress` raises Cancelled.
SubtitleRunResult RunSubtitleEvents(const std::string& list_file, const StampSettings& stamp,
                                    SubtitleEventFormat& format, SubtitleEventSink& sink,
                                    Progress* progress = nullptr);

}  // namespace tembrix
