#pragma once

#include <string>

#include "app/Options.h"
#include "platform/prefs/Backup.h"

namespace vk::app {

bool IsSavesCommand(Options::Command command);

// `voskara saves export|import|list|restore`: like the prefs commands, no game loop, and the data
// dir lock, since a running game owns its store. Returns the exit code.
int RunSavesCommand(const Options& options);

// A backup as a list shows it: its local time and the money it holds, in the game's short
// notation ("-" when it holds none that reads).
std::string BackupMoneyText(const prefs::BackupInfo& backup);
std::string LocalTimeText(prefs::Clock::time_point time);

}  // namespace vk::app
