#pragma once

#include <string>

#include "platform/prefs/Backup.h"
#include "scenes/MainSceneParts.h"

namespace vk::scenes {

// The settings panel's save buttons ("Export save", "Import save", "Restore backup") and their
// windows, each replacing step behind a confirmation. `panel` is the settings panel; it grows by
// the row of buttons.
void BuildSaveWindows(MainScreen& screen, engine::Transform* panel);

// A backup as lists show it: the moment in the player's local time, and the money it holds in
// the game's short notation ("-" when it holds none that reads).
std::string LocalTimeText(prefs::Clock::time_point time);
std::string BackupMoneyText(const prefs::BackupInfo& backup);

// A path as a player pastes it: trimmed, "file://" addresses decoded, "~/" at the home folder.
std::string PastedPath(std::string_view text);

}  // namespace vk::scenes
