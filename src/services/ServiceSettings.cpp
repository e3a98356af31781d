/*
 * Reads one JSON file into two separate results, the service addresses and the web limits. Both
 * loaders hand a reader to FromFile, which parses the text on every call and turns a failure into
 * default values. The overrides are laid over the addresses last, so a change to them shows at the
 * next LoadServiceSettings.
 */
#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace vk::services {
namespace {

struct Overrides {
  std::optional<std::string> geo;
  std::optional<std::string> support;
};
Overrides& RunOverrides() {
  static Overrides overrides;
  return overrides;
}

// The settings file as one JSON object, or a log line naming what `use` falls back to.
template <typename Read>
auto FromFile(const char* use, Read read) -> decltype(read(nlohmann::json{})) {
  using Settings = decltype(read(nlohmann::json{}));
  const std::optional<std::string> text = engine::resources::LoadText("Settings/services");
  if (!text) {
    log::Warn("services: no Settings/services.json, {}", use);
    return Settings{};
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
    // The readers' at() and get() throw on a missing key or a wrong type, and the catch below then
    // returns a default object. A result is therefore taken whole or not at all: without
    // productName, a valid geoBaseUrl is dropped too.
    return read(j);
  } catch (const std::exception& e) {
    log::Warn("services: Settings/services.json is broken ({}), {}", e.what(), use);
    return Settings{};
  }
}

}  // namespace

ServiceSettings LoadServiceSettings() {
  ServiceSettings settings =
      FromFile("no outside service is configured", [](const nlohmann::json& j) {
        ServiceSettings s;
        s.geoBaseUrl = j.at("geoBaseUrl").get<std::string>();
        s.supportBaseUrl = j.at("supportBaseUrl").get<std::string>();
        s.advertisingIdHelpUrl = j.at("advertisingIdHelpUrl").get<std::string>();
        s.productName = j.at("productName").get<std::string>();
        s.remoteConfig = j.at("remoteConfig").get<std::string>();
        return s;
      });
  // Applied after the file, so they hold even when it is missing or broken; an unset one keeps the
  // loaded value.
  const Overrides& o = RunOverrides();
  if (o.geo) settings.geoBaseUrl = *o.geo;
  if (o.support) settings.supportBaseUrl = *o.support;
  return settings;
}

web::WebSettings LoadWebSettings() {
  return FromFile("using the default timeouts", [](const nlohmann::json& j) {
    const nlohmann::json& w = j.at("web");
    web::WebSettings s;
    s.connectTimeoutSeconds = w.at("connectTimeoutSeconds").get<double>();
    s.requestTimeoutSeconds = w.at("requestTimeoutSeconds").get<double>();
    s.maxBodyBytes = w.at("maxBodyBytes").get<size_t>();
    // The throw lands in FromFile's catch, so a single zero timeout brings back all three
    // defaults.
    if (s.connectTimeoutSeconds <= 0 || s.requestTimeoutSeconds <= 0 || s.maxBodyBytes == 0)
      throw std::runtime_error("timeouts and the body cap must be positive");
    return s;
  });
}

void SetServiceOverrides(std::optional<std::string> geoBaseUrl,
                         std::optional<std::string> supportBaseUrl) {
  // Both are replaced at once: passing nullopt removes an earlier override.
  RunOverrides() = {std::move(geoBaseUrl), std::move(supportBaseUrl)};
}

}  // namespace vk::services
