/*
 * Works out where the cache, screenshots and exports go, from the flag, the environment and the
 * desktop's own xdg-user-dir tool. ResolveUserDir asks the environment first and then the lookup
 * it is handed, for which RunXdgUserDir has the fitting signature. The screenshot and export
 * resolvers build on it and fall back to a folder inside the data dir, so they always have an
 * answer, while the cache may have none.
 */
#include "app/DesktopDirs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/prefs/SafetyNet.h"

extern char** environ;

namespace vk::app {

namespace fs = std::filesystem;

namespace {

// The XDG rules ignore a relative path in these variables.
std::optional<fs::path> AbsoluteFrom(const char* value) {
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> ResolveCacheDir(const std::optional<std::string>& dataDirFlag,
                                        const fs::path& dataDir, const EnvLookup& env) {
  if (dataDirFlag) return dataDir;
  if (const auto xdg = AbsoluteFrom(env("XDG_CACHE_HOME"))) return *xdg / "voskara";
  if (const auto home = AbsoluteFrom(env("HOME"))) return *home / ".cache/voskara";
  return std::nullopt;
}

std::optional<std::string> RunXdgUserDir(const char* name) {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 puts on its
  // stdout loses that flag and stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // An argument vector, never a shell: the name is passed as it is.
  char program[] = "xdg-user-dir";
  std::string argument(name);
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[512];
    for (;;) {
      // Reaches end of file only when every write end is closed, which is why the parent gave up
      // its own before this loop. Otherwise the read would wait forever.
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      // A path, not a stream: a program that will not stop talking is not answered.
      if (text.size() + size_t(n) > 4096) break;
      text.append(buffer, size_t(n));
    }
  }
  ::close(out[0]);
  if (spawned != 0) return std::nullopt;
  // The read end is closed before this wait, so a child still writing after the size limit gets a
  // broken pipe instead of blocking on a full one. Waiting also reaps the child.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Trailing newlines are gone by now, so one still inside means several lines of output, which is
  // not taken as a path.
  if (text.empty() || text.find('\n') != std::string::npos) return std::nullopt;
  return text;
}

std::optional<fs::path> ResolveUserDir(const std::string& name, const EnvLookup& env,
                                       const UserDirLookup& userDir) {
  // For example, "PICTURES" reads XDG_PICTURES_DIR. An absolute path there wins without running
  // the lookup.
  const std::string variable = "XDG_" + name + "_DIR";
  if (const auto set = AbsoluteFrom(env(variable.c_str()))) return set;
  if (!userDir) return std::nullopt;
  const std::optional<std::string> answer = userDir(name.c_str());
  const auto named = AbsoluteFrom(answer ? answer->c_str() : nullptr);
  const auto home = AbsoluteFrom(env("HOME"));
  // With no such folder set, the tool names the home folder: not a place for these.
  const auto same = [](const fs::path& a, const fs::path& b) {
    // Appending an empty part adds a trailing slash, so "/home/a" and "/home/a/" compare equal.
    // The comparison is on text only; symlinks are not followed.
    return (a / "").lexically_normal() == (b / "").lexically_normal();
  };
  if (named && (!home || !same(*named, *home))) return named;
  return std::nullopt;
}

fs::path ResolveScreenshotsDir(const fs::path& dataDir, const EnvLookup& env,
                               const UserDirLookup& userDir) {
  if (const auto pictures = ResolveUserDir("PICTURES", env, userDir)) return *pictures / "Voskara";
  return dataDir / "screenshots";
}

fs::path ResolveExportsDir(const std::optional<std::string>& dataDirFlag, const fs::path& dataDir,
                           const EnvLookup& env, const UserDirLookup& userDir) {
  if (!dataDirFlag)
    if (const auto documents = ResolveUserDir("DOCUMENTS", env, userDir))
      return *documents / "Voskara";
  return dataDir / prefs::kExportsDirName;
}

}  // namespace vk::app
