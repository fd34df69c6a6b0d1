// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/file_steps.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <utility>

#include "archive/output_digests.h"
#include "archive/share_steps.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/integer_text.h"
#include "core/base/standard_input.h"
#include "core/base/system_files.h"
#include "core/dv/extraction_run.h"
#include "core/dv/read_warnings.h"
#include "core/list/date_time_list.h"
#include "core/subtitles/subtitle_events.h"
#include "core/subtitles/video_standard.h"
#include "formats/ass.h"
#include "formats/subtitle_formats.h"
#include "media/dv_file_reader.h"
#include "media/matroska_writer.h"

namespace tembrix::archive {
namespace {

namespace fs = std::filesystem;

// 1. The date-time list, and what it tells of the video: frames, recordings, dates.
void WriteList(FileWork& work, Progress& progress) {
  ExtractionRun run([&](const std::string& file_name) {
    auto reader = media::OpenDvFile(file_name);
    work.rate = reader->Rate();
    return reader;
  });
  const ExtractionHandOver hand_over =
      RunExtraction(run, InputPath(work.input), work.list_file, progress);
  // A failed scan leaves the older list (or none): there is nothing of this run to read.
  if (hand_over.error) std::rethrow_exception(hand_over.error);
  FileFacts& facts = work.facts;
  facts.outputs.push_back(work.list_file);
  // Read once: the recordings, every subtitle file and the Matroska track take it.
  work.list.reset();
  const DateTimeList& lines = ListOf(work);
  facts.frames = lines.LineCount() == 0 || !lines.EndLine().IsNumber(1) ? 0 : lines.EndLine().frame;
  // A tape without dates still gets its outputs, undated: the warning says why.
  facts.warnings = ExtractionWarnings(hand_over, progress.Done());
  work.publish();
  // A stopped scan leaves its list complete, and nothing more.
  if (progress.IsCancelled()) throw Cancelled();

  work.recordings =
      FindRecordings(lines, {.gap_seconds = work.plan.chapter_gap, .rate = work.rate});
  facts.recordings = static_cast<int>(work.recordings.size());
  for (const Recording& r : work.recordings) {
    if (r.start != DvDateTime{} && facts.first.empty())
      facts.first = RecordingDateTimeText(r.start);
    if (r.end != DvDateTime{}) facts.last = RecordingDateTimeText(r.end);
  }
  facts.seconds = FrameSeconds(facts.frames, work.rate);
  work.scenarist = work.plan.scenarist;
  work.tv_type = work.plan.tv_type;
  if (!work.tv_type.forced) {  // the video's own standard
    SetTvType(work.tv_type, work.scenarist, work.rate == kNtscFrameRate ? kTvNtsc : kTvPal);
    work.tv_type.forced = true;
  }
  work.publish();
}

// 2. A subtitle file of the file's list.
void WriteSubtitles(FileWork& work, Progress& progress, const std::string& format_id,
                    const std::string& subtitle_file) {
  WriteSubtitleFile(work, ListOf(work), work.list_file, work.plan.stamp, format_id, subtitle_file,
                    &progress);
  work.facts.outputs.push_back(subtitle_file);
  work.publish();
}

// Keeps each ASS event as the Matroska and MP4 tracks take it, and, for a picture
// with the date burned in, its entry as the .ass file has it.
class TrackEvents : public SubtitleEventSink {
 public:
  TrackEvents(std::vector<media::TrackEvent>& events, SubtitleEventFormat& format,
              std::string* entries)
      : events_(events), format_(format), entries_(entries) {}
  void Take(SubtitleEvent event) override {
    if (entries_) *entries_ += format_.EntryOf(event);
    events_.push_back({event.start_frame, event.end_frame, AssEventFields(event)});
  }

