#include "rewards/daily/DailyController.h"

#include <cmath>

#include "core/GameController.h"
#include "core/Offline.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"

namespace vk::rewards {

namespace {

using prefs::Prefs;
using services::AdsController;

int64_t NowMillis(const engine::Component& c) {
  return c.gameObject->GetEngine().wallClock.NowLocalMillis();
}

}  // namespace

void DailyController::OnCreate() {
  Instance() = this;
  // Only the calendar in use pays: while a scene is loaded again the old one is still there.
  videoRewards_.Subscribe([this](services::typeAdsReward type) {
    if (type == services::typeAdsReward::DailyRewardX2 && Instance() == this)
      GetRewardWithAds(kVideoFactor);
  });
}

void DailyController::OnDestroy() {
  videoRewards_.Unsubscribe();
  if (Instance() == this) Instance() = nullptr;
}

void DailyController::OnFirstFrame() {
  for (DailyRewardController* day : AllDailyReward)
    if (day) day->Setup();

  DaysCount = Prefs::GetInt(kDaysCountKey, 0);
  log::Info("DaysCount {}", DaysCount);
  if (DaysCount < 0 || DaysCount >= MaxDayCount) {
    log::Warn("DaysCount {} is outside the calendar of {} days; starting again at day 1", DaysCount,
              MaxDayCount);
    DaysCount = 0;
  }
  Prefs::SetInt(kDaysCountKey, DaysCount);
  Prefs::SaveOrRetryLater();

  const std::string stored = Prefs::GetString(kLastRewardDateKey, "");
  log::Info("LastRewardDate {}", stored);
  if (stored.size() >= 3) _tempLastDate = stored;
  CheckDue();
}

void DailyController::CheckDue() {
  // A reward already waiting stays as it is; nothing is stored yet on a first run before its
  // first save.
  if (rewardDue_ || !_tempLastDate || _tempLastDate->size() < 3) return;
  const int64_t now = NowMillis(*this);
  const std::optional<core::StoredTime> then = core::ReadStoredTime(*_tempLastDate, now);
  if (!then) {
    // Kept as it is: the saves write it back untouched.
    if (!reportedUnreadable_)
      log::Warn("LastRewardDate \"{}\" is not a date; no daily reward", *_tempLastDate);
    reportedUnreadable_ = true;
    LastRewardSec = 0;
    return;
  }
  LastRewardSec = static_cast<float>(static_cast<double>(now - then->localMillis) / 1000.0);
  // Written again in the form every culture reads alike, keeping the moment it stands for.
  if (then->fromCultureText) _tempLastDate = core::FormatCloseTime(then->localMillis);

  // The first run, and a clock set back before the stored date, show nothing.
  if (LastRewardSec < kMarkSeconds) return;
  marksAllowed_ = true;
  if (LastRewardSec > kPopUpSeconds) {
    rewardDue_ = true;
    transform->SetLocalScale({0, 0, 0});
    ShowButtons();
    if (DailyRewardPanel) {
      DailyRewardPanel->SetActive(true);
      tween::Scale(DailyRewardPanel->transform, 1.0f, kPanelSeconds);
    }
  }
  Mark();
}

// Makes each day plain first, which clears older marks. DaysCount is both the number of days taken
// and the index of the current one: at 2, days 0 and 1 are marked as past and day 2 as today.
void DailyController::Mark() {
  const int count = static_cast<int>(AllDailyReward.size());
  for (DailyRewardController* day : AllDailyReward)
    if (day) day->Plain();
  if (DaysCount < MaxDayCount && count >= DaysCount && DaysCount > 0)
    for (int i = 0; i < DaysCount; ++i)
      if (DailyRewardController* day = AllDailyReward[static_cast<size_t>(i)])
        day->ActiveYesterday();
  if (count > DaysCount && DaysCount >= 0)
    if (DailyRewardController* day = AllDailyReward[static_cast<size_t>(DaysCount)])
      day->ActiveToday();
}

void DailyController::ShowButtons() {
  if (dueMark) dueMark->SetActive(rewardDue_);
  if (GetReward_bt) GetReward_bt->SetActive(rewardDue_);
  if (ShowVideo_bt) ShowVideo_bt->SetActive(rewardDue_);
  if (ClosePanel_bt) ClosePanel_bt->SetActive(!rewardDue_);
}

void DailyController::OpenPanel() {
  if (!DailyRewardPanel) return;
  // After a first run or an unreadable date the panel still opens, but Mark is not called.
  if (marksAllowed_) Mark();
  ShowButtons();
  DailyRewardPanel->SetActive(true);
  tween::Scale(DailyRewardPanel->transform, 1.0f, kPanelSeconds);
}

void DailyController::ClosePanel() {
  // A due reward is only ever closed by taking it.
  if (rewardDue_ || !DailyRewardPanel) return;
  tween::Scale(DailyRewardPanel->transform, 0.0f, kPanelSeconds);
}

void DailyController::GetReward() {
  Take(1);
}

void DailyController::GetRewardWithAds(int kof) {
  Take(kof);
}

void DailyController::Take(int k) {
  // The panel's buttons and a late video must not pay a day twice.
  if (!rewardDue_) return;
  rewardDue_ = false;
  // The day moves on in the same commit as its reward (spins, seconds, gems, the travel owed).
  auto batch = Prefs::Batch();
  if (dueMark) dueMark->SetActive(false);
  if (DailyRewardPanel) tween::Scale(DailyRewardPanel->transform, 0.0f, kPanelSeconds);
  if (DaysCount >= 0 && DaysCount < static_cast<int>(AllDailyReward.size())) {
    if (const DailyRewardController* day = AllDailyReward[static_cast<size_t>(DaysCount)]) {
      const float value = day->valueReward;
      const int whole = static_cast<int>(value);
      switch (day->curTypeDaily) {
        case typeDaily::time_travel:
          if (AdsController::Instance())
            AdsController::Instance()->OpenTimeTravelWithoutAds(value * static_cast<float>(k));
          break;
        case typeDaily::x2_speed:
          AdsController::AddBoostSeconds(value * static_cast<float>(k));
          break;
        case typeDaily::spins:
          LuckySpinController::State().howSpin += k * whole;
          LuckySpinController::SaveSpins();
          break;
        case typeDaily::diamonds:
          core::GameController::AddGems(k * whole);
          break;
      }
    }
  }
  AddDays();
}

void DailyController::AddDays() {
  // Dropping the old date makes SavePrefs stamp the present moment, from which the next wait is
  // measured.
  _tempLastDate.reset();
  DaysCount += 1;
  if (DaysCount == MaxDayCount) DaysCount = 0;
  SavePrefs();
}

void DailyController::ShowVideo() {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  if (!ads->CanWatchVideo()) {
    ads->ShowNoInternetWindow();
    return;
  }
  AdsController::State().curAdsType = services::typeAdsReward::DailyRewardX2;
  ads->ShowVideoReward();
}

void DailyController::SavePrefs() {
  Prefs::SetInt(kDaysCountKey, DaysCount);
  if (!_tempLastDate || _tempLastDate->size() < 4) {
    // Remembered, so that later saves of this run keep the moment of the reward (or of the
    // first save) instead of moving it to each pause.
    _tempLastDate = core::FormatCloseTime(NowMillis(*this));
  }
  Prefs::SetString(kLastRewardDateKey, *_tempLastDate);
  Prefs::SaveOrRetryLater();
}

// A day can come due while the game sleeps in the background or sits behind another window,
// not only between two starts.
void DailyController::OnAppPause(bool paused) {
  if (paused)
    SavePrefs();
  else
    CheckDue();
}

void DailyController::OnAppFocus(bool hasFocus) {
  if (hasFocus)
    CheckDue();
  else
    SavePrefs();
}

void DailyController::OnAppQuit() {
  SavePrefs();
}

}  // namespace vk::rewards
