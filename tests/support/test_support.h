// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the tests: scratch folders, whole-file reads and writes, fixture paths.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::testing {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path of a file inside the folder, as a string.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// tests/data/<name> and tests/golden/<name> in the source tree.
std::filesystem::path DataFile(std::string_view name);
std::filesystem::path GoldenFile(std::string_view name);

// The built tembrix-cli executable.
std::string CliPath();

// Runs tembrix-cli with an argument text in shell words, returning its exit status. Its
// standard output lands in `out` and its standard error in `err`; without `err`, both
// land in `out`.
int RunCli(const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr);

// Starts tembrix-cli with `arguments` (its words, no shell; the program's path goes in
// front), standard input from /dev/null, standard output and error into `output_file`,
// and the environment with `environment` ("NAME=VALUE") added in front. Returns its
// process id, -1 when it could not be started; the caller waits for it.
int SpawnCli(const std::vector<std::string>& arguments, const std::string& output_file,
             const std::vector<std::string>& environment = {});

// Runs tembrix-cli with `arguments` (its words, no shell) and its standard output thrown
// away, writes `input` into its standard input and keeps that pipe open, so that the
// program waits for more, until `ready()` holds (20 s at the most); then sends it
// `signal`, closes the pipe and returns its exit status (-1 when it did not exit).
int InterruptPipedCli(const std::vector<std::string>& arguments, std::string_view input,
                      const std::function<bool()>& ready, int signal);

// Runs a shell command, returning its exit status; stdout and stderr are captured
// into `output` when it is given.
int RunCommand(const std::string& command, std::string* output = nullptr);

// Runs a shell command that is expected to succeed and gives what it printed (stdout and
// stderr); a command that fails is a failure of the test, with its output.
std::string Shell(const std::string& command);

// The record lines of a date-time list with one record a second from 00:00:00 on
// 2003-06-15, frames 1, 2, ... (so each record is a subtitle by the second), joined by
// CR LF, without an end-frame line.
std::string SecondsRecords(int records);

// Whether this process holds a file descriptor open on `path`.
bool IsOpenInThisProcess(const std::filesystem::path& path);

// Quotes a text for a POSIX shell.
std::string ShellQuote(std::string_view text);

// A small tmpfs mounted on a fresh folder, for runs onto a full disk; unmounted with
// everything in it when the object goes out of scope. Mounting needs root: Mounted()
// tells whether it worked, Why() why not.
class SmallDisk {
 public:
  explicit SmallDisk(int kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  std::string File(std::string_view name) const { return folder_.File(name); }
  // Takes all the space that is left with a file of its own, "filler".
  void Fill() const;

 private:
  TempDir folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace tembrix::testing
