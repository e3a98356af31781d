#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/culture/Culture.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

// Time travel: the money the base income would earn in some seconds, paid at once after a short
// travelling animation. The ad controller hosts it; these are its operations.
namespace vk::services {

namespace {
void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// A window of the travel opens in front of everything, the shared backdrop included, which a
// message may have brought forward since.
void Open(engine::GameObject* window) {
  if (!window) return;
  window->transform->SetAsLastSibling();
  window->SetActive(true);
}

// The seconds as a plain number in the device's notation: no decimals for whole values.
std::string PlainSeconds(double seconds) {
  return culture::FormatGeneral(seconds, culture::Current());
}

// "1 h 30 min", "5 min", "45 s": how long the travel is, as a player reads a duration, in the
// language's own units and order.
std::string Duration(double seconds) {
  const auto whole = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
  const int64_t hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  std::string out;
  const auto part = [&out](int64_t amount, const char* key) {
    if (!out.empty()) out += ' ';
    out += culture::Format(localization::LocalizationController::GetTranslate(key), {amount});
  };
  if (hours > 0) part(hours, "duration_h");
  if (minutes > 0) part(minutes, "duration_min");
  if (rest > 0 || out.empty()) part(rest, "duration_s");
  return out;
}
}  // namespace

void AdsController::ShowTimeTravelOffer(double seconds, const std::string& prefix, double shown) {
  sdk::Haptics::LightImpulse();
  tempSecTimeTravel = seconds;
  const bool needsVideo = seconds == kVideoTimeTravelSeconds;
  if (timeTravel_bt) timeTravel_bt->color = needsVideo ? timeTravel_bt_ads : timeTravel_bt_noads;
  SetShown(timeTravel_bt_videoIcon, needsVideo);
  // Only the video offer may be turned down; a gift can only be taken.
  SetShown(timeTravel_close_bt, needsVideo);
  SetShown(timeTravel_shop_bt, needsVideo);
  // A gift is the player's from the moment it is shown: saved with whatever gave it (the gems of
  // the shop, the calendar's day), so neither a quit nor a kill can lose it.
  OweTimeTravel(needsVideo ? 0 : seconds);
  SetShown(blackScreen, true);
  Open(timeTravel_window);
  // The duration and the money it brings at today's income, which is what the travel pays.
  if (timeTravel_sec_text)
    timeTravel_sec_text->SetText(
        prefix + Duration(shown) + " </color> <sprite=1> " +
        core::UiController::FormattingNum(
            seconds * static_cast<double>(core::Game().wallet.curMoneyInSecond)));
}

void AdsController::OpenTimeTravel(float sec) {
  if (!CanWatchVideo()) {
    sdk::Haptics::LightImpulse();
    ShowNoInternetWindow();
    return;
  }
  ShowTimeTravelOffer(sec, "<color=#fffff> ", sec);
  if (core::Game().ui) core::Game().ui->CloseStore();
}

void AdsController::OpenTimeTravelWithoutAds(float sec) {
  const double whole = std::floor(static_cast<double>(sec));
  ShowTimeTravelOffer(whole, "  <color=#fffff> ", whole);
}

void AdsController::OpenTimeTravelWithDiamonds(double sec, int /*_diamonds*/) {
  ShowTimeTravelOffer(sec, " <color=#fffff> ", std::floor(sec));
}

void AdsController::GetTimeTravel(float /*_sec*/) {
  sdk::Haptics::LightImpulse();
  if (tempSecTimeTravel != kVideoTimeTravelSeconds) {
    SetShown(timeTravel_window, false);
    log::Info("GetTimeTrevel");
    StartTimeTravelAnimation();
  } else {
    // The window stays open; the video's reward starts the travel.
    State().curAdsType = typeAdsReward::Time_Travel;
    ShowVideoReward();
  }
  log::Info("{}", PlainSeconds(tempSecTimeTravel));
}

void AdsController::OweTimeTravel(double seconds) {
  owedTimeTravel_ = seconds > 0 ? seconds : 0;
  if (owedTimeTravel_ > 0)
    prefs::Prefs::SetFloat(kTimeTravelOwedKey, static_cast<float>(owedTimeTravel_));
  else if (prefs::Prefs::HasKey(kTimeTravelOwedKey))
    prefs::Prefs::DeleteKey(kTimeTravelOwedKey);
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::OnFirstFrame() {
  // A travel given or paid for by a game that ended before its collect (a kill, a lost power).
  if (owedTimeTravel_ > 0) {
    log::Info("time travel: paying the {} s owed from the last run", PlainSeconds(owedTimeTravel_));
    SettleTimeTravel();
  }
}

void AdsController::SettleTimeTravel() {
  if (!(owedTimeTravel_ > 0)) return;
  const double seconds = owedTimeTravel_;
  SetShown(timeTravel_window_anim, false);
  SetShown(timeTravel_window_get, false);
  SetShown(timeTravel_window, false);
  SetShown(blackScreen, false);
  animState = false;
  timeAnim = 0;
  auto batch = prefs::Prefs::Batch();
  OweTimeTravel(0);
  core::GameController::AddMoney(seconds *
                                 static_cast<double>(core::Game().wallet.curMoneyInSecond));
}

void AdsController::StartTimeTravelAnimation() {
  // After the video of the main offer the travel is the player's too.
  OweTimeTravel(tempSecTimeTravel);
  SetShown(timeTravel_window, false);
  Open(timeTravel_window_anim);
  animState = true;
}

void AdsController::CloseTimeTravel() {
  SetShown(timeTravel_window, false);
  SetShown(blackScreen, false);
  sdk::Haptics::LightImpulse();
}

void AdsController::GetAward() {
  // One payment per travel, however many presses reach the button.
  if (!(owedTimeTravel_ > 0)) return;
  SetShown(timeTravel_window_get, false);
  CloseTimeTravel();
  {
    // What is paid and the record that it was owed go in one commit.
    auto batch = prefs::Prefs::Batch();
    OweTimeTravel(0);
    // The base income of this moment: neither the prestige nor a running boost multiplies it.
    core::GameController::AddMoney(tempSecTimeTravel *
                                   static_cast<double>(core::Game().wallet.curMoneyInSecond));
  }
  device::SoundController::PlaySoundReward();
  sdk::Haptics::LightImpulse();
  core::UiController::CreateCoin();
}

}  // namespace vk::services
