#pragma once

#include <functional>

#include "platform/engine/Engine.h"

namespace vk::guns {
class UiUpgradeContainer;
}

namespace vk::services {

// What a rewarded video is for; the dispatch pays the matching reward when the video ends.
enum class typeAdsReward : int {
  Time_Trevel = 0,
  X2_Speed = 1,
  Offline_Reward = 2,
  Upgrade_Ammo = 3,
  Upgrade_Party = 4,
  Upgrade_Anny = 5,
  Reward_Fly = 6,
  Spin = 7,
  FiveDiamonds = 8,
  X2_Reward_LuckySpin = 9,
  prestigeX2 = 10,
  DailyRewardX2 = 11,
  ShootingGalleryX4 = 12,
  ShootingGalleryRevive = 13,
  Callback = 14,
};

// The one place the game shows videos and pays for them, and the owner of the shared windows.
// Until the ad layer is in, no video is ever ready, so every feature that asks for one takes its
// "no video" path.
class AdsController : public engine::Component {
 public:
  static inline AdsController* Instance = nullptr;
  static inline typeAdsReward curAdsType = typeAdsReward::Time_Trevel;

  engine::GameObject* noInternet_window = nullptr;
  engine::GameObject* blackScreen = nullptr;
  engine::GameObject* buymoreWindow = nullptr;
  guns::UiUpgradeContainer* _AmmoUpgrade = nullptr;

  bool IsRewardedReady() const { return false; }
  bool IsInterstitialReady() const { return false; }
  void ShowRewardedVideo() {}
  void ShowInterstitial() {}
  // The tap-value panel redraws from the wallet; it arrives with the ad layer.
  void RefreshAmmoUpgradePanel() {}
  // The not-enough-gems window over the dark backdrop.
  void OpenBuyMoreWindow() {
    if (blackScreen) blackScreen->SetActive(true);
    if (buymoreWindow) buymoreWindow->SetActive(true);
  }

  void Awake() override { Instance = this; }
  static void ResetStatics() {
    Instance = nullptr;
    curAdsType = typeAdsReward::Time_Trevel;
  }
};

}  // namespace vk::services
