// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/share_steps.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "archive/clip_split.h"
#include "archive/time_zone.h"
#include "core/base/calendar.h"
#include "core/base/errors.h"
#include "core/base/file_sink.h"
#include "core/base/standard_input.h"
#include "core/base/utf8_path.h"
#include "core/list/date_time_list.h"
#include "core/list/list_check.h"
#include "core/subtitles/record_settings.h"
#include "core/subtitles/subtitle_events.h"
#include "formats/ass.h"
#include "formats/subtitle_formats.h"
#include "media/mp4_encoder.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

// A recording with its start as the clock correction gives it, for names and metadata.
struct DatedRecording {
  // Frames as they lie on the tape, with the uncorrected start. Clip ranges, list texts and
  // chapters take their frames from here; a correction reaches only the two fields below.
  Recording recording;
  std::optional<CivilTime> start;  // corrected, full year; none without a date
  std::string title;               // its chapter's title: the corrected start as shown
};

// The tape's recordings with their corrected starts. A clock correction that cannot be
// applied raises its error, as the subtitle runs would.
std::vector<DatedRecording> DateRecordings(const FileWork& work, const DateTimeList& lines) {
  const ArchivePlan& plan = work.plan;
  const int start_year = plan.stamp.start_year;
  // Without a correction this copy stays as it is, so the names and dates come from the clock of
  // the recordings themselves.
  std::vector<Recording> corrected = work.recordings;
  const std::string& correction = plan.stamp.records.clock_correction;
  if (!correction.empty()) {
    // The shift is made on a copy because the caller's list is used again for the subtitle runs,
    // which get the correction through their own settings; shifting it here would apply it twice.
    DateTimeList shifted = lines;
    CorrectClock(shifted, ParseClockCorrection(correction), start_year);
    std::vector<Recording> found =
        FindRecordings(shifted, {.gap_seconds = plan.chapter_gap, .rate = work.rate});
    // The corrected recordings are matched to the tape's by position, so they serve only when both
    // lists are equally long. With another count, index i could mean a different recording, and
    // the uncorrected starts stay.
    if (found.size() == corrected.size()) corrected = std::move(found);
  }
  std::vector<DatedRecording> dated;
  for (size_t i = 0; i < work.recordings.size(); ++i) {
    dated.push_back({work.recordings[i], RecordingStart(corrected[i], start_year),
                     RecordingDateTimeText(corrected[i].start)});
  }
  return dated;
}

// The start of the first recording that has a date, which need not be the first recording: starts
// of none, 14:30:05 and 15:00:00 give 14:30:05. With no dated recording the result is empty, and
// the date functions below then leave their job untouched.
std::optional<CivilTime> FirstStart(const std::vector<DatedRecording>& dated) {
  for (const DatedRecording& d : dated)
    if (d.start) return d.start;
  return std::nullopt;
}

// A chapter per recording of the tape, titled by its corrected start.
std::vector<media::Chapter> ChaptersOf(const std::vector<DatedRecording>& dated) {
  // The frame numbers are those of the whole tape. They do not fit a clip, for which WriteClips
  // makes a chapter of its own that counts from 1.
  std::vector<media::Chapter> chapters;
  for (const DatedRecording& d : dated)
    chapters.push_back({d.recording.first_frame, d.recording.last_frame, d.title});
  return chapters;
}

// The clock correction as an offset: a clip's list starts elsewhere than the tape's, so
// a correction given as the first record's true time would mean another thing there.
std::string ClipClockCorrection(const ArchivePlan& plan, const std::vector<DatedRecording>& dated) {
  const std::string& correction = plan.stamp.records.clock_correction;
  // An empty correction, or one that is not tied to the first record, means the same for a clip as
  // for the tape and passes unchanged.
  if (correction.empty() || !ParseClockCorrection(correction).first_record) return correction;
  for (const DatedRecording& d : dated) {
    // The uncorrected start is read with the same start year as the corrected one, so the
    // difference is the correction alone. A raw start of 14:00:00 with a corrected start of
    // 14:30:05 gives an offset of 1805 seconds. The first recording that has both starts decides
    // for all clips.
    const auto raw = RecordingStart(d.recording, plan.stamp.start_year);
    if (raw && d.start)
      return ClockCorrectionText({false, SecondsSinceEpoch(*d.start) - SecondsSinceEpoch(*raw)});
  }
  // No recording has both starts, so no offset can be worked out and the text goes on as given.
  return correction;
}

