#pragma once

#include <optional>
#include <string>

#include "platform/web/WebClient.h"

namespace vk::services {

// The build's addresses of the outside services, from assets/Settings/services.json. The country
// service and the support endpoint ship empty: a build that names none never goes on the network
// for them. A run may point them elsewhere (--geo-url, --support-url).
struct ServiceSettings {
  std::string geoBaseUrl;
  std::string supportBaseUrl;
  std::string advertisingIdHelpUrl;
  std::string productName = "Voskara";
  std::string remoteConfig = "Settings/remote_config";
};

// A missing or broken file gives the defaults above and one log line; the run's overrides win.
ServiceSettings LoadServiceSettings();

// The "web" object of the same file: timeouts and the body cap of every request.
web::WebSettings LoadWebSettings();

// Overrides for the whole run (the command line). They belong to the process, not to a scene.
void SetServiceOverrides(std::optional<std::string> geoBaseUrl,
                         std::optional<std::string> supportBaseUrl);

}  // namespace vk::services
