#pragma once

#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/sdk/RemoteConfig.h"

namespace vk::services {

// The one remote switch, "hide_interstitial", fetched once at start. Its status is only reported
// (the developer key E); nothing in the game changes because of it.
class RemoteCheat {
 public:
  enum class CheatStatus { Off = 0, On = 1 };

  static constexpr const char* kHideInterstitialKey = "hide_interstitial";
  static constexpr const char* kCustomUserId = "some-user-id";

  static inline CheatStatus MoneyCheat = CheatStatus::Off;
  static inline engine::Event<> OnConfigLoaded;

  static RemoteCheat& Instance();

  void Launch(std::function<void()> callback = {});
  void ApplyRemoteSettings(const sdk::ConfigResponse& response);

  static const char* StatusName(CheatStatus status);

  static void ResetStatics();

 private:
  engine::Event<const sdk::ConfigResponse&>::Token token_ = 0;
};

}  // namespace vk::services
