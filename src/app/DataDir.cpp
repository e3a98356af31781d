/*
 * Finds the folder for the game's data, makes it usable and clears out unfinished writes.
 * ResolveDataDir only works out a path and leaves the disk alone, while PrepareDataDir creates
 * that folder and tests it. RemoveLeftovers comes after both, once the caller holds the folder's
 * lock.
 */
#include "app/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "platform/prefs/Backup.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/SafetyNet.h"

namespace vk::app {

namespace fs = std::filesystem;

std::optional<fs::path> ResolveDataDir(const std::optional<std::string>& flag, const EnvLookup& env,
                                       std::string* error) {
  if (flag) {
    // An empty flag is an error and does not fall through to the environment, which would quietly
    // open another save.
    if (flag->empty()) {
      *error = "--data-dir needs a folder";
      return std::nullopt;
    }
    return fs::path(*flag);
  }
  if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "voskara";
  if (const char* home = env("HOME"); home && *home) return fs::path(home) / ".local/share/voskara";
  *error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
  return std::nullopt;
}

void RemoveLeftovers(const fs::path& dir) {
  prefs::files::RemoveLeftoversIn(dir);
  prefs::files::RemoveLeftoversIn(dir / prefs::Backups::kDirName);
  prefs::files::RemoveLeftoversIn(dir / prefs::kExportsDirName);
}

bool PrepareDataDir(const fs::path& dir, std::string* error) {
  std::error_code ec;
  // When the lookup itself fails this is false, so create_directories below runs into the same
  // obstacle and supplies the message.
  const bool exists = fs::exists(dir, ec);
  if (exists && !fs::is_directory(dir, ec)) {
    *error = fmt::format("the data folder {} is not a folder", dir.string());
    return false;
  }
  if (!exists) {
    fs::create_directories(dir, ec);
    if (ec) {
      *error = fmt::format("cannot create the data folder {}: {}", dir.string(), ec.message());
      return false;
    }
  }
  // Making files in a folder takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    *error =
        fmt::format("cannot write to the data folder {}: {}", dir.string(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace vk::app
