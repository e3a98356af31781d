#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

// The remote-configuration layer. There is no configuration service here: a fetch reads a local
// JSON object of values (a file named by the build's settings, found among the assets unless the
// name is an absolute path). Values fetched are kept in a cache file; when the file
// cannot be read a later fetch falls back to that cache, and with no cache to the defaults.
// A fetch completes a frame later, from the engine's frame, as a network fetch would.
namespace vk::sdk {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

struct UserAttributes {
  bool expansionFlag = false;
};

struct AppAttributes {
  int level = 0;
  int score = 0;
  std::string appVersion;
};

class RemoteConfig {
 public:
  static inline engine::Event<const ConfigResponse&> FetchCompleted;

  // The source of the values (an asset name without extension, or an absolute path).
  static void SetSource(std::string source);
  // Where fetched values are cached; empty: no cache. `earlier`: where an older version kept
  // them, read while the cache file does not exist yet and removed once it does.
  static void SetCacheFile(std::filesystem::path file, std::filesystem::path earlier = {});
  static void SetCustomUserId(std::string id);
  static const std::string& CustomUserId();
  static void FetchConfigs(const UserAttributes& user, const AppAttributes& app);

  // A value of the last completed fetch; the default when there is none, or it is not a bool.
  static bool GetBool(const std::string& key, bool defaultValue);

  // Keeps the source and the cache file: they belong to the run.
  static void ResetStatics();
};

}  // namespace vk::sdk
