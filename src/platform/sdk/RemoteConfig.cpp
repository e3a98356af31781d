#include "platform/sdk/RemoteConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Files.h"

namespace vk::sdk {
namespace {

struct State {
  std::string source;
  std::filesystem::path cacheFile;
  std::string userId;
  nlohmann::json values = nlohmann::json::object();
};
State& S() {
  static State state;
  return state;
}

// Far above any set of switches; a bigger file is not ours.
constexpr size_t kMaxConfigBytes = 1u << 20;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  auto text = prefs::files::ReadRegular(path, kMaxConfigBytes);
  if (text) return std::move(text).value();
  if (text.code() == prefs::files::ReadError::Refused)
    log::Warn("remote config: {} {}", path.string(), text.error());
  return std::nullopt;
}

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
    s.values = std::move(*fetched);
    if (!s.cacheFile.empty()) {
      if (auto written = prefs::files::WriteWhole(s.cacheFile, s.values.dump() + '\n'); !written)
        log::Warn("remote config: cannot write the cache: {}", written.error());
    }
    return ConfigOrigin::Remote;
  }
  if (!s.cacheFile.empty()) {
    if (auto cached = ReadObject(ReadFile(s.cacheFile))) {
      s.values = std::move(*cached);
      return ConfigOrigin::Cached;
    }
  }
  s.values = nlohmann::json::object();
  return ConfigOrigin::Default;
}

}  // namespace

void RemoteConfig::SetSource(std::string source) {
  S().source = std::move(source);
}

void RemoteConfig::SetCacheFile(std::filesystem::path file) {
  S().cacheFile = std::move(file);
}

void RemoteConfig::SetCustomUserId(std::string id) {
  S().userId = std::move(id);
}

const std::string& RemoteConfig::CustomUserId() {
  return S().userId;
}

void RemoteConfig::FetchConfigs(const UserAttributes& /*user*/, const AppAttributes& /*app*/) {
  engine::Engine& engine = engine::Engine::Current();
  auto system = std::make_shared<engine::Engine::SystemId>(0);
  *system = engine.AddSystem(engine::Phase::Input, [&engine, system] {
    engine.RemoveSystem(*system);
    const ConfigResponse response{Fetch()};
    FetchCompleted.Invoke(response);
  });
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) {
  const nlohmann::json& values = S().values;
  const auto it = values.find(key);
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
