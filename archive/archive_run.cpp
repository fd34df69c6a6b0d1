// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/archive_run.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "archive/shards.h"
#include "archive/stamp_inputs.h"
#include "archive/stamp_record.h"
#include "core/base/errors.h"
#include "core/base/file_names.h"
#include "core/base/file_sink.h"
#include "core/base/standard_input.h"
#include "core/base/system_files.h"
#include "core/base/utf8_path.h"
#include "core/base/worker_thread.h"

namespace tembrix::archive {

namespace fs = std::filesystem;

// The digest a record gives each clip file: what shaped the clips is in the list's.
constexpr const char* kClipDigest = "clip";

namespace {

// Which file is at a name, and whether it was written since: a replaced output is a new
// file, one written in place has a new change time. Nullopt when there is none.
struct OutputState {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t changed_ns = 0;
  bool operator==(const OutputState&) const = default;
};

std::optional<OutputState> StateOf(const fs::path& path) {
  sys::FileFacts info;
  if (sys::Facts(path.string().c_str(), info) != 0) return std::nullopt;
  return OutputState{info.device, info.file, info.size, info.status_ns};
}

// The record's entry for the pictures of `subtitle_file` (named as the record names the
// script, with ".pictures"), when its format has pictures: nullopt when it has none or
// they cannot be read, else whether it could be read in `readable`.
std::optional<RecordedOutput> PicturesEntry(const std::string& subtitle_file,
                                            const std::string& recorded_name, bool& readable) {
  readable = true;
  const std::optional<PictureFolder> pictures = PicturesOf(subtitle_file);
  if (!pictures) return std::nullopt;
  const std::optional<PicturesState> state = StateOfPictures(*pictures);
  if (!state) {
    readable = false;
    return std::nullopt;
  }
  return RecordedOutput{recorded_name + std::string(kPicturesFolderSuffix), state->digest,
                        state->count};
}

// True when the pictures of `subtitle_file` are those the record tells of (or its format
// has none).
bool PicturesAsRecorded(const StampRecord& record, const std::string& subtitle_file,
                        const std::string& recorded_name) {
  bool readable = true;
  const std::optional<RecordedOutput> now = PicturesEntry(subtitle_file, recorded_name, readable);
  if (!readable) return false;
  if (!now) return true;
  return std::find(record.outputs.begin(), record.outputs.end(), *now) != record.outputs.end();
}

}  // namespace

// The output of `input` (or its record) that is the input itself under its own name, a
// link or a hard link, as a DV file called tape.srt or tape.tembrix is; "" when none is.
std::string OutputThatIsTheInput(const ArchivePlan& plan, const std::string& input,
                                 const std::vector<FileStep>& steps) {
  std::vector<std::string> names = {RecordNameOf(plan, input)};
  for (const FileStep& step : steps) {
    for (const WantedOutput& output : step.outputs) names.push_back(output.path);
  }
  for (const std::string& name : names) {
    std::error_code ignored;
    if (fs::equivalent(Utf8Path(name), Utf8Path(input), ignored)) return name;
  }
  return "";
}

struct ArchiveRun::File {
  File(std::string name, Progress& whole) : input(std::move(name)), progress(whole) {}

  const std::string input;
  Progress& progress;  // a part of the batch's; its steps are its parts
  std::vector<FileStep> steps;
  std::atomic<FileState> state{FileState::kWaiting};
  // The figures of its row, replaced whole by the worker, read by any thread.
  std::atomic<std::shared_ptr<const FileFacts>> facts{std::make_shared<const FileFacts>()};

