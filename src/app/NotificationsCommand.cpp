#include "app/NotificationsCommand.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "platform/culture/Culture.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {

int RunNotificationsCommand(const Options& options) {
  std::string error;
  const auto dir = ResolveDataDir(options.dataDir, std::getenv, &error);
  if (!dir) {
    PrintError(error);
    return kExitFailure;
  }
  // Read only, without the game's lock: listing must work while the game runs, and never
  // changes the file (a broken one is left for the game to set aside).
  const auto file = *dir / kNotificationsFile;
  std::vector<sdk::PendingNotification> entries;
  if (!sdk::Notifications::ReadFile(file, &entries, &error)) {
    PrintError(fmt::format("{}: {}", file.string(), error));
    return kExitFailure;
  }
  if (entries.empty()) {
    std::puts("no pending notifications");
    return kExitOk;
  }
  for (const auto& e : entries) {
    const culture::DateTime at = culture::FromUnixMillis(e.fireAt);
    std::printf("%04d-%02d-%02d %02d:%02d:%02d  %s\n", at.year, at.month, at.day, at.hour,
                at.minute, at.second, e.text.c_str());
  }
  return kExitOk;
}

}  // namespace vk::app
