#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace vk::ui {
class Text;
class Image;
}  // namespace vk::ui

namespace vk::services {

// What a rewarded video is for; the dispatch pays the matching reward when the video ends.
enum class typeAdsReward : int {
  Time_Travel = 0,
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

  // This scene's, while it lives.
  static AdsController*& Instance() { return core::Game().Current<AdsController>(); }
  // What the scene's videos are doing: the reward pending for the video asked for, the boost
  // reservoir, and the count of videos shown.
  struct Videos {
    typeAdsReward curAdsType = typeAdsReward::Time_Travel;
    std::function<void()> _showVideoCallback;
    int HowMuchAdsShowen = 0;
    bool adsIsLoaded = false;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    // Seconds of boost left, without a cap. Kept in the store as it drains, so what was bought
    // or won outlives a quit. It may end a fraction of a frame below zero.
    float curTimeX2Speed = 0;
    // Whole seconds of boost last written, so the draining reservoir is written once a second.
    int storedBoostSecond_ = 0;
    // A video watched to its end, with what it was for: the features that pay such a reward
    // subscribe when they are created and leave when they go, and each pays only its own types
    // (the offline window, the gallery's x4 and revive, the tap offer, the wheel, the box, the
    // calendar). Raised once per video of every type the controller does not pay itself.
    engine::Event<typeAdsReward> rewarded;
  };
  static Videos& State() { return core::Game().Of<Videos>(); }
  // A feature's hold on the scene's video rewards.
  class RewardSubscription : public core::StateSubscription<typeAdsReward> {
   public:
    RewardSubscription()
        : StateSubscription([](core::GameState& state) -> engine::Event<typeAdsReward>& {
            return state.Of<Videos>().rewarded;
          }) {}
  };
  // The gem shop opens at the top of its list.
  static inline std::function<void()> onOpenStore;

  engine::GameObject* noInternet_window = nullptr;
  engine::GameObject* blackScreen = nullptr;
  engine::GameObject* buymoreWindow = nullptr;
  // Where the ads layer draws the ad over the game (the canvas).
  engine::Transform* adsOverlayParent = nullptr;

  bool _sdksLaunched = false;
  bool CanCloseLoader = false;

  // --- speed boost and time travel (defined in progression/)
  static constexpr const char* kBoostSecondsKey = "curTimeX2Speed";
  // The seconds of a time travel given or paid for and not collected yet; paid at the next start
  // if the game ended before the collect.
  static constexpr const char* kTimeTravelOwedKey = "timeTrevelOwed";
  // The time travel that only a video buys; any other amount is paid without one.
  static constexpr double kVideoTimeTravelSeconds = 300;
  static constexpr float kTimeTravelAnimSeconds = 3;
  static constexpr int kSpeedBoostGems = 5;
  static constexpr float kSpeedBoostSeconds = 60;
  float maxTimeX2Speed = 300;  // what the slider shows as full; not a cap
  engine::GameObject* speedBoost_window = nullptr;
  ui::Image* speed_x2_black_screen = nullptr;
  ui::Image* sliderSpeed = nullptr;
  engine::GameObject* speedBoost_Button = nullptr;
  double tempSecTimeTravel = 0;
  engine::GameObject* timeTravel_window = nullptr;
  ui::Text* timeTravel_sec_text = nullptr;
  ui::Image* timeTravel_bt = nullptr;
  engine::Color timeTravel_bt_ads{0.65f, 0.42f, 1, 1};        // the video look
  engine::Color timeTravel_bt_noads{0.36f, 0.84f, 0.54f, 1};  // the plain look
  engine::GameObject* timeTravel_bt_videoIcon = nullptr;      // shown with the video look
  engine::GameObject* timeTravel_close_bt = nullptr;
  engine::GameObject* timeTravel_shop_bt = nullptr;  // more time travel for gems, beside the close
  engine::GameObject* timeTravel_window_anim = nullptr;
  engine::GameObject* timeTravel_window_get = nullptr;
  ui::Text* timeTravel_window_get_text = nullptr;
  ui::Text* timeTravel_window_howMuch_get_text = nullptr;
  bool animState = false;
  float timeAnim = 0;

  void OpenSpeedBoost_window();
  void CloseSpeedBoost_window();
  void GetSpeedBoost();
  void GetSpeedBoostWithGems();
  void OpenTimeTravel(float sec);
  void OpenTimeTravelWithoutAds(float sec);
  void OpenTimeTravelWithDiamonds(double sec, int _diamonds);
  void GetTimeTravel(float _sec);
  void CloseTimeTravel();
  void GetAward();
  // The boosts' share of the frame: the travelling animation, then the boost reservoir.
  void UpdateBoosts(float dt);
  // What the dispatch does for the two boost videos.
  void StartTimeTravelAnimation();
  void AddSpeedBoostFromVideo();
  // Adds boost seconds and writes them with the next save (a caller's batch, or at once).
  static void AddBoostSeconds(float seconds);
  // A quit pays the time travel the player was given or paid for, as the result window would.
  void SettleTimeTravel();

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

  // A tested entry point: the video for `type`, or the no-internet window when none is ready.
  void ShowTestedVideo(typeAdsReward type);
  void GetDiamondsAds();
  void GetOfflineReward();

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

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void AfterTick() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppQuit() override;

 private:
  void ShowTimeTravelOffer(double seconds, const std::string& prefix, double shown);
  // The boost seconds and the time travel owed, into the store (saved by the caller).
  static void StoreBoostSeconds();
  void OweTimeTravel(double seconds);
  void LoadBoosts();
  // A time travel that no video gates, or one whose video was watched, until it is collected.
  double owedTimeTravel_ = 0;
  engine::Routine checkLoadedAds();
  void RegisterAdEvents();
  void UnregisterAdEvents();
  static void RestoreMusic();
  void SendViewEvents(const char* kind);

  std::vector<std::function<void()>> unsubscribe_;
  // What the last ask for a video answered, so the log says only when that changes.
  mutable std::optional<bool> lastVideoReady_;
};

}  // namespace vk::services