  void Publish(const FileFacts& now) { facts.store(std::make_shared<const FileFacts>(now)); }
  void End(FileState end) {
    state.store(end);
    progress.Finish();
  }
};

ArchiveRun::ArchiveRun(ArchivePlan plan) : plan_(std::move(plan)) {
  CheckPlan(plan_);
  // The files of the batch, folders opened up.
  for (const std::string& input : plan_.inputs) {
    std::error_code ignored;
    if (IsStandardInput(input) || !fs::is_directory(Utf8Path(input), ignored)) {
      if (!InShard(ShardKey(input, ""), plan_.shard)) {
        ++other_shard_files_;
        continue;
      }
      AddFile(input, Message(), FileState::kWaiting);
      continue;
    }
    const size_t first_row = files_.size();
    if (AddFolder(input, input) == 0) {
      // Told first, before the folder's other files.
      AddFile(input, Message(MessageId::kNoDvFilesInFolder), FileState::kFailed);
      std::rotate(files_.begin() + static_cast<std::ptrdiff_t>(first_row), files_.end() - 1,
                  files_.end());
    }
  }

  // Names that would collide are refused; files whose outputs are up to date passed over.
  std::map<std::string, std::string> list_owners;
  for (auto& file : files_) {
    if (file->state.load() != FileState::kWaiting) continue;
    // Writing it would replace the video: nothing of the file is touched.
    if (const std::string own = OutputThatIsTheInput(plan_, file->input, file->steps);
        !own.empty()) {
      FileFacts facts;
      facts.reason = Message(MessageId::kOutputIsTheVideo, {ShownFileName(own)});
      file->Publish(facts);
      file->End(FileState::kFailed);
      continue;
    }
    const std::string list = fs::absolute(Utf8Path(OutputNameOf(plan_, file->input, ".dvdt")))
                                 .lexically_normal()
                                 .string();
    const auto [owner, fresh] = list_owners.emplace(list, file->input);
    if (!fresh) {
      FileFacts facts;
      facts.reason = Message(MessageId::kOutputsOverwrite, {ShownFileName(owner->second)});
      file->Publish(facts);
      file->End(FileState::kFailed);
      continue;
    }
    if (!plan_.force) MarkUpToDate(*file);
  }
}

// The files of `folder`, found in the folder `given` of the inputs, and with
// plan.subfolders those of its subfolders, in the order of their names: not hidden ones,
// not a tape's clips or pictures (named after a DV file of the folder), not the output
// folder, not links (which could lead round in a circle).
// Returns the count of DV files found.
size_t ArchiveRun::AddFolder(const std::string& folder, const std::string& given) {
  FolderScan scan;
  try {
    scan = ScanFolder(folder, OutputExtensions());
  } catch (const Error& error) {
    AddFile(folder, error.message(), FileState::kFailed);
    return 1;  // a fault of its own
  }
  size_t dv_files = scan.dv_files.size();
  // In the order of their names, whatever became of them.
  struct Found {
    std::string file;
    Message reason;
    FileState state;
    bool operator<(const Found& other) const { return file < other.file; }
  };
  std::vector<Found> found;
  for (const std::string& file : scan.dv_files)
    found.push_back({file, Message(), FileState::kWaiting});
  for (const std::string& file : scan.not_dv_videos)
    found.push_back({file, Message(MessageId::kNotDvVideo), FileState::kSkipped});
  for (const auto& [file, reason] : scan.unreadable)
    found.push_back({file, reason, FileState::kFailed});
  std::stable_sort(found.begin(), found.end());
  for (const Found& f : found) {
    if (!InShard(ShardKey(f.file, given), plan_.shard)) {
      ++other_shard_files_;
      continue;
    }
    AddFile(f.file, f.reason, f.state);
  }
  other_files_ += scan.other_files.size();
  if (!plan_.subfolders) return dv_files;
  std::set<std::string> outputs_of;  // the names of the folders a tape's outputs may have
  for (const std::string& file : scan.dv_files) {
    const fs::path name = Utf8Path(file).filename();
    outputs_of.insert(name.stem().string());
  }
  std::vector<std::string> subfolders;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Utf8Path(folder), error)) {
    std::error_code ignored;
    if (!entry.is_directory(ignored) || entry.is_symlink(ignored)) continue;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || name.ends_with(kPicturesFolderSuffix) ||
        outputs_of.contains(name))
      continue;
    if (!plan_.out_dir.empty() && fs::equivalent(entry.path(), Utf8Path(plan_.out_dir), ignored))
      continue;
    subfolders.push_back(entry.path().string());
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& subfolder : subfolders) dv_files += AddFolder(subfolder, given);
  return dv_files;
}

