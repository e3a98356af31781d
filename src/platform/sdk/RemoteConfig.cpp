/*
 * Holds one JSON object of configuration values for the process, replaced as a whole by each fetch
 * and read by key. FetchConfigs defers the work to the engine's Input phase, where Fetch tries the
 * source, then the cache, then the earlier cache, and otherwise empties the values; listeners then
 * learn which of these it was. Source and cache paths are read when the deferred fetch runs, so
 * they must be set by then.
 */
#include "platform/sdk/RemoteConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Files.h"

namespace vk::sdk {
namespace {

struct State {
  std::string source;
  std::filesystem::path cacheFile;
  std::filesystem::path earlierCacheFile;
  std::string userId;
  nlohmann::json values = nlohmann::json::object();
};
State& S() {
  static State state;
  return state;
}

// Far above any set of switches; a bigger file is not ours.
constexpr size_t kMaxConfigBytes = 1u << 20;

// Sets `missing` only to true, so the caller must start it at false. A refused file is logged and
// does not count as missing.
std::optional<std::string> ReadFile(const std::filesystem::path& path, bool* missing = nullptr) {
  auto text = prefs::files::ReadRegular(path, kMaxConfigBytes);
  if (text) return std::move(text).value();
  if (text.code() == prefs::files::ReadError::Refused)
    log::Warn("remote config: {} {}", path.string(), text.error());
  else if (missing)
    *missing = true;
  return std::nullopt;
}

void WriteCache(State& s) {
  std::error_code ec;
  std::filesystem::create_directories(s.cacheFile.parent_path(), ec);
  if (ec) {
    log::Warn("remote config: cannot make {}: {}", s.cacheFile.parent_path().string(),
              ec.message());
    return;
  }
  if (auto written = prefs::files::WriteWhole(s.cacheFile, s.values.dump() + '\n'); !written) {
    log::Warn("remote config: cannot write the cache: {}", written.error());
    return;
  }
  // The values are in their new place: the old copy has done its work.
  if (!s.earlierCacheFile.empty() && s.earlierCacheFile != s.cacheFile) {
    // Reached only after the new cache was written, so a failed write leaves the old copy
    // readable. The path is forgotten even if the removal fails, so it is not tried again.
    std::filesystem::remove(s.earlierCacheFile, ec);
    s.earlierCacheFile.clear();
  }
}

// Folds absent text, broken JSON and JSON that is not an object, such as [1, 2], into one empty
// result, so Fetch simply moves on to its next choice.
std::optional<nlohmann::json> ReadObject(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

std::optional<nlohmann::json> ReadSource(const std::string& source) {
  if (source.empty()) return std::nullopt;
  const std::filesystem::path path(source);
  if (path.is_absolute()) return ReadObject(ReadFile(path));
  return ReadObject(engine::resources::LoadText(source));
}

ConfigOrigin Fetch() {
  State& s = S();
  if (auto fetched = ReadSource(s.source)) {
    // Replaces the values rather than merging: a key gone from the source falls back to the
    // caller's default. This must precede WriteCache, which writes out the state's values.
    s.values = std::move(*fetched);
    if (!s.cacheFile.empty()) WriteCache(s);
    return ConfigOrigin::Remote;
  }
  if (!s.cacheFile.empty()) {
    bool missing = false;
    std::optional<nlohmann::json> cached = ReadObject(ReadFile(s.cacheFile, &missing));
    // Not moved yet: what an older version cached is still the player's last known values.
    if (!cached && missing && !s.earlierCacheFile.empty())
      cached = ReadObject(ReadFile(s.earlierCacheFile));
    if (cached) {
      // Values from the earlier cache are used but not moved here; that waits for the next
      // successful read of the source.
      s.values = std::move(*cached);
      return ConfigOrigin::Cached;
    }
  }
  // Values from a previous fetch are dropped too, so what GetBool returns agrees with the reported
  // origin.
  s.values = nlohmann::json::object();
  return ConfigOrigin::Default;
}

}  // namespace

void RemoteConfig::SetSource(std::string source) {
  S().source = std::move(source);
}

void RemoteConfig::SetCacheFile(std::filesystem::path file, std::filesystem::path earlier) {
  S().cacheFile = std::move(file);
  S().earlierCacheFile = std::move(earlier);
}

void RemoteConfig::SetCustomUserId(std::string id) {
  S().userId = std::move(id);
}

const std::string& RemoteConfig::CustomUserId() {
  return S().userId;
}

void RemoteConfig::FetchConfigs(const UserAttributes& /*user*/, const AppAttributes& /*app*/) {
  engine::Engine& engine = engine::Engine::Current();
  // The system's id is known only once AddSystem returns, after the closure was made, so both
  // share a holder that is filled in afterwards.
  auto system = std::make_shared<engine::Engine::SystemId>(0);
  *system = engine.AddSystem(engine::Phase::Input, [&engine, system] {
    // Makes the system run once; without it the fetch would repeat each frame.
    engine.RemoveSystem(*system);
    // Fetch finishes before the event is raised, so a listener can already read the new values
    // with GetBool.
    const ConfigResponse response{Fetch()};
    FetchCompleted.Invoke(response);
  });
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) {
  const nlohmann::json& values = S().values;
  const auto it = values.find(key);
  // There is no conversion: 1 or "true" under the key also gives the default.
  if (it == values.end() || !it->is_boolean()) return defaultValue;
  return it->get<bool>();
}

void RemoteConfig::ResetStatics() {
  State& s = S();
  s.userId.clear();
  s.values = nlohmann::json::object();
  FetchCompleted.Clear();
}

}  // namespace vk::sdk
