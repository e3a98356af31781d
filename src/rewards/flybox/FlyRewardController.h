#pragma once

#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "services/AdsController.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui

namespace vk::rewards {

// The reward box that flies across the main screen about once a minute while a video can be
// shown. A tap on it opens the pickup window: one of four rewards, plain or three times over
// after a video. The kind rotates from box to box.
class FlyRewardController : public engine::Component {
 public:
  enum class typeFlyReward : int { money = 0, diamond = 1, timeTravel = 2, xTap = 3 };

  static constexpr float kMoneySeconds = 300;
  static constexpr int kGems = 3;
  static constexpr float kTimeTravelSeconds = 30;
  static constexpr float kTapBoostSeconds = 15;
  static constexpr int kTapBoost = 100;
  static constexpr float kFlightSeconds = 60;
  static constexpr float kBoxScale = 1.6f;
  static constexpr const char* kBoxTag = "flyBox";

  // This scene's, while it lives.
  static FlyRewardController*& Instance() { return core::Game().Current<FlyRewardController>(); }
  // --- scene objects
  engine::GameObject* flyReward_box = nullptr;
  std::vector<engine::Transform*> startPivots;
  std::vector<engine::Transform*> endPivots;
  engine::GameObject* model_ico_money = nullptr;
  engine::GameObject* model_ico_diamond = nullptr;
  engine::GameObject* model_ico_timeTravel = nullptr;
  engine::GameObject* model_ico_xTap = nullptr;
  engine::GameObject* flyReward_window_pickup = nullptr;
  engine::GameObject* flyReward_window_offer = nullptr;
  ui::Image* large_icon = nullptr;
  std::string large_ico_money = "ico_coin";
  std::string large_ico_diamond = "ico_diamond";
  std::string large_ico_timeTravel = "ico_time";
  std::string large_ico_xTap = "ico_tap_badge";
  ui::Text* flyReward_text_offer = nullptr;
  ui::Text* flyReward_tmpro = nullptr;
  ui::Image* fiilAmmoTimeIndicator = nullptr;

  // --- state
  bool animState = false;
  typeFlyReward curTypeFlyReward = typeFlyReward::money;
  int curIndexTypeReward = 0;
  // The tap boost starts empty, so a new screen never taps at a hundred times.
  float curTimeAmmo = 0;
  float maxTimeAmmo = 1;

  // The box cycle: one turn every 51 to 75 s, each arming the next. Started once with the scene.
  void StartFlyBoxAnim();
  void flyBoxEndAnim();
  void ClickByBox();
  void GetFlyReward();
  void ClickFlyRewardPickup();
  void GetFlyRewardPickup(int _kof);
  void GetRewardFly();
  void CloseRewardWindow();
  void CloseFlyReward() {}

  bool PickupShowing() const;
  // The pickup window's texts and icon for the current kind, in the player's language.
  void SetPickupTexts();

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnDestroy() override;
  // A gift on offer when the game closes is the player's: its plain reward is paid.
  void OnAppQuit() override;

 private:
  // Our handler of the ad controller's video rewards, taken off when we go.
  services::AdsController::RewardSubscription videoRewards_;
  engine::Routine BoxCycle();
  void BoxTurn();
  void ShowOnlyModel(typeFlyReward kind);
  void CloseWindows();
  static float MoneyReward(int factor);
  static void PayMoney(int factor);

  bool cycleStarted_ = false;
};

// Turns a release of the finger over the box into a tap on it. A window or panel drawn over the
// box takes the touch instead, as it would a finger.
class FlyBoxClick : public engine::Component {
 public:
  void Tick() override;
};

}  // namespace vk::rewards
