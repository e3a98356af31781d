#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/GameObject.h"
#include "rewards/daily/DailyRewardController.h"
#include "services/AdsController.h"

namespace vk::rewards {

// The calendar of daily rewards. More than 86 000 s after the last reward was taken it pops up
// at start; each taking moves it on by exactly one day, and after the last day it starts again.
class DailyController : public engine::Component {
 public:
  static constexpr const char* kDaysCountKey = "DaysCount";
  static constexpr const char* kLastRewardDateKey = "LastRewardDate";
  static constexpr float kPopUpSeconds = 86000;
  static constexpr float kMarkSeconds = 3;
  static constexpr float kPanelSeconds = 0.3f;
  static constexpr int kVideoFactor = 2;

  // This scene's, while it lives.
  static DailyController*& Instance() { return core::Game().Current<DailyController>(); }

  std::vector<DailyRewardController*> AllDailyReward;
  engine::GameObject* DailyRewardPanel = nullptr;
  // Shown while today's reward is due (take and double); otherwise the panel only closes.
  engine::GameObject* GetReward_bt = nullptr;
  engine::GameObject* ShowVideo_bt = nullptr;
  engine::GameObject* ClosePanel_bt = nullptr;
  // The calendar button's mark: a reward is waiting.
  engine::GameObject* dueMark = nullptr;
  int DaysCount = 0;
  int MaxDayCount = 15;
  std::optional<std::string> _tempLastDate;
  float LastRewardSec = 0;

  void GetReward();
  void ShowVideo();
  void AddDays();
  void GetRewardWithAds(int kof);
  void SavePrefs();
  // The main screen's calendar button: the calendar as it stands, to look at.
  void OpenPanel();
  void ClosePanel();

  // Today's reward can be taken in this run.
  bool RewardDue() const { return rewardDue_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool hasFocus) override;
  void OnAppQuit() override;

 private:
  // Our handler of the ad controller's video rewards, taken off when we go.
  services::AdsController::RewardSubscription videoRewards_;
  void Take(int k);
  // Marks the calendar, and pops it up when the day has come, from the stored moment.
  void CheckDue();
  void Mark();
  void ShowButtons();

  bool rewardDue_ = false;
  bool marksAllowed_ = false;
  bool reportedUnreadable_ = false;
};

}  // namespace vk::rewards