ArchiveRun::~ArchiveRun() {
  Cancel();
  Wait();
}

void ArchiveRun::AddFile(const std::string& input, Message reason, FileState state) {
  sys::FileFacts info;
  int64_t size = 1;
  if (!IsStandardInput(input) && sys::Facts(input.c_str(), info) == 0) size = info.size;
  auto file = std::make_unique<File>(
      input, batch_.AddPart(static_cast<double>(std::max<int64_t>(size, 1))));
  if (state == FileState::kWaiting) {
    file->steps = FileSteps(plan_, input);
    for (const FileStep& step : file->steps) file->progress.AddPart(step.weight);
  } else {
    FileFacts facts;
    facts.reason = std::move(reason);
    file->Publish(facts);
    file->End(state);
  }
  files_.push_back(std::move(file));
}

// True when the file's outputs are all there, made from this input with these settings:
// its row then shows the figures of the record.
void ArchiveRun::MarkUpToDate(File& file) {
  if (IsStandardInput(file.input)) return;
  const auto input = IdentifyInput(file.input);
  if (!input) return;
  const std::string record_file = RecordNameOf(plan_, file.input);
  const auto record = ReadStampRecord(record_file);
  const std::vector<WantedOutput> wanted = WantedOutputs(plan_, file.input);
  if (!record || !IsUpToDate(record_file, *record, *input, wanted)) return;
  // A script's pictures must be those it was written with, every one of them.
  for (const WantedOutput& output : wanted) {
    if (!PicturesAsRecorded(*record, output.path, fs::path(output.path).filename().string())) {
      return;
    }
  }
  // Clips (--split) are named in the record as FOLDER/NAME: each must be there as made.
  std::vector<std::string> clips;
  if (plan_.split) {
    const fs::path folder = Utf8Path(record_file).parent_path();
    for (const RecordedOutput& output : record->outputs) {
      if (output.digest != kClipDigest) continue;
      const auto present = IdentifyInput((folder / output.name).string());
      if (!present || present->size != output.size) return;
      if (!PicturesAsRecorded(*record, (folder / output.name).string(), output.name)) return;
      clips.push_back((folder / output.name).string());
    }
  }
  FileFacts facts;
  facts.frames = record->frames;
  facts.recordings = record->recordings;
  facts.first = record->first;
  facts.last = record->last;
  facts.seconds = record->seconds;
  // The outputs are still what they describe; the record keeps the warnings in English.
  for (const std::string& warning : record->warnings) {
    facts.warnings.push_back(Message::Verbatim(warning));
  }
  for (const WantedOutput& output : wanted) facts.outputs.push_back(output.path);
  for (std::string& clip : clips) facts.outputs.push_back(std::move(clip));
  facts.reason = Message(MessageId::kUpToDate);
  file.Publish(facts);
  file.End(FileState::kUpToDate);
}

void ArchiveRun::Start() {
  if (started_) return;
  started_ = true;
  const size_t count =
      std::min<size_t>(static_cast<size_t>(std::max(plan_.jobs, 1)), files_.size());
  workers_left_ = static_cast<int>(count);
  for (size_t w = 0; w < count; ++w) {
    workers_.push_back(StartWorkerThread([this] {
      while (!batch_.IsCancelled()) {
        const size_t i = next_.fetch_add(1);
        if (i >= files_.size()) break;
        if (files_[i]->state.load() == FileState::kWaiting) RunFile(*files_[i]);
      }
      workers_left_.fetch_sub(1);
    }));
  }
}

void ArchiveRun::Cancel() { batch_.Cancel(); }

bool ArchiveRun::IsFinished() const { return workers_left_.load() == 0; }

