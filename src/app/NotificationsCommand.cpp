#include "app/NotificationsCommand.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "platform/culture/DateTime.h"
#include "platform/engine/Clock.h"
#include "platform/log/Quote.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {

std::string NotificationLine(const sdk::PendingNotification& entry) {
  const culture::DateTime at = culture::FromUnixMillis(entry.fireAt);
  std::string text = entry.title.empty() ? entry.text : entry.title + ": " + entry.text;
  // One line per entry, whatever the message holds.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  // The text is whatever the file holds; it is shown, never acted on by the terminal.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}", at.year, at.month, at.day, at.hour,
                     at.minute, at.second, log::Quote(text, 500));
}

int RunNotificationsCommand(const Options& options) {
  std::string error;
  const auto dir = ResolveDataDir(options.dataDir, std::getenv, &error);
  if (!dir) {
    PrintError(error);
    return kExitFailure;
  }
  // Read only and without the game's lock: listing works while the game runs and never changes
  // the file; a broken one is left for the game to set aside.
  const auto file = *dir / kNotificationsFile;
  auto stored = sdk::Notifications::ReadFile(file);
  if (!stored) {
    PrintError(fmt::format("{} {}; left as it is", file.string(), stored.error()));
    return kExitFailure;
  }
  const auto pending = sdk::Notifications::DueAfter(std::move(stored->entries),
                                                    engine::WallClock{}.NowLocalMillis());
  if (pending.empty()) {
    std::puts("no pending notifications");
    return kExitOk;
  }
  for (const auto& entry : pending) std::puts(NotificationLine(entry).c_str());
  return kExitOk;
}

}  // namespace vk::app
