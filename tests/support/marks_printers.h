// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How GoogleTest prints the marks of DV frames in a failure message.

#include <ostream>

#include "core/dv/frame_marks.h"
#include "core/dv/tape_marks.h"

namespace tembrix {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads belong in the
// namespace of the types they print, not in the testing one.
inline void PrintTo(const DvTimecode& value, std::ostream* out) { *out << DvTimecodeText(value); }

// Without a default case, a value outside the three enumerators prints nothing.
inline void PrintTo(RecordingStartMark mark, std::ostream* out) {
  switch (mark) {
    case RecordingStartMark::kUnknown:
      *out << "unknown";
      break;
    case RecordingStartMark::kContinues:
      *out << "continues";
      break;
    case RecordingStartMark::kStarts:
      *out << "starts";
      break;
  }
}

// Every kind other than kJump is printed as a repeat.
inline void PrintTo(const TimecodeBreak& value, std::ostream* out) {
  *out << (value.kind == TimecodeBreakKind::kJump ? "jump" : "repeat") << " at " << value.frame
       << ": " << DvTimecodeText(value.previous) << " -> " << DvTimecodeText(value.current);
}

}  // namespace tembrix