void DateMatroska(const ArchivePlan& plan, const std::optional<CivilTime>& start,
                  media::MatroskaJob& mkv) {
  if (!start) return;
  // Without a zone the local time cannot be turned into UTC, so only the local text is set; the
  // creation time and the file's time keep what the job held before.
  if (plan.time_zone.kind == TimeZoneChoice::Kind::kUnknown) {
    mkv.date_recorded = LocalTextWithoutZone(*start);
    return;
  }
  // All three values come from this one instant, so they agree with each other.
  const RecordingInstant instant = ToInstant(*start, plan.time_zone);
  mkv.creation_time = UtcText(instant);
  mkv.date_recorded = LocalText(instant);
  mkv.file_time = instant.utc_seconds;
}

// Follows the same cases as DateMatroska: nothing without a start, local text alone without a
// zone, and otherwise values from one instant. Only the form of the local text differs.
void DateMp4(const ArchivePlan& plan, const std::optional<CivilTime>& start, media::Mp4Job& mp4) {
  if (!start) return;
  if (plan.time_zone.kind == TimeZoneChoice::Kind::kUnknown) {
    mp4.creation_date = LocalTextWithoutZone(*start);
    return;
  }
  const RecordingInstant instant = ToInstant(*start, plan.time_zone);
  mp4.creation_time = UtcText(instant);
  const std::string local = LocalText(instant);  // "...T14:30:05+08:00"
  // The six characters of the offset, "+08:00" in the example, are cut off and the offset is
  // written anew by OffsetText. This relies on LocalText ending in an offset of exactly that
  // length.
  mp4.creation_date = local.substr(0, local.size() - 6) + OffsetText(instant.offset_seconds, false);
  mp4.file_time = instant.utc_seconds;
}

void RunSubtitleFile(const FileWork& work, const DateTimeList& list, const std::string& list_file,
                     const StampSettings& stamp, const std::string& format_id,
                     const std::string& file, Progress& progress) {
  // The writer gets a Progress made from the caller's and not the caller's own, whose total in
  // WriteClips counts clips.
  Progress part(&progress);
  WriteSubtitleFile(work, list, list_file, stamp, format_id, file, &part);
}

