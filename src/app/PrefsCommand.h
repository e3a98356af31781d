#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "platform/prefs/Store.h"

namespace vk::app {

// `voskara prefs dump|get|set`: no game loop, but the data dir lock all the same, since a running
// game owns its store. Returns the exit code.
int RunPrefsCommand(const Options& options);

// A value as `prefs get` prints it: ints in decimal, floats as the shortest text that reads back,
// strings as they are. nullopt for a missing key.
std::optional<std::string> ValueText(const prefs::Store& store, std::string_view key);

// Stores `value` under `key` as `type` ("int", "float", "string"). "" when done, else why not;
// the store is untouched then.
std::string SetTyped(prefs::Store& store, std::string_view key, std::string_view value,
                     std::string_view type);

}  // namespace vk::app