void ArchiveRun::Wait() {
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void ArchiveRun::RunFile(File& file) {
  // The batch names every output after its input, in folders that may come from
  // someone else: a link at such a name is refused, not followed to wherever it points.
  const OutputLinksScope links(OutputLinks::kRefuse);
  file.state.store(FileState::kRunning);
  FileWork work{.plan = plan_,
                .input = file.input,
                .list_file = OutputNameOf(plan_, file.input, ".dvdt"),
                .rate = {},
                .recordings = {},
                .list = {},
                .scenarist = plan_.scenarist,
                .tv_type = plan_.tv_type,
                .facts = {},
                .recorded_clips = {}};
  work.publish = [&] { file.Publish(work.facts); };
  // Taken before the input is read: a file that changes during the run is redone.
  std::optional<InputIdentity> input;
  const std::string record_file = RecordNameOf(plan_, file.input);
  const fs::path folder = Utf8Path(record_file).parent_path();
  // The record of the last complete run of this same input, and its outputs as they are
  // now: a run that stops half-way puts back what it did not touch.
  std::optional<StampRecord> earlier;
  std::vector<std::optional<OutputState>> earlier_states;
  if (!IsStandardInput(file.input)) {
    input = IdentifyInput(file.input);
    earlier = ReadStampRecord(record_file);
    if (earlier && input && earlier->input == *input) {
      for (const RecordedOutput& output : earlier->outputs) {
        earlier_states.push_back(StateOf(folder / output.name));
        if (output.digest == kClipDigest) work.recorded_clips.push_back(output.name);
      }
    } else {
      earlier.reset();
    }
    // Gone before any output is touched: a run that stops half-way leaves no record of
    // an output it may have replaced.
    std::error_code ignored;
    fs::remove(Utf8Path(record_file), ignored);
  }
  FileState end = FileState::kDone;
  size_t steps_done = 0;
  try {
    // A subfolder's outputs go into the same subfolder under the output folder.
    if (const std::string out = OutputFolderOf(plan_, file.input); out != plan_.out_dir) {
      fs::path made = Utf8Path(plan_.out_dir);
      for (const fs::path& part : Utf8Path(out).lexically_relative(made)) {
        made /= part;
        CreateOutputFolder(made.string());
      }
    }
    for (size_t i = 0; i < file.steps.size(); ++i) {
      if (file.progress.IsCancelled()) throw Cancelled();
      file.steps[i].run(work, file.progress.Part(i));
      file.progress.Part(i).Finish();
      steps_done = i + 1;
    }
  } catch (const Cancelled&) {
    end = FileState::kStopped;
  } catch (const Error& e) {
    work.facts.reason = e.message();
    end = FileState::kFailed;
  } catch (const std::exception& e) {
    work.facts.reason = Message::Verbatim(e.what());
    end = FileState::kFailed;
  }
  if (input && end == FileState::kDone) {
    // The record of a file whose outputs are all complete, for the next run to compare.
    StampRecord record;
    record.input = *input;
    record.frames = work.facts.frames;
    record.recordings = work.facts.recordings;
    record.first = work.facts.first;
    record.last = work.facts.last;
    record.seconds = work.facts.seconds;
    for (const Message& warning : work.facts.warnings) record.warnings.push_back(English(warning));
    bool complete = true;
    for (const FileStep& step : file.steps) {
      for (const WantedOutput& output : step.outputs) {
        const auto made = IdentifyInput(output.path);
        if (!made) complete = false;  // not all there: nothing to record
        if (complete) {
          const std::string name = Utf8Path(output.path).filename().string();
          record.outputs.push_back({name, output.digest, made->size});
          bool readable = true;
          if (auto pictures = PicturesEntry(output.path, name, readable)) {
            record.outputs.push_back(std::move(*pictures));
          }
          if (!readable) complete = false;
        }
      }
    }
    if (complete && plan_.split) {  // the clip files, as FOLDER/NAME beside the record
      for (const std::string& output : work.facts.outputs) {
        const fs::path path = Utf8Path(output);
        if (path.parent_path().parent_path() != folder) continue;
        const auto made = IdentifyInput(output);
        if (!made) {
          complete = false;
          break;
        }
        const std::string name = (path.parent_path().filename() / path.filename()).string();
        record.outputs.push_back({name, kClipDigest, made->size});
        bool readable = true;
        if (auto pictures = PicturesEntry(output, name, readable)) {
          record.outputs.push_back(std::move(*pictures));
        }
        if (!readable) {
          complete = false;
          break;
        }
      }
    }
    if (complete) {
      try {
        WriteStampRecord(record_file, record);
      } catch (const Error& error) {
        work.facts.warnings.push_back(Message(MessageId::kRedoNextRun, {error.message()}));
      }
    }
  } else if (earlier) {
    // The outputs of the steps that finished are complete and made as they are wanted;
    // the others keep their place in the record only while they are the file it told of.
    StampRecord record = *earlier;
    record.outputs.clear();
    std::vector<std::string> made_names;
    for (size_t i = 0; i < steps_done; ++i) {
      for (const WantedOutput& output : file.steps[i].outputs) {
        const fs::path path = Utf8Path(output.path);
        if (path.parent_path() != folder) continue;
        const std::string name = path.filename().string();
        made_names.push_back(name);
        made_names.push_back(name + std::string(kPicturesFolderSuffix));
        if (const auto made = IdentifyInput(output.path)) {
          record.outputs.push_back({name, output.digest, made->size});
          bool readable = true;
          if (auto pictures = PicturesEntry(output.path, name, readable)) {
            record.outputs.push_back(std::move(*pictures));
          }
        }
      }
    }
    for (size_t i = 0; i < earlier->outputs.size(); ++i) {
      const RecordedOutput& output = earlier->outputs[i];
      if (std::find(made_names.begin(), made_names.end(), output.name) != made_names.end()) {
        continue;
      }
      if (output.name.ends_with(kPicturesFolderSuffix)) {
        // A script's pictures, kept while they are all as they were, whatever else
        // passed through their folder.
        const std::string script =
            output.name.substr(0, output.name.size() - kPicturesFolderSuffix.size());
        if (PicturesAsRecorded(*earlier, (folder / script).string(), script)) {
          record.outputs.push_back(output);
        }
        continue;
      }
      if (earlier_states[i] && StateOf(folder / output.name) == earlier_states[i]) {
        record.outputs.push_back(output);
      }
    }
    if (!record.outputs.empty()) {
      try {
        WriteStampRecord(record_file, record);
      } catch (const Error&) {
        // Without it the next run redoes the file, as after any failed run.
      }
    }
  }
  file.Publish(work.facts);
  file.End(end);
}

FileRow ArchiveRun::Row(size_t index) const {
  const File& file = *files_.at(index);
  FileRow row;
  row.input = file.input;
  row.state = file.state.load();
  row.progress = file.progress.Fraction();
  row.facts = *file.facts.load();
  return row;
}

std::vector<FileRow> ArchiveRun::Rows() const {
  std::vector<FileRow> rows;
  rows.reserve(files_.size());
  for (size_t i = 0; i < files_.size(); ++i) rows.push_back(Row(i));
  return rows;
}

BatchSummary ArchiveRun::Summary() const {
  BatchSummary summary;
  summary.other_files = other_files_;
  summary.cancelled = batch_.IsCancelled();
  for (const auto& file : files_) {
    switch (file->state.load()) {
      case FileState::kWaiting:
      case FileState::kRunning:
        ++summary.not_started;
        break;
      case FileState::kDone:
        ++summary.done;
        break;
      case FileState::kUpToDate:
        ++summary.up_to_date;
        break;
      case FileState::kSkipped:
        ++summary.skipped;
        break;
      case FileState::kFailed:
        ++summary.failed;
        summary.failures.emplace_back(file->input, file->facts.load()->reason);
        break;
      case FileState::kStopped:
        ++summary.stopped;
        break;
    }
  }
  return summary;
}

}  // namespace tembrix::archive
