// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every output reaches the disk: the subtitle files and their pictures, the
// date-time list, the Matroska copy, the presets.
//
// A regular file in a folder, or a name where nothing is yet, is written under a scratch
// name beside it (TemporaryFile) and renamed over the name when it is complete, so that a
// run that fails leaves the name as it was: the older file, or nothing; wherever the
// folder is (/dev/shm too). A symbolic link is followed (the file it names is replaced
// and the link stays), unless the thread writes with OutputLinks::kRefuse. The older
// file's permissions (and, where the system allows, its owner) carry over to the new one.
//
// A device, a FIFO, a socket, and a name of an open file descriptor (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N: standard output, whatever it was redirected to) are written
// in place: such a name is never replaced by a rename.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_io.h"
#include "core/base/system_files.h"
#include "core/base/temporary_file.h"

namespace tembrix {

// Where the bytes of an output go.
struct OutputTarget {
  std::string name;       // as given; messages name the output by it
  std::string target;     // the file that is replaced: `name`, or what its links name
  bool in_place = false;  // written where it is, never renamed
  bool exists = false;    // a regular file is there now
  unsigned mode = 0;      // permissions of the new file
  sys::UserId owner = 0;  // the older file's owner and group, when it exists
  sys::GroupId group = 0;
};

// What a symbolic link at an output's name does.
enum class OutputLinks {
  kFollow,  // the file it names is written: an output whose name the user gave
  // The output is refused ("Cannot create file %s (a symbolic link, which is not
  // followed here)"): a batch names its outputs itself, after files of folders that may
  // come from someone else, where a link at such a name could point at any file.
  kRefuse,
};

// How the outputs this thread writes treat links, for as long as the object lives (then
// as before): a batch sets kRefuse around the work on each of its files. kFollow
// without one.
class OutputLinksScope {
 public:
  explicit OutputLinksScope(OutputLinks links);
  ~OutputLinksScope();
  OutputLinksScope(const OutputLinksScope&) = delete;
  OutputLinksScope& operator=(const OutputLinksScope&) = delete;

 private:
  OutputLinks previous_;
};

// How the outputs of this thread treat links now.
OutputLinks CurrentOutputLinks();

// Makes the folder `folder` for outputs unless it is one already; a symbolic link at its
// name is followed or refused as at a file's name (CurrentOutputLinks). Raises "Cannot
// create file %s (reason)".
void CreateOutputFolder(const std::string& folder);

// Decides how `file_name` is written, links treated as CurrentOutputLinks() says. Raises "Cannot
// create file %s (reason)" when it cannot be written at all: an empty name, a folder, a file
// without any write permission (also for root: renaming over it would bypass that), a link that
// cannot be followed, or any link where the thread refuses them.
OutputTarget ResolveOutput(const std::string& file_name);

// One output file, written in order from its start.
//
//   FileSink sink("tape.srt", OutputFile::Buffering::kBlock);
//   sink.Write(...);   // goes to the scratch file
//   sink.Commit();     // on the disk and under its name; without it, the name is untouched
class FileSink {
 public:
  using Buffering = OutputFile::Buffering;

  // Resolves the name, removes stale scratch files of it, creates the scratch file (or
  // opens the device). Raises "Cannot create file %s (reason)".
  FileSink(const std::string& file_name, OutputFile::Buffering buffering);
  ~FileSink();  // Abandon()
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  const std::string& FileName() const { return target_.name; }
  // Where the bytes are until Commit(): the scratch file, or the name itself in place.
  const std::string& WriteName() const;
  bool InPlace() const { return target_.in_place; }
  bool IsOpen() const { return file_.IsOpen(); }

  // Raises "Unable to write to %s (reason)".
  void Write(std::string_view bytes);
  // Writes what is buffered and waits until the file is on the disk, then closes it.
  // Raises "Unable to write to %s (reason)"; the name is then untouched.
  void Complete();
  // Complete(), then puts the file under its name. Raises "Unable to write to %s
  // (reason)". Harmless when done.
  void Commit();
  // Closes without committing: a scratch file is removed, the name keeps what it held.
  // What was written in place stays written.
  void Abandon() noexcept;
  // Removes the older file at the name (what its links name), so that for a while the
  // name holds nothing; Commit() then puts the new file there. Nothing is done for a file
  // written in place. Raises "Unable to write to %s (reason)".
  void RemoveOlder();

 private:
  OutputTarget target_;
  std::optional<TemporaryFile> scratch_;
  OutputFile file_;
  bool committed_ = false;
  bool abandoned_ = false;
};

// Files written beside a main output, such as a subtitle script's pictures, that take
// their names together with it: each is written under its scratch name and renamed by
// Commit(), so that a failed run leaves the older files, all matching each other.
//
// The names are renamed one by one, so a run killed among them leaves some files of each
// run. CommitWith() keeps the main output from naming files of another run all the same:
// the older main output leaves first, the companions take their names, the new main
// output comes last. A run killed in between leaves no main output at all, and the next
// run writes a whole set.
class CompanionFiles {
 public:
  CompanionFiles() = default;
  ~CompanionFiles();  // removes the scratch files not committed
  CompanionFiles(const CompanionFiles&) = delete;
  CompanionFiles& operator=(const CompanionFiles&) = delete;

  // The name to write the file `final_name` under (the writer creates or truncates it):
  // a new scratch file, or `final_name` itself where it is written in place. The first
  // file of a folder removes the folder's stale scratch files of files with the same
  // extension. Raises "Cannot create file %s (reason)".
  std::string Add(const std::string& final_name);
  // Puts every file added on the disk and under its name, in the order added. Raises
  // "Unable to write to %s (reason)".
  void Commit();
  // Puts `main` and every file added on the disk; then, when a file was added, removes
  // the older `main` (FileSink::RemoveOlder), renames the files added, and commits
  // `main`. Raises "Unable to write to %s (reason)".
  void CommitWith(FileSink& main);

 private:
  struct Pending {
    OutputTarget target;
    std::unique_ptr<TemporaryFile> scratch;
  };
  void SyncAll() const;
  void RenameAll();

  std::vector<Pending> pending_;
  std::vector<std::string> cleaned_;  // folder and extension pairs already cleaned
};

}  // namespace tembrix
