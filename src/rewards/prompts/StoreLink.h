#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk::rewards {

// The build's store page settings (assets/Settings/store.json): the store's host and the
// application's package identifier.
struct StoreSettings {
  std::string host;
  std::string packageId;
};

// A missing or broken file, or a host or identifier that is not a plain name, gives nothing and
// one log line; the prompts then share the text without a link and open nothing.
std::optional<StoreSettings> ParseStoreSettings(std::string_view json);
std::optional<StoreSettings> LoadStoreSettings();

// "https://" host "/store/apps/details?id=" package.
std::string StoreLink(const StoreSettings& settings);

// The link of this build, read once; empty when the settings are unusable.
const std::string& CurrentStoreLink();
void ResetStoreLinkCache();

}  // namespace vk::rewards
