#include "app/App.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include <fmt/format.h>

#include "app/ExitCode.h"
#include "app/NotificationsCommand.h"
#include "app/PrefsCommand.h"
#include "app/SavesCommand.h"
#include "app/Simulate.h"
#include "platform/log/Log.h"

namespace vk::app {

int Main(int argc, const char* const* argv) {
  try {
    auto parsed = ParseCommandLine(argc, argv);
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const Options& options = std::get<Options>(parsed);
    if (options.logFile && !log::SetFile(*options.logFile)) {
      PrintError(
          fmt::format("cannot open the log file {}: {}", *options.logFile, std::strerror(errno)));
      return kExitFailure;
    }
    // Opening is not writing (/dev/full opens fine): the first line proves the file takes lines.
    if (options.logFile) {
      log::Info("log opened");
      if (!log::FileError().empty()) {
        PrintError(
            fmt::format("cannot write the log file {}: {}", *options.logFile, log::FileError()));
        return kExitFailure;
      }
    }
    log::SetEcho(options.verbose);
    if (options.command == Options::Command::Notifications) return RunNotificationsCommand(options);
    if (IsSavesCommand(options.command)) return RunSavesCommand(options);
    if (options.command == Options::Command::Simulate) return RunSimulate(options);
    if (options.command != Options::Command::Play) return RunPrefsCommand(options);
    return RunGame(options);
  } catch (const std::exception& e) {
    // Nothing below is meant to throw; if something does, it still gets one line and no trace.
    PrintError(fmt::format("internal error: {}", e.what()));
  } catch (...) {
    PrintError("internal error");
  }
  return kExitFailure;
}

}  // namespace vk::app
