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

ServiceSettings FromFile() {
  ServiceSettings settings;
  const std::optional<std::string> text = engine::resources::LoadText("Settings/services");
  if (!text) {
    log::Warn("services: no Settings/services.json, no outside service is configured");
    return settings;
  }
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  try {
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
    settings.geoBaseUrl = j.at("geoBaseUrl").get<std::string>();
    settings.supportBaseUrl = j.at("supportBaseUrl").get<std::string>();
    settings.advertisingIdHelpUrl = j.at("advertisingIdHelpUrl").get<std::string>();
    settings.productName = j.at("productName").get<std::string>();
    settings.remoteConfig = j.at("remoteConfig").get<std::string>();
  } catch (const std::exception& e) {
    log::Warn("services: Settings/services.json is broken ({}), no outside service is configured",
              e.what());
    return ServiceSettings{};
  }
  return settings;
}

}  // namespace

ServiceSettings LoadServiceSettings() {
  ServiceSettings settings = FromFile();
  const Overrides& o = RunOverrides();
  if (o.geo) settings.geoBaseUrl = *o.geo;
  if (o.support) settings.supportBaseUrl = *o.support;
  return settings;
}

void SetServiceOverrides(std::optional<std::string> geoBaseUrl,
                         std::optional<std::string> supportBaseUrl) {
  RunOverrides() = {std::move(geoBaseUrl), std::move(supportBaseUrl)};
}

}  // namespace vk::services
