#pragma once

namespace vk::app {

// What the process tells its caller. Scripts and testers branch on these, so they stay stable.
enum ExitCode : int {
  kExitOk = 0,
  // A script line failed, a key is missing, or the data dir, the store or the log is unusable.
  kExitFailure = 1,
  // The command line asks for something this program cannot do (bad flag or value).
  kExitUsage = 2,
  // Another copy of the game owns the data dir.
  kExitLocked = 3,
};

// A run stopped by a signal leaves cleanly and then reports it the way shells expect.
constexpr int ExitForSignal(int signal) {
  return 128 + signal;
}

}  // namespace vk::app