// BASE.vtt and BASE.mp4 of a list (the tape's, or a clip's with its frames); with the
// date burned in, BASE.mp4 alone.
void WriteMp4Of(FileWork& work, Progress& progress, const DateTimeList& list,
                const std::string& list_file, const StampSettings& stamp, const std::string& base,
                const Recording* clip, const std::vector<media::Chapter>& chapters,
                const std::optional<CivilTime>& start) {
  const ArchivePlan& plan = work.plan;
  // The subtitle file is listed and published before the MP4 is begun, so an error in the longer
  // step still leaves it among the outputs.
  if (!plan.mp4.burn_in) {
    RunSubtitleFile(work, list, list_file, stamp, "webvtt", base + ".vtt", progress);
    work.facts.outputs.push_back(base + ".vtt");
    work.publish();
  }
  media::Mp4Job mp4;
  mp4.input = work.input;
  mp4.output = base + ".mp4";
  // The input is the whole tape even for a clip, so the range is given in tape frames, while the
  // list and chapters handed in count from the clip's start. A null clip sets no range.
  if (clip) {
    mp4.first_frame = clip->first_frame;
    mp4.last_frame = clip->last_frame;
  }
  mp4.crf = plan.mp4.crf;
  mp4.preset = plan.mp4.preset;
  // When burning in, only the script is kept: the events go into a local list that is dropped, and
  // the returned header is not used. Otherwise header and events become the MP4's subtitle track.
  if (plan.mp4.burn_in) {
    std::vector<media::TrackEvent> events;
    DateTrackOf(work, list, list_file, stamp, progress, events, &mp4.burn_in_script);
  } else {
    mp4.ass_header = DateTrackOf(work, list, list_file, stamp, progress, mp4.events);
  }
  // The track's language and default flag are taken from the Matroska settings, so both kinds of
  // video file agree.
  mp4.subtitles_default = plan.mkv.subtitles_default;
  mp4.subtitle_language = plan.mkv.language;
  mp4.chapters = chapters;
  DateMp4(plan, start, mp4);
  // What the writer returns here is not fatal: each note becomes a warning under the MP4's file
  // name, and the run goes on.
  for (Message& note : media::WriteMp4(mp4, &progress))
    work.facts.warnings.push_back(Message(
        MessageId::kAboutFile, {Utf8Path(mp4.output).filename().string(), std::move(note)}));
  // Reached only when WriteMp4 has returned, so an MP4 whose writing raised an error is not
  // listed.
  work.facts.outputs.push_back(mp4.output);
  work.publish();
}

void WriteTextFile(const std::string& file_name, const std::string& text) {
  FileSink sink(file_name, FileSink::Buffering::kBlock);
  sink.Write(text);
  // The commit comes after the whole text; an exception from the write skips it.
  sink.Commit();
}

}  // namespace

std::string ClipFolderOf(const ArchivePlan& plan, const std::string& input) {
  return OutputNameOf(plan, input, "");
}

void DateMatroskaCopy(FileWork& work, media::MatroskaJob& mkv) {
  // Chapters and date are taken from one set of dated recordings, so the date set is the start of
  // one of the chapters. Undated recordings still get their chapter. Only the job is filled in
  // here; writing it is left to the caller.
  const std::vector<DatedRecording> dated = DateRecordings(work, ListOf(work));
  mkv.chapters = ChaptersOf(dated);
  DateMatroska(work.plan, FirstStart(dated), mkv);
}

void WriteTapeMp4(FileWork& work, Progress& progress, const std::string& base) {
  // Checked before any other work, since the video has to be read again after the list was made
  // from it.
  if (IsStandardInput(work.input))
    throw Error(Message(MessageId::kStandardInputReadOnce, {"--mp4"}));
  const DateTimeList& list = ListOf(work);
  const std::vector<DatedRecording> dated = DateRecordings(work, list);
  // The list is the tape's own, so the settings go in with their correction unchanged, unlike in
  // WriteClips. The null clip stands for the whole tape.
  WriteMp4Of(work, progress, list, work.list_file, work.plan.stamp, base, nullptr,
             ChaptersOf(dated), FirstStart(dated));
}

