// SPDX-License-Identifier: GPL-3.0-or-later
// The helpers that run programs, through fork, exec and the shell (POSIX only).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/test_support.h"

namespace tembrix::testing {
namespace {

std::filesystem::path EnvPath(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

}  // namespace

std::string CliPath() { return EnvPath("TEMBRIX_CLI", TEMBRIX_CLI_PATH).string(); }

// argv and envp hold bare pointers into `cli`, `arguments`, `environment` and this process's own
// environment, so all of these must stay unchanged until posix_spawn returns.
int SpawnCli(const std::vector<std::string>& arguments, const std::string& output_file,
             const std::vector<std::string>& environment) {
  const std::string cli = CliPath();
  std::vector<char*> argv{const_cast<char*>(cli.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  // The inherited variables come last because getenv takes the first match: a NAME given in
  // `environment` hides the inherited one of the same name.
  for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // File actions run in the order they were added, so descriptor 1 is already the output file when
  // 2 is made a copy of it. Both share one file offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int InterruptPipedCli(const std::vector<std::string>& arguments, std::string_view input,
                      const std::function<bool()>& ready, int signal) {
  const std::string cli = CliPath();
  // Built before the fork, so that the child has nothing left to allocate and goes through plain
  // system calls to execv.
  std::vector<char*> argv{const_cast<char*>(cli.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::dup2(pipe_fds[0], STDIN_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[0]);
  ::signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = ::write(pipe_fds[1], input.data() + written, input.size() - written);
    // With SIGPIPE ignored, a program that has already exited or closed its input shows up here as
    // a failed write instead of killing the test.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // The 20 s start once all the input is written. When they run out, the signal is sent all the
  // same, so a caller that needs `ready()` to have held must check that itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, signal);
  // The pipe stays open a little longer so that the program meets the signal while still waiting
  // for input, not an end of input that would let it finish normally.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::close(pipe_fds[1]);
  int status = 0;
  // A program killed by the signal has no exit status and gives -1; only one that handles the
  // signal and exits gives its own code.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A command ended by a signal gives 128 plus the signal number, as shells report it, so SIGKILL
// (9) gives 137. The line break before the closing brace ends the command even when its text has
// no semicolon.
int RunCommand(const std::string& command, std::string* output) {
  // No command of a test reads its standard input: give it an empty one, so nothing can
  // wait on whatever input the test run itself was given.
  std::string full = "{ " + command + "\n} </dev/null 2>&1";
  FILE* pipe = ::popen(full.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    if (output) output->append(chunk, n);
  }
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Shell(const std::string& command) {
  std::string output;
  if (RunCommand(command, &output) != 0) ADD_FAILURE() << command << " failed:\n" << output;
  return output;
}

// Compares the file behind each descriptor, not its name, so a descriptor opened through another
// link to the same file counts too. A path that does not exist gives false.
bool IsOpenInThisProcess(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
    if (std::filesystem::equivalent(entry.path(), path, ignored)) return true;
  }
  return false;
}

// `arguments` goes to the shell unquoted, so callers pass words with spaces or special characters
// through ShellQuote.
int RunCli(const std::string& arguments, std::string* out, std::string* err) {
  const std::string command = ShellQuote(CliPath()) + " " + arguments;
  if (err == nullptr) return RunCommand(command, out);
  TempDir capture;
  // The inner redirections take effect after those RunCommand puts around the group, so the two
  // streams end up in separate files.
  const int status = RunCommand("{ " + command + " >" + ShellQuote(capture.File("out")) + " 2>" +
                                ShellQuote(capture.File("err")) + "; }");
  if (out) *out = ReadFileBytes(capture.File("out"));
  *err = ReadFileBytes(capture.File("err"));
  return status;
}

SmallDisk::SmallDisk(int kib) {
  if (::geteuid() != 0) {
    why_ = "mounting a small tmpfs needs root";
    return;
  }
  const std::string options = "size=" + std::to_string(kib) + "k";
  if (::mount("tembrix-test", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

// The unmount comes first: folder_ is destroyed after this body and then removes an ordinary empty
// folder. MNT_DETACH lets it succeed even while a file on the disk is still open.
SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
}

// Call it only when Mounted() holds; otherwise the folder lies on the ordinary temporary file
// system, and that is what would be filled.
void SmallDisk::Fill() const {
  const int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const char one = 'f';  // the last part block
  while (::write(fd, &one, 1) > 0) {
  }
  ::close(fd);
}

}  // namespace tembrix::testing
