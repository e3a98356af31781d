/*
 * Reads one on/off switch from the remote config and tells listeners when a fresh value has
 * arrived. Launch subscribes to the fetch and starts it; ApplyRemoteSettings then sets MoneyCheat
 * and invokes OnConfigLoaded, but only for values fetched remotely.
 */
#include "services/RemoteCheat.h"

#include "platform/log/Log.h"
#include "services/ServiceSettings.h"

namespace vk::services {

RemoteCheat& RemoteCheat::Instance() {
  static RemoteCheat instance;
  return instance;
}

void RemoteCheat::Launch(std::function<void()> callback) {
  if (callback) OnConfigLoaded.Add(std::move(callback));
  // The old subscription goes first, so launching twice does not apply one response twice.
  if (token_) sdk::RemoteConfig::FetchCompleted.Remove(token_);
  // Added before FetchConfigs, so a response that comes at once is still heard.
  token_ = sdk::RemoteConfig::FetchCompleted.Add(
      [this](const sdk::ConfigResponse& response) { ApplyRemoteSettings(response); });
  sdk::RemoteConfig::SetSource(LoadServiceSettings().remoteConfig);
  sdk::RemoteConfig::SetCustomUserId(kCustomUserId);
  sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
}

void RemoteCheat::ApplyRemoteSettings(const sdk::ConfigResponse& response) {
  switch (response.requestOrigin) {
    case sdk::ConfigOrigin::Remote:
      log::Info("New settings loaded this session; update values accordingly.");
      // A missing key gives Off. The value is set before OnConfigLoaded runs, so listeners read
      // the new one.
      MoneyCheat = sdk::RemoteConfig::GetBool(kHideInterstitialKey, false) ? CheatStatus::On
                                                                           : CheatStatus::Off;
      log::Info("remote switch {} {}", kHideInterstitialKey, StatusName(MoneyCheat));
      OnConfigLoaded.Invoke();
      break;
    // Cached and default responses leave MoneyCheat alone and invoke nothing, so a caller must not
    // wait on its callback.
    case sdk::ConfigOrigin::Cached:
      log::Info("No settings loaded this session; using cached values from a previous session.");
      break;
    case sdk::ConfigOrigin::Default:
      log::Info("No settings loaded this session; using default values.");
      break;
  }
}

const char* RemoteCheat::StatusName(CheatStatus status) {
  return status == CheatStatus::On ? "On" : "Off";
}

void RemoteCheat::ResetStatics() {
  MoneyCheat = CheatStatus::Off;
  OnConfigLoaded.Clear();
  Instance().token_ = 0;
  sdk::RemoteConfig::ResetStatics();
}

}  // namespace vk::services