void WriteClips(FileWork& work, Progress& progress) {
  // Refused before the folder is created, so that a run that cannot work leaves no empty folder
  // behind.
  if (IsStandardInput(work.input))
    throw Error(Message(MessageId::kStandardInputReadOnce, {"--split"}));
  const ArchivePlan& plan = work.plan;
  const DateTimeList& lines = ListOf(work);
  const std::vector<DatedRecording> dated = DateRecordings(work, lines);
  const std::string folder = ClipFolderOf(plan, work.input);
  CreateOutputFolder(folder);
  const std::string folder_name = Utf8Path(folder).filename().string();
  // What ClaimClipName is given to tell this tape's clips from others: the tape's identity, its
  // absolute path, and the names of clips recorded earlier.
  ClipOwner owner{.tape = TapeIdentityText(work.input),
                  .path = fs::absolute(Utf8Path(work.input)).lexically_normal().string(),
                  .recorded = {}};
  for (const std::string& output : work.recorded_clips) {
    const fs::path path = Utf8Path(output);
    // Recorded clips are matched as folder name and file name. With the folder "tape1",
    // "tape1/a.dvdt" adds "a", while "tape1/a.mkv" and "tape2/a.dvdt" are passed over. Looking at
    // lists alone adds each clip once, however many files it has.
    if (path.parent_path() == folder_name && path.extension() == ".dvdt")
      owner.recorded.push_back(path.stem().string());
  }
  StampSettings stamp = plan.stamp;
  // Set on a copy, so the plan keeps the correction as it was given for the steps that work on the
  // whole tape.
  stamp.records.clock_correction = ClipClockCorrection(plan, dated);
  // Matroska copies are made when asked for, and also when no MP4 is wanted, so that every clip
  // gets at least one video file.
  const bool mkv = plan.mkv.write || !plan.mp4.write;
  progress.SetTotal(static_cast<int64_t>(dated.size()));
  // Lives across the whole loop, so that each claim is made with the names of this run at hand;
  // two recordings can share a start or have none.
  std::vector<std::string> taken;
  for (const DatedRecording& d : dated) {
    // Looked at between clips: those already finished stay on disk and in the outputs.
    if (progress.IsCancelled()) throw Cancelled();
    const std::string name = ClaimClipName(folder, ClipBaseName(d.start), owner, taken);
    const std::string base = folder + "/" + name;
    const std::string list_file = base + ".dvdt";
    // The clip's list as written, read from its bytes rather than from the file again,
    // under the file's name: each run of it names that in its errors without a copy.
    std::string clip_text = ClipListText(lines, d.recording);
    // Must come before the next statement, which moves the text away.
    WriteTextFile(list_file, clip_text);
    const DateTimeList clip_list = DateTimeList::FromBytes(std::move(clip_text), list_file);
    CheckIsDateTimeList(list_file, clip_list);
    work.facts.outputs.push_back(list_file);
    for (const std::string& format_id : plan.formats) {
      // The format's extension is appended directly to the base name. The lookup's result is used
      // at once, so the plan may hold only known format ids.
      const std::string file = base + std::string(FindSubtitleFormat(format_id)->extension);
      RunSubtitleFile(work, clip_list, list_file, stamp, format_id, file, progress);
      work.facts.outputs.push_back(file);
    }
    work.publish();
    // A clip's chapter counts in the clip's own frames: a recording of 300 frames gets 1 to 300
    // wherever it lies on the tape.
    const std::vector<media::Chapter> chapters = {{1, d.recording.Frames(), d.title}};
    if (plan.mp4.write) {
      Progress part(&progress);
      WriteMp4Of(work, part, clip_list, list_file, stamp, base, &d.recording, chapters, d.start);
    }
    if (mkv) {
      media::MatroskaJob copy;
      copy.input = work.input;
      copy.output = base + ".mkv";
      // The range is in frames of the tape, which is the input, while the events below come from
      // the clip's list.
      copy.first_frame = d.recording.first_frame;
      copy.last_frame = d.recording.last_frame;
      Progress part(&progress);
      copy.ass_header = DateTrackOf(work, clip_list, list_file, stamp, part, copy.events);
      copy.chapters = chapters;
      copy.subtitle_language = plan.mkv.language;
      copy.subtitle_title = "Date/time";
      copy.subtitles_default = plan.mkv.subtitles_default;
      DateMatroska(plan, d.start, copy);
      for (Message& left_out : media::WriteMatroska(copy, &part))
        work.facts.warnings.push_back(Message(
            MessageId::kAboutFile, {folder_name + "/" + name + ".mkv", std::move(left_out)}));
      work.facts.outputs.push_back(copy.output);
    }
    // A clip counts as done only after its list, subtitles and videos are all written.
    progress.SetDone(progress.Done() + 1);
    work.publish();
  }
}

}  // namespace tembrix::archive
