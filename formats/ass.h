// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The events of the ASS format, for a subtitle track made without a file: the same
// header and the same events as an .ass file of the same settings.

#include <memory>
#include <string>

#include "core/scenarist/scenarist_settings.h"
#include "core/subtitles/stamp_settings.h"
#include "core/subtitles/subtitle_events.h"

namespace tembrix {

// The ASS format's writer, as a maker of events (its Header() is the script up to and
// including the [Events] Format line). The video standard is scenarist.tv_type's.
std::unique_ptr<SubtitleEventFormat> MakeAssEvents(const StampSettings& stamp,
                                                   const ScenaristSettings& scenarist);

// An event as a container keeps ASS events, without its read order and its times:
// "Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text" ("0,Default,,0,0,0,,text").
std::string AssEventFields(const SubtitleEvent& event);

}  // namespace tembrix
