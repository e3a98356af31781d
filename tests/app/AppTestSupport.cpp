/*
 * Runs the built program as a child process, gathers what it writes through pipes and reports how
 * it ended. RunVoskara does it in one call: Spawn, a poll loop until the pipes close or time runs
 * out, then Reap. RunningVoskara spreads the same steps over several calls so a test can act in
 * between. Once its ended_ is set the child has been reaped, and its pid must not be waited on or
 * signalled again.
 */
#include "AppTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vk::app::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> ChildEnvironment(const EnvChanges& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const std::string name(entry.substr(0, entry.find('=')));
    // Changed names are dropped here and added back below only if they have a value, so "A=1" with
    // A set to "2" leaves a single "A=2".
    if (!changes.count(name)) out.emplace_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) out.push_back(name + "=" + *value);
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  // posix_spawn finds the end of each array by this null. The other pointers lead into `strings`,
  // which must outlive them unchanged.
  out.push_back(nullptr);
  return out;
}

// Starts voskara with stderr on a pipe, and stdout too unless outFd is null (then /dev/null).
pid_t Spawn(const std::vector<std::string>& args, const EnvChanges& env, int* outFd, int* errFd) {
  int outPipe[2] = {-1, -1};
  int errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies dup2 makes on 1 and 2
  // do not carry the flag and stay open.
  if ((outFd && pipe2(outPipe, O_CLOEXEC) != 0) || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd)
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> argv{VOSKARA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = ChildEnvironment(env);
  auto argvPtrs = Pointers(argv);
  auto envPtrs = Pointers(envp);
  pid_t pid = -1;
  const int rc =
      posix_spawn(&pid, VOSKARA_BINARY, &actions, nullptr, argvPtrs.data(), envPtrs.data());
  posix_spawn_file_actions_destroy(&actions);
  if (outFd) close(outPipe[1]);
  // The parent must drop its write ends, or reading would never reach end of file after the child
  // exits.
  close(errPipe[1]);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(rc));
  if (outFd) *outFd = outPipe[0];
  *errFd = errPipe[0];
  return pid;
}

ProcessResult Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessResult r;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

int MillisLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Stops at 0 because poll takes a negative timeout as waiting forever.
  return left.count() > 0 ? int(left.count()) : 0;
}

// Appends what is readable; false at end of file.
bool ReadSome(int fd, std::string& into) {
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) into.append(buf, size_t(n));
  // An interrupted read counts as still open, so the caller tries again.
  return n > 0 || (n < 0 && errno == EINTR);
}

}  // namespace

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ProcessResult RunVoskara(const std::vector<std::string>& args, const EnvChanges& env,
                         int timeoutMs) {
  int outFd = -1, errFd = -1;
  const pid_t pid = Spawn(args, env, &outFd, &errFd);
  std::string out, err;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool outOpen = true, errOpen = true, killed = false;
  while (outOpen || errOpen) {
    // Both pipes are watched together, since a child blocked on a full one could never finish the
    // other. poll skips a negative descriptor, which takes a closed stream out of the wait.
    pollfd fds[2] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, MillisLeft(deadline));
    if (ready == 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (ready < 0) continue;
    // Testing for any event also catches a hang-up without data; the read then returns 0 and marks
    // the stream closed.
    if (fds[0].revents && !ReadSome(outFd, out)) outOpen = false;
    if (fds[1].revents && !ReadSome(errFd, err)) errOpen = false;
  }
  close(outFd);
  close(errFd);
  ProcessResult r = Reap(pid);
  if (killed) err += "\n[test: killed after the timeout]";
  r.out = std::move(out);
  r.err = std::move(err);
  return r;
}

RunningVoskara::RunningVoskara(const std::vector<std::string>& args) {
  pid_ = Spawn(args, {}, nullptr, &errFd_);
}

RunningVoskara::~RunningVoskara() {
  if (!ended_) Stop(SIGKILL);
}

bool RunningVoskara::WaitForStderr(std::string_view text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Searches everything read so far, so text that arrived during an earlier call matches at once.
  while (err_.find(text) == std::string::npos) {
    pollfd fd{errFd_, POLLIN, 0};
    const int ready = poll(&fd, 1, MillisLeft(deadline));
    if (ready == 0) return false;
    if (ready > 0 && !ReadSome(errFd_, err_)) return err_.find(text) != std::string::npos;
  }
  return true;
}

bool RunningVoskara::StillRunning() {
  if (ended_) return false;
  int status = 0;
  // WNOHANG returns 0 while the child runs. Once it has ended, this call reaps it, so the status
  // has to be kept in ended_ for Stop.
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  ProcessResult gone;
  if (WIFEXITED(status)) gone.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) gone.signal = WTERMSIG(status);
  ended_ = gone;
  return false;
}

ProcessResult RunningVoskara::Stop(int signal) {
  if (!ended_ && StillRunning()) {
    kill(pid_, signal);
    ended_ = Reap(pid_);
  }
  // The child is gone, so the pipe ends after what it wrote.
  while (ReadSome(errFd_, err_)) {
  }
  close(errFd_);
  errFd_ = -1;
  ProcessResult r = *ended_;
  r.err = err_;
  return r;
}

bool IsOneErrorLine(const std::string& err) {
  // The first newline must be the last character: a second line fails, and so does a line without
  // its newline.
  return err.starts_with("voskara: ") && err.find('\n') == err.size() - 1;
}

}  // namespace vk::app::test
