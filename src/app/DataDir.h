#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vk::app {

// The notifications the game schedules live beside the store.
inline constexpr const char* kNotificationsFile = "notifications.json";
// Analytics events, one JSON line each.
inline constexpr const char* kEventsFile = "events.jsonl";
// The remote settings last fetched; in the data dir before they moved to the cache folder.
inline constexpr const char* kRemoteConfigCacheFile = "remote_config_cache.json";

// Reads one environment variable; nullptr when it is unset. Injected so tests need not touch the
// real environment.
using EnvLookup = std::function<const char*(const char* name)>;

// --data-dir when given, else $XDG_DATA_HOME/voskara, else ~/.local/share/voskara. A relative
// XDG_DATA_HOME is ignored, as the XDG rules say. nullopt and *error when neither the flag nor
// the environment names a place.
std::optional<std::filesystem::path> ResolveDataDir(const std::optional<std::string>& flag,
                                                    const EnvLookup& env, std::string* error);

// Creates the dir if missing and checks that the game can write there. On failure *error is one
// line that names the dir and what is wrong with it.
bool PrepareDataDir(const std::filesystem::path& dir, std::string* error);

// Removes what writes killed half way left in the data dir and the folders the game writes into
// (a backup's "backups/.NAME.part" and its journal, an export's "NAME.part"). Only for a process
// that holds the dir's lock, so no write of another one is running.
void RemoveLeftovers(const std::filesystem::path& dir);

}  // namespace vk::app
