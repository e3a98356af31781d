#pragma once

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "services/AdsController.h"

namespace vk::ui {
class Text;
class Image;
}  // namespace vk::ui

namespace vk::rewards {

// The offline window of the main screen: what the player earned while away, and the three ways
// to collect it. It lives on the controller object beside the main-screen controller.
class OfflineEarnings : public engine::Component {
 public:
  // This scene's, while it lives.
  static OfflineEarnings*& Instance() { return core::Game().Current<OfflineEarnings>(); }

  // The gem collect's price.
  static constexpr int kGemPrice = 5;
  // What the plain, the gem and the video collect pay, in rewards.
  static constexpr int kPlainFactor = 1;
  static constexpr int kGemFactor = 5;
  static constexpr int kVideoFactor = 2;

  float reward = 0;

  engine::GameObject* offlineWindow = nullptr;
  ui::Image* offlineWindowBg = nullptr;
  engine::GameObject* offlineEarnCloseBt = nullptr;
  ui::Text* timeText = nullptr;
  ui::Text* howMuchEarnText = nullptr;
  ui::Text* howMuchEarnTextInButton = nullptr;
  ui::Text* howGetWithVideoText = nullptr;
  ui::Text* maxOfflineTimeText = nullptr;
  ui::Text* maxOfflineGearText = nullptr;

  OfflineEarnings();

  void CheckOfflineEarnedMoney();
  static float HowMuchReward(float time);
  void GetOfllineReward(int a);
  void GetOfllineRewardWithGems(int a);
  void GetRewardWithAds();
  void InvokeActiveCloseBt();
  void SavePrefs();

  // The window counts as closed only at scale exactly zero (it may still be shrinking).
  bool WindowClosed() const;
  // A reward is on screen and not collected yet.
  bool RewardPending() const { return rewardPending_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppQuit() override;

 private:
  // Our handler of the ad controller's video rewards, taken off when we go.
  services::AdsController::RewardSubscription videoRewards_;
  void OpenWindow();
  void CloseWindow();
  void FadeBackdrop(float alpha, float seconds);

  bool rewardPending_ = false;
  bool paused_ = false;
};

}  // namespace vk::rewards
