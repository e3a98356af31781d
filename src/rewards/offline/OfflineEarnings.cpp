#include "rewards/offline/OfflineEarnings.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameController.h"
#include "core/Offline.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/culture/Culture.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::rewards {

namespace {

using core::FormatCloseTime;
using core::GameController;
using core::kTimeWhenCloseKey;
using core::SecondsSinceClose;
using core::UiController;
using localization::LocalizationController;
using prefs::Prefs;
using services::AdsController;

constexpr float kMinAwaySeconds = 10;
constexpr float kTweenSeconds = 0.2f;
constexpr float kBackdropAlpha = 0.8f;
constexpr float kCloseButtonDelay = 2.5f;

void SetText(ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

std::string Highlight(std::string_view key, const std::string& value) {
  return LocalizationController::GetTranslate(key) + "\n<color=#3E5E69>" + value + "</color>";
}

}  // namespace

OfflineEarnings::OfflineEarnings() {
  RegisterInvokable("InvokeActiveCloseBt", [this] { InvokeActiveCloseBt(); });
}

void OfflineEarnings::OnCreate() {
  Instance() = this;
  // The video doubles the reward. Only the window in use pays: while a scene is loaded again
  // the old one is still there.
  videoRewards_.Subscribe([this](services::typeAdsReward type) {
    if (type == services::typeAdsReward::Offline_Reward && Instance() == this) GetOfllineReward(2);
  });
}

void OfflineEarnings::OnFirstFrame() {
  CheckOfflineEarnedMoney();
}

void OfflineEarnings::OnDestroy() {
  videoRewards_.Unsubscribe();
  if (Instance() == this) Instance() = nullptr;
}

void OfflineEarnings::OnAppPause(bool paused) {
  paused_ = paused;
  if (paused)
    SavePrefs();
  else
    CheckOfflineEarnedMoney();
}

void OfflineEarnings::OnAppFocus(bool hasFocus) {
  if (!hasFocus) {
    SavePrefs();
    return;
  }
  // Focus back without having been paused: the game played on, visible, and the tick paid for
  // every second of it. Only time spent in the background is time away.
  if (paused_) CheckOfflineEarnedMoney();
}

void OfflineEarnings::OnAppQuit() {
  // Leaving with the reward on screen (the back key, the close button) takes the plain reward
  // rather than throwing it away; the close time saved below then starts the next absence.
  if (rewardPending_ && !WindowClosed()) GetOfllineReward(1);
  SavePrefs();
}

void OfflineEarnings::SavePrefs() {
  Prefs::SetFloat("curPrestigeLvl", core::Game().economy.curPrestigeLvl);
  Prefs::SetFloat("tempPrestige", core::Game().prestige.tempPrestige);
  Prefs::SetString(kTimeWhenCloseKey,
                   FormatCloseTime(gameObject->GetEngine().wallClock.NowLocalMillis()));
  Prefs::SaveOrRetryLater();
}

bool OfflineEarnings::WindowClosed() const {
  if (!offlineWindow) return true;
  const engine::Vector3 s = offlineWindow->transform->LocalScale();
  return s.x == 0 && s.y == 0 && s.z == 0;
}

float OfflineEarnings::HowMuchReward(float time) {
  return core::HowMuchReward(time);
}

void OfflineEarnings::CheckOfflineEarnedMoney() {
  const std::string closeTime = Prefs::GetString(kTimeWhenCloseKey, "");
  if (closeTime.size() < 3) return;
  const auto seconds =
      SecondsSinceClose(closeTime, gameObject->GetEngine().wallClock.NowLocalMillis());
  if (!seconds) {
    // Left as it is: the next save point replaces it with a readable one.
    log::Warn("offline earnings: unreadable close time \"{}\", no offline reward", closeTime);
    return;
  }
  const float away = static_cast<float>(*seconds);
  if (!(away > kMinAwaySeconds)) return;
  if (!WindowClosed()) return;

  if (offlineEarnCloseBt) offlineEarnCloseBt->SetActive(false);
  Invoke("InvokeActiveCloseBt", kCloseButtonDelay);
  SetText(timeText, Highlight("you_were_away_for", UiController::FormatTime(away)));
  reward = HowMuchReward(
      core::Game().economy.maxTimeOffline > away ? away : core::Game().economy.maxTimeOffline);
  rewardPending_ = true;
  OpenWindow();
  SetText(howMuchEarnText, Highlight("you_earned", UiController::FormattingNum(reward)));
  const std::string get = LocalizationController::GetTranslate("get") + " ";
  SetText(howMuchEarnTextInButton,
          get + UiController::FormattingNum(reward * static_cast<float>(kGemFactor)));
  SetText(howGetWithVideoText,
          get + UiController::FormattingNum(reward * static_cast<float>(kVideoFactor)));
  SetText(maxOfflineTimeText, LocalizationController::GetTranslate("max_offline_time") + "\n" +
                                  UiController::FormatTime(core::Game().economy.maxTimeOffline));
  // What the offline percentage really pays: each minute away earns curGear / 10 seconds of the
  // base income, so an hour away is curGear / 6 % of an hour played. Said as that share and as
  // the money an hour away brings now, never as the bare percentage, which overstates it sixfold.
  const float hourAway = HowMuchReward(std::min(3600.0f, core::Game().economy.maxTimeOffline));
  const double share = static_cast<double>(core::Game().economy.curGear) / 6.0;
  SetText(maxOfflineGearText,
          culture::Format(LocalizationController::GetTranslate("offline_hour_pays"),
                          {UiController::FormattingNum(hourAway)}) +
              "\n" +
              culture::Format(LocalizationController::GetTranslate("offline_hour_share"), {share}));
}

void OfflineEarnings::InvokeActiveCloseBt() {
  if (offlineEarnCloseBt) offlineEarnCloseBt->SetActive(true);
}

void OfflineEarnings::GetOfllineReward(int a) {
  // A second tap while the window shrinks, or a late video reward, must not pay again.
  if (!rewardPending_) return;
  rewardPending_ = false;
  device::SoundController::PlaySoundReward();
  sdk::Haptics::LightImpulse();
  GameController::AddMoney(static_cast<double>(reward * static_cast<float>(a)));
  UiController::CreateCoin();
  CloseWindow();
}

void OfflineEarnings::GetOfllineRewardWithGems(int a) {
  if (!rewardPending_) return;
  if (core::Game().wallet.curGems < kGemPrice) {
    if (AdsController::Instance()) AdsController::Instance()->OpenBuyMoreWindow();
    return;
  }
  // The gems and the reward they multiply: one commit.
  auto batch = Prefs::Batch();
  GameController::SubtractGems(kGemPrice);
  GetOfllineReward(a);
}

void OfflineEarnings::GetRewardWithAds() {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  if (ads->IsRewardedReady()) {
    AdsController::State().curAdsType = services::typeAdsReward::Offline_Reward;
    ads->ShowVideoReward();
    return;
  }
  ads->ShowNoInternetWindow();
}

void OfflineEarnings::OpenWindow() {
  if (!offlineWindow) return;
  offlineWindow->SetActive(true);
  FadeBackdrop(kBackdropAlpha, kTweenSeconds);
  if (offlineWindowBg) offlineWindowBg->SetEnabled(true);
  offlineWindow->transform->SetLocalScale({0, 0, 0});
  tween::Scale(offlineWindow->transform, 1.0f, kTweenSeconds);
}

void OfflineEarnings::CloseWindow() {
  if (offlineWindow) tween::Scale(offlineWindow->transform, 0.0f, kTweenSeconds);
  FadeBackdrop(0, kTweenSeconds);
  if (offlineWindowBg) offlineWindowBg->SetEnabled(false);
}

void OfflineEarnings::FadeBackdrop(float alpha, float seconds) {
  ui::Image* bg = offlineWindowBg;
  if (!bg) return;
  tween::Fade(
      bg->gameObject, [bg] { return bg->color; }, [bg](engine::Color c) { bg->color = c; }, alpha,
      seconds);
}

}  // namespace vk::rewards
