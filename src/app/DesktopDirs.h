#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/DataDir.h"

namespace vk::app {

// The remote settings' cache: a cache, so where the desktop keeps caches
// ($XDG_CACHE_HOME/voskara, else ~/.cache/voskara). A run given --data-dir keeps it beside that
// save instead, so that a profile (a test's, a portable copy) is one folder and shares nothing.
// nullopt when the environment names no place.
std::optional<std::filesystem::path> ResolveCacheDir(const std::optional<std::string>& dataDirFlag,
                                                     const std::filesystem::path& dataDir,
                                                     const EnvLookup& env);

// What `xdg-user-dir NAME` prints, without its newline; nullopt when it cannot be run or fails.
using UserDirLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> RunXdgUserDir(const char* name);

// The folder the desktop keeps the player's files of one kind in ("PICTURES", "DOCUMENTS"):
// $XDG_<NAME>_DIR, else what xdg-user-dir answers, which names the home folder itself when none
// is set (not such a folder). nullopt when neither names one.
std::optional<std::filesystem::path> ResolveUserDir(const std::string& name, const EnvLookup& env,
                                                    const UserDirLookup& userDir);

// Where the developer key's screenshots go: the pictures folder's "Voskara", else the data dir's
// "screenshots".
std::filesystem::path ResolveScreenshotsDir(const std::filesystem::path& dataDir,
                                            const EnvLookup& env, const UserDirLookup& userDir);

// Where the settings panel's exports go: the documents folder's "Voskara", else the data dir's
// "exports". A run given --data-dir keeps them beside that save, as it keeps its cache.
std::filesystem::path ResolveExportsDir(const std::optional<std::string>& dataDirFlag,
                                        const std::filesystem::path& dataDir, const EnvLookup& env,
                                        const UserDirLookup& userDir);

}  // namespace vk::app
