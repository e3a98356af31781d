#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace vk::guns {
class UiUpgradeContainer;
}
namespace vk::ui {
class Text;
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
// A feature writes what its video is for into curAdsType and asks for a video; the reward is
// decided from that alone when the ads layer says the video was watched to its end.
class AdsController : public engine::Component {
 public:
  static constexpr const char* kHowMuchAdsShowenKey = "HowMuchAdsShowen";
  static constexpr float kLoadRetrySeconds = 3.0f;
  static constexpr float kReadinessPollSeconds = 1.0f;

  static inline AdsController* Instance = nullptr;
  static inline typeAdsReward curAdsType = typeAdsReward::Time_Trevel;
  static inline std::function<void()> _showVideoCallback;
  static inline int HowMuchAdsShowen = 0;
  static inline bool adsIsLoaded = false;
  static inline std::string rewardedAdUnitId;
  static inline std::string interstitialAdUnitId;
  // Receivers that live with features built elsewhere; they set these when they start.
  // The offline window pays its reward times the given factor.
  static inline std::function<void(int)> onOfflineReward;
  // The gem shop opens at the top of its list.
  static inline std::function<void()> onOpenStore;

  engine::GameObject* noInternet_window = nullptr;
  engine::GameObject* blackScreen = nullptr;
  engine::GameObject* buymoreWindow = nullptr;
  guns::UiUpgradeContainer* _AmmoUpgrade = nullptr;
  ui::Text* costUpgrade = nullptr;
  engine::GameObject* ammoUpgradePanel_money = nullptr;
  engine::GameObject* ammoUpgradePanel_ads = nullptr;
  // Where the ads layer draws the ad over the game (the canvas).
  engine::Transform* adsOverlayParent = nullptr;

  bool _sdksLaunched = false;
  bool CanCloseLoader = false;

  bool CanWatchVideo() const;
  bool CanWatchInterstitial() const;
  bool IsRewardedReady() const { return CanWatchVideo(); }
  bool IsInterstitialReady() const { return CanWatchInterstitial(); }

  void ShowVideoReward();
  void ShowVideoReward(std::function<void()> callback);
  void ShowRewardedVideo() { ShowVideoReward(); }
  void ShowInterstitial();
  void LoadRewardedAd();
  void LoadInterstitial();

  void GetDiamondsAds();
  void GetOfflineReward();
  void GetUpgradeAmmo();
  void RefreshInfoAmmo();
  void RefreshAmmoUpgradePanel() { RefreshInfoAmmo(); }

  // The message a "tested" entry point shows when no video is ready.
  void ShowNoInternetWindow();
  void CloseNoNInternet_window();
  // The not-enough-gems window over the dark backdrop.
  void OpenBuyMoreWindow();
  void CloseBuymoreWindow();

  // Start-up after the country is known: the consent window for a European first start (the
  // SDKs start when it closes), the SDKs at once for everyone else.
  void GDPRSwitch();
  void UpdateGDPRSettings();
  void LaunchSDKs();
  void InitAds();
  void RewardedVideoCallback();
  void ShownInterstitialCallback();
  void CheckHowMuchAdsShowen();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  engine::Routine checkLoadedAds();
  void RegisterAdEvents();
  void UnregisterAdEvents();
  static void RestoreMusic();
  void SendViewEvents(const char* kind);

  std::vector<std::function<void()>> unsubscribe_;
  engine::Event<>::Token refreshToken_ = 0;
};

}  // namespace vk::services
