#pragma once

#include "app/Options.h"

namespace vk::app {

bool IsSavesCommand(Options::Command command);

// `voskara saves export|import|list|restore`: like the prefs commands, no game loop, and the data
// dir lock, since a running game owns its store. Returns the exit code.
int RunSavesCommand(const Options& options);

// The script's stand-ins for the keyboard and the other programs of a desktop: `type TEXT` (the
// keyboard types TEXT) and `clipboard TEXT` (another program copied TEXT).
void RegisterTextCommands();

}  // namespace vk::app