 private:
  std::vector<media::TrackEvent>& events_;
  SubtitleEventFormat& format_;
  std::string* entries_;
};

// 3. The Matroska copy: every stream, the date-time track (the ASS format's events, as
// its .ass file would hold them) and a chapter per recording.
void WriteMatroskaCopy(FileWork& work, Progress& progress, const std::string& mkv_file) {
  if (IsStandardInput(work.input)) {
    throw Error(Message(MessageId::kStandardInputNotWritten, {mkv_file}));
  }
  const ArchivePlan& plan = work.plan;
  media::MatroskaJob mkv;
  mkv.input = work.input;
  mkv.output = mkv_file;
  mkv.ass_header =
      DateTrackOf(work, ListOf(work), work.list_file, plan.stamp, progress, mkv.events);
  mkv.subtitle_language = plan.mkv.language;
  mkv.subtitle_title = "Date/time";
  mkv.subtitles_default = plan.mkv.subtitles_default;
  mkv.checksums = plan.mkv.checksums;
  DateMatroskaCopy(work, mkv);
  for (Message& left_out : media::WriteMatroska(mkv, &progress))
    work.facts.warnings.push_back(std::move(left_out));
  work.facts.outputs.push_back(mkv_file);
  work.publish();
}

}  // namespace

const DateTimeList& ListOf(FileWork& work) {
  if (!work.list) work.list = DateTimeList::Load(work.list_file);
  return *work.list;
}

std::optional<PictureFolder> PicturesOf(const std::string& subtitle_file) {
  const std::string extension = fs::path(subtitle_file).extension().string();
  for (const SubtitleFormatDescriptor* format : SubtitleFormats()) {
    if (!format->has_scenarist_page || format->extension != extension) continue;
    return PictureFolder{subtitle_file + std::string(kPicturesFolderSuffix),
                         format->id == "spumux" ? ".png" : ".bmp"};
  }
  return std::nullopt;
}

namespace {

// The picture files in a folder, by name, with their inodes: a picture a run writes is
// renamed into place, a new file.
std::map<std::string, std::uint64_t> PictureFiles(const PictureFolder& pictures) {
  std::map<std::string, std::uint64_t> files;
  std::error_code error;
  for (fs::directory_iterator it(pictures.folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    sys::FileFacts info;
    if (name.ends_with(pictures.extension) &&
        sys::LinkFacts((pictures.folder + "/" + name).c_str(), info) == 0 &&
        info.kind == sys::FileKind::kRegular) {
      files[name] = info.file;
    }
  }
  return files;
}

}  // namespace

std::optional<PicturesState> StateOfPictures(const PictureFolder& pictures) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(pictures.folder, error))) return std::nullopt;
  for (fs::directory_iterator it(pictures.folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ignored) && name.ends_with(pictures.extension)) {
      files.push_back(it->path());
    }
  }
  if (error) return std::nullopt;
  std::sort(files.begin(), files.end());
  std::string digests;
  for (const fs::path& file : files) {
    try {
      digests +=
          file.filename().string() + '\0' + SettingsDigest(ReadWholeFile(file.string())) + '\n';
    } catch (const Error&) {
      return std::nullopt;
    }
  }
  return PicturesState{SettingsDigest(digests), static_cast<int64_t>(files.size())};
}

void WriteSubtitleFile(const FileWork& work, const DateTimeList& list, const std::string& list_file,
                       const StampSettings& stamp, const std::string& format_id,
                       const std::string& subtitle_file, Progress* progress) {
  SubtitleJob job;
  job.list_file = list_file;
  job.subtitle_file = subtitle_file;
  job.format_id = format_id;
  job.stamp = stamp;
  job.scenarist = work.scenarist;
  const std::optional<PictureFolder> pictures = PicturesOf(subtitle_file);
  std::map<std::string, std::uint64_t> older_pictures;
  if (pictures) {
    // The batch's own folder: a link or a file at its name is not followed or replaced.
    sys::FileFacts info;
    if (sys::LinkFacts(pictures->folder.c_str(), info) != 0) {
      std::error_code error;
      fs::create_directory(pictures->folder, error);
      if (error) throw CannotCreateFile(pictures->folder, error.value());
    } else if (info.kind != sys::FileKind::kFolder) {
      throw CannotCreateFile(pictures->folder, ENOTDIR);
    }
    job.scenarist.pictures_folder = fs::absolute(pictures->folder).lexically_normal().string();
    older_pictures = PictureFiles(*pictures);
  }
  job.tv_type = work.tv_type;
  job.stopped = StoppedRun::kDrop;
  RunSubtitleJob(job, list, SubtitleFormatOf(job), progress);
  // The folder is the script's own: the pictures of an earlier run that this one did
  // not replace (it had fewer subtitles, or other dates) are no script's any more.
  if (pictures) {
    for (const auto& [name, inode] : PictureFiles(*pictures)) {
      const auto older = older_pictures.find(name);
      if (older == older_pictures.end() || older->second != inode) continue;
      std::error_code ignored;
      fs::remove(fs::path(pictures->folder) / name, ignored);
    }
  }
}

