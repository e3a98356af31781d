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

void AdsController::ShowTimeTrevelOffer(double seconds, const std::string& prefix, double shown) {
  sdk::Haptics::LightImpulse();
  tempSecTimeTrevel = seconds;
  const bool needsVideo = seconds == kVideoTimeTrevelSeconds;
  if (timeTrevel_bt) timeTrevel_bt->color = needsVideo ? timeTrevel_bt_ads : timeTrevel_bt_noads;
  SetShown(timeTrevel_bt_videoIcon, needsVideo);
  // Only the video offer may be turned down; a gift can only be taken.
  SetShown(timeTrevel_close_bt, needsVideo);
  SetShown(timeTrevel_shop_bt, needsVideo);
  // A gift is the player's from the moment it is shown: saved with whatever gave it (the gems of
  // the shop, the calendar's day), so neither a quit nor a kill can lose it.
  OweTimeTrevel(needsVideo ? 0 : seconds);
  SetShown(blackScreen, true);
  Open(timeTrevel_window);
  // The duration and the money it brings at today's income, which is what the travel pays.
  if (timeTrevel_sec_text)
    timeTrevel_sec_text->SetText(
        prefix + Duration(shown) + " </color> <sprite=1> " +
        core::UiController::FormattingNum(
            seconds * static_cast<double>(core::GameController::curMoneyInSecond)));
}

void AdsController::OpenTimeTrevel(float sec) {
  if (!CanWatchVideo()) {
    sdk::Haptics::LightImpulse();
    ShowNoInternetWindow();
    return;
  }
  ShowTimeTrevelOffer(sec, "<color=#fffff> ", sec);
  if (core::UiController::Instance) core::UiController::Instance->CloseStore();
}

void AdsController::OpenTimeTrevelWithoutAds(float sec) {
  const double whole = std::floor(static_cast<double>(sec));
  ShowTimeTrevelOffer(whole, "  <color=#fffff> ", whole);
}

void AdsController::OpenTimeTrevelWithtDiamonds(double sec, int /*_diamonds*/) {
  ShowTimeTrevelOffer(sec, " <color=#fffff> ", std::floor(sec));
}

void AdsController::GetTimeTrevel(float /*_sec*/) {
  sdk::Haptics::LightImpulse();
  if (tempSecTimeTrevel != kVideoTimeTrevelSeconds) {
    SetShown(timeTrevel_window, false);
    log::Info("GetTimeTrevel");
    StartTimeTrevelAnimation();
  } else {
    // The window stays open; the video's reward starts the travel.
    curAdsType = typeAdsReward::Time_Trevel;
    ShowVideoReward();
  }
  log::Info("{}", PlainSeconds(tempSecTimeTrevel));
}

void AdsController::OweTimeTrevel(double seconds) {
  owedTimeTrevel_ = seconds > 0 ? seconds : 0;
  if (owedTimeTrevel_ > 0)
    prefs::Prefs::SetFloat(kTimeTrevelOwedKey, static_cast<float>(owedTimeTrevel_));
  else if (prefs::Prefs::HasKey(kTimeTrevelOwedKey))
    prefs::Prefs::DeleteKey(kTimeTrevelOwedKey);
  prefs::Prefs::Save();
}

void AdsController::OnFirstFrame() {
  // A travel given or paid for by a game that ended before its collect (a kill, a lost power).
  if (owedTimeTrevel_ > 0) {
    log::Info("time travel: paying the {} s owed from the last run", PlainSeconds(owedTimeTrevel_));
    SettleTimeTrevel();
  }
}

void AdsController::SettleTimeTrevel() {
  if (!(owedTimeTrevel_ > 0)) return;
  const double seconds = owedTimeTrevel_;
  SetShown(timeTrevel_window_anim, false);
  SetShown(timeTrevel_window_get, false);
  SetShown(timeTrevel_window, false);
  SetShown(blackScreen, false);
  animState = false;
  timeAnim = 0;
  auto batch = prefs::Prefs::Batch();
  OweTimeTrevel(0);
  core::GameController::AddMoney(seconds *
                                 static_cast<double>(core::GameController::curMoneyInSecond));
}

void AdsController::StartTimeTrevelAnimation() {
  // After the video of the main offer the travel is the player's too.
  OweTimeTrevel(tempSecTimeTrevel);
  SetShown(timeTrevel_window, false);
  Open(timeTrevel_window_anim);
  animState = true;
}

void AdsController::CloseTimeTrevel() {
  SetShown(timeTrevel_window, false);
  SetShown(blackScreen, false);
  sdk::Haptics::LightImpulse();
}

void AdsController::GetAward() {
  // One payment per travel, however many presses reach the button.
  if (!(owedTimeTrevel_ > 0)) return;
  SetShown(timeTrevel_window_get, false);
  CloseTimeTrevel();
  {
    // What is paid and the record that it was owed go in one commit.
    auto batch = prefs::Prefs::Batch();
    OweTimeTrevel(0);
    // The base income of this moment: neither the prestige nor a running boost multiplies it.
    core::GameController::AddMoney(tempSecTimeTrevel *
                                   static_cast<double>(core::GameController::curMoneyInSecond));
  }
  device::SoundController::PlaySoundReward();
  sdk::Haptics::LightImpulse();
  core::UiController::CreateCoin();
}

}  // namespace vk::services
