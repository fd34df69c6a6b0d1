#pragma once
// The per-type steps of the subtitle run. The run creates the file, walks the list and
// writes what these steps return; the steps never touch the subtitle file themselves.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list/date_time_stamp.h"

namespace tembrix {

// Items of the subtitle type list "cbSubType".
enum SubtitleType : int {
  kSubtitleMicroDvd = 0,   // "MicroDVD (*.sub)"
  kSubtitleScenarist = 1,  // "Sonic Scenarist NT, ReelDVD (*.sst)"
};

// ".sub" for MicroDVD, ".sst" for Scenarist.
std::string_view SubtitleExtension(SubtitleType type);

class SubtitleFormat {
 public:
  virtual ~SubtitleFormat() = default;

  // Bytes written once, right after the file is created and before the first record is
  // read (empty for MicroDVD). May raise; the file then stays empty.
  virtual std::string Header() = 0;

  // Bytes of one subtitle's entry, called once per subtitle in list order. Work that
  // belongs to the entry (a picture) is done before it returns. May raise; nothing of
  // this subtitle is written then.
  virtual std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                            const TsDateTimeStamp& stamp) = 0;
};

}  // namespace tembrix