// The date-time track of a list (read from `list_file`): the ASS header and events. With
// `script`, also the bytes of the .ass file of the same settings.
std::string DateTrackOf(const FileWork& work, const DateTimeList& list,
                        const std::string& list_file, const StampSettings& stamp,
                        Progress& progress, std::vector<media::TrackEvent>& events,
                        std::string* script) {
  // The track's share of a step is small: it follows the step's cancel only.
  Progress track_progress(&progress);
  const std::unique_ptr<SubtitleEventFormat> ass =
      MakeAssEvents(stamp, work.scenarist, work.tv_type.type);
  std::string entries;
  TrackEvents sink(events, *ass, script ? &entries : nullptr);
  RunSubtitleEvents(list, list_file, stamp, *ass, sink, &track_progress);
  std::string header = ass->Header();
  if (script) *script = header + entries + ass->Footer();
  return header;
}

std::vector<FileStep> FileSteps(const ArchivePlan& plan, const std::string& input) {
  // Shares of the file's progress: the Matroska copy reads the whole video again and
  // writes as much, the subtitle files take little.
  const bool video = plan.mkv.write || plan.mp4.write || plan.split;
  const double list_share = video ? 0.15 : 0.9;
  const double subtitle_share = video ? 0.05 : 0.1;
  std::vector<FileStep> steps;

  const std::string list_file = OutputNameOf(plan, input, ".dvdt");
  if (plan.split) {
    // The clips are known from the list only: the list's digest stands for them, and the
    // record names each clip file made.
    steps.push_back({"list", list_share, {{list_file, SplitListDigest(plan)}}, WriteList});
    steps.push_back({"split", 1.0 - list_share, {}, WriteClips});
    return steps;
  }
  steps.push_back({"list", list_share, {{list_file, ListDigest()}}, WriteList});

  for (const std::string& format_id : plan.formats) {
    const std::string file = OutputNameOf(plan, input, FindSubtitleFormat(format_id)->extension);
    steps.push_back({format_id,
                     subtitle_share / static_cast<double>(plan.formats.size()),
                     {{file, SubtitleDigest(plan, format_id)}},
                     [format_id, file](FileWork& work, Progress& progress) {
                       WriteSubtitles(work, progress, format_id, file);
                     }});
  }

  if (plan.mp4.write) {
    const std::string base = OutputNameOf(plan, input, "");
    std::vector<WantedOutput> outputs = {{base + ".mp4", Mp4Digest(plan)}};
    if (!plan.mp4.burn_in)  // the date in the picture: no track for browsers beside it
      outputs.push_back({base + ".vtt", SubtitleDigest(plan, "webvtt")});
    steps.push_back({"mp4",
                     plan.mkv.write ? 0.5 * (1.0 - list_share - subtitle_share)
                                    : 1.0 - list_share - subtitle_share,
                     std::move(outputs), [base](FileWork& work, Progress& progress) {
                       WriteTapeMp4(work, progress, base);
                     }});
  }
  if (plan.mkv.write) {
    const std::string file = MatroskaNameOf(plan, input);
    steps.push_back(
        {"mkv",
         plan.mp4.write ? 0.5 * (1.0 - list_share - subtitle_share)
                        : 1.0 - list_share - subtitle_share,
         {{file, MatroskaDigest(plan)}},
         [file](FileWork& work, Progress& progress) { WriteMatroskaCopy(work, progress, file); }});
  }
  return steps;
}

}  // namespace tembrix::archive
