#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace vk::app::test {

using TempDir = vk::test::TempDir;

void WriteFile(const std::filesystem::path& file, std::string_view text);
std::string ReadFile(const std::filesystem::path& file);

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, if one did
  std::string out;
  std::string err;
};

// Runs the built voskara to its end. A child that outlives `timeoutMs` is killed and reported
// as killed, so a hang fails the test instead of the CI job.
ProcessResult RunVoskara(const std::vector<std::string>& args, const EnvChanges& env = {},
                         int timeoutMs = 60000);

// A voskara that keeps running while the test looks at it.
class RunningVoskara {
 public:
  explicit RunningVoskara(const std::vector<std::string>& args);
  ~RunningVoskara();  // kills it if the test did not stop it
  RunningVoskara(const RunningVoskara&) = delete;
  RunningVoskara& operator=(const RunningVoskara&) = delete;

  // Reads its stderr until a line contains `text`; false when it ended first or `timeoutMs`
  // passed.
  bool WaitForStderr(std::string_view text, int timeoutMs = 30000);
  bool StillRunning();
  // Sends the signal and waits for the end; the rest of stderr is in the result.
  ProcessResult Stop(int signal);
  const std::string& Stderr() const { return err_; }

 private:
  pid_t pid_ = -1;
  int errFd_ = -1;
  std::string err_;
  std::optional<ProcessResult> ended_;
};

// True when `err` is exactly one line that begins with "voskara: ".
bool IsOneErrorLine(const std::string& err);

}  // namespace vk::app::test
