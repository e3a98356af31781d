#pragma once

#include <array>
#include <string>

#include "core/GameState.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "rewards/spin/SpinPrizes.h"
#include "services/AdsController.h"

namespace vk::ui {
class Image;
class Text;
}  // namespace vk::ui

namespace vk::rewards {

// The prize wheel on its sliding window. A turn uses a held spin; without one it is had for a
// video or for five gems. The wheel turns for four seconds and the prize can be taken or doubled
// with a video.
class LuckySpinController : public engine::Component {
 public:
  static constexpr const char* kHowSpinKey = "howSpin";
  static constexpr const char* kCountTurnedKey = "countTurned";
  // The resting angle of a turn paid for and not granted yet, saved with the spin it used:
  // granted at the next start when the game ended mid-turn.
  static constexpr const char* kPrizeOwedKey = "spinPrizeOwed";
  static constexpr int kSpinGemPrice = 5;
  static constexpr float kTurnSeconds = 4;
  // Up to this many counted turns the second spin sector is always drawn again.
  static constexpr int kGenerousTurns = 100;

  // This scene's, while it lives.
  static LuckySpinController*& Instance() { return core::Game().Current<LuckySpinController>(); }
  // The wheel's figures of this scene.
  struct Counters {
    int howSpin = 1;
    int countTurned = 0;
    int kofReward = 1;
  };
  static Counters& State() { return core::Game().Of<Counters>(); }

  // --- scene objects
  engine::Transform* spinGO = nullptr;
  engine::GameObject* window_main = nullptr;
  engine::RectTransform* window_main_rt = nullptr;
  ui::Image* black_bg = nullptr;
  engine::GameObject* spin_bt = nullptr;
  ui::Text* spin_bt_text = nullptr;
  engine::GameObject* spin_diamonds_bt = nullptr;
  engine::GameObject* AdIcon = nullptr;
  ui::Text* counterSpin_text = nullptr;
  engine::GameObject* x2RewardPanel = nullptr;
  ui::Image* icoLink = nullptr;
  ui::Text* howMuchlabel = nullptr;
  engine::GameObject* luckySpin_youwin_Panel = nullptr;
  ui::Text* luckySpin_youwin_Text = nullptr;
  std::string icoForTimeTravel = "ico_time";
  std::string icoForX2Speed = "ico_speed";
  std::string icoForDiamonds = "ico_diamond";
  std::string icoForFreeSpin = "ico_spin";

  // --- the turn
  bool _isStarted = false;
  std::array<float, 12> _sectorsAngles = kSectorsAngles;
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  engine::Vector3 startAngle{};
  float valueRewardForLabel = 0;
  std::string tempReward;

  void OpenWinow();
  void CloseWindow();
  void TurnWheel();
  void GetSpinWithGems();
  void StartSpin();
  void GetReward();
  void GetRewardX2();
  void GiveAwardByAngle();
  void CloseYouWinPanel();
  void RefreshInfo();
  // Writes the spins held and the turns counted; every grant of spins saves at once.
  static void SaveSpins();
  // Turns bought elsewhere (the gem shop's spin items), saved at once: in the buyer's batch when
  // one is open, so the price and the turns are one commit.
  static void AddSpins(int spins);

  void OnCreate() override;
  void OnFirstFrame() override;
  void FixedTick() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppQuit() override;

 private:
  // Our handler of the ad controller's video rewards, taken off when we go.
  services::AdsController::RewardSubscription videoRewards_;
  engine::Routine CounterLoop();
  void OpenYouWinPanel();
  // Grants the prize of a resting angle times the factor, in one commit; returns its number.
  int GrantPrize(int resting, int factor);
  float DrawSector();
  void SavePrefs();
  void SetButtonsShown(bool shown);

  // A prize is on offer and not granted yet: a doubling video closed before its end gives the
  // offer back instead of losing it.
  bool prizeOnOffer_ = false;
  engine::Event<const std::string&>::Token hiddenToken_ = 0;
};

}  // namespace vk::rewards
