// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ass_track.h"

#include <memory>

#include "core/base/temporary_file.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/video_standard.h"
#include "formats/subtitle_formats.h"

namespace tembrix::cli {
namespace {

// Passes a writer's bytes on and keeps its header and each event with its frames.
class CapturingFormat : public SubtitleFormat {
 public:
  // Takes ownership of the inner writer but only borrows the track, which therefore has to outlive
  // this object.
  CapturingFormat(std::unique_ptr<SubtitleFormat> inner, AssTrack& track)
      : inner_(std::move(inner)), track_(track) {}
  std::string Header() override {
    std::string header = inner_->Header();
    std::string_view kept = header;
    // The byte-order mark is cut only from the kept copy. The header returned to the caller still
    // has it, so the scratch file gets exactly what the inner writer produced.
    if (kept.starts_with("\xEF\xBB\xBF")) kept.remove_prefix(3);
    track_.header = std::string(kept);
    return header;
  }
  std::string Entry(int32_t counter, int32_t start_frame, int32_t end_frame,
                    const RecordTexts& stamp) override {
    std::string entry = inner_->Entry(counter, start_frame, end_frame, stamp);
    std::string_view rest = entry;
    // One entry may hold several events, and each of them gets the entry's whole frame range.
    // Lines that yield no fields are passed over, and a last line without a line break is still
    // read.
    while (!rest.empty()) {  // one line per event
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (std::string fields = MatroskaEventFields(line); !fields.empty()) {
        track_.events.push_back({start_frame, end_frame, std::move(fields)});
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return entry;
  }

 private:
  std::unique_ptr<SubtitleFormat> inner_;
  AssTrack& track_;
};

}  // namespace

std::string MatroskaEventFields(std::string_view line) {
  constexpr std::string_view kDialogue = "Dialogue:";
  if (!line.starts_with(kDialogue)) return {};
  line.remove_prefix(kDialogue.size());
  while (line.starts_with(' ')) line.remove_prefix(1);
  // Layer, Start, End, then the rest.
  const size_t layer_end = line.find(',');
  if (layer_end == std::string_view::npos) return {};
  const size_t start_end = line.find(',', layer_end + 1);
  if (start_end == std::string_view::npos) return {};
  // Only the first three commas are searched for, so commas in the event's text stay untouched.
  const size_t end_end = line.find(',', start_end + 1);
  if (end_end == std::string_view::npos) return {};
  // The second piece begins with the comma that closed End, so the pieces join without an added
  // one: "0" and ",Default,,0,0,0,,text".
  return std::string(line.substr(0, layer_end)) + std::string(line.substr(end_end));
}

AssTrack MakeAssTrack(const SubtitleJob& job, const DateTimeList& list,
                      const std::string& scratch_name, SubtitleProgress* progress) {
  AssTrack track;
  const TemporaryFile scratch(scratch_name);
  SubtitleJob ass_job = job;
  ass_job.subtitle_file = scratch.Name();
  ass_job.format_id = "ass";
  // This has to come before the writer is made, because the writer is built from ass_job. A forced
  // TV type is kept. Otherwise it is resolved on the copy, and the caller's job stays as it was.
  if (!ass_job.scenarist.tv_type_forced) {
    ResolveTvType(ass_job.scenarist, MeasuredFrameRate(list), job.list_file);
  }
  CapturingFormat capture(SubtitleFormatOf(ass_job).make_writer(ass_job, scratch.Name()), track);
  RunSubtitles(list, job.list_file, scratch.Name(), job.stamp, capture, progress);
  return track;
}

}  // namespace tembrix::cli
