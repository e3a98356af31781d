#include "progression/GetBoostWithGems.h"

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"

namespace vk::progression {

namespace {
constexpr int kTutorialShopStep = 6;

// Without the wheel on the scene an item of spins is not sold (nothing is charged): there is no
// count for the turns to land in.
bool NoWheel(typeBoost type) {
  return type == typeBoost::spin && !rewards::LuckySpinController::Instance();
}
}  // namespace

void GetBoostWithGems::Buy() {
  device::SoundController::PlaySoundReward();
  sdk::Haptics::LightImpulse();
  auto* ads = services::AdsController::Instance();
  if (NoWheel(curType)) {
    log::Warn("gem shop: no lucky spin to take {} spins; nothing charged", valueReward);
    return;
  }
  if (core::Game().wallet.curGems < costGems) {
    if (ads) ads->OpenBuyMoreWindow();
    return;
  }
  if (costGems >= kConfirmFrom) {
    if (askToConfirm())
      askToConfirm()(*this);
    else
      log::Warn("gem shop: no confirmation to ask for {} gems; nothing charged", costGems);
    return;
  }
  Pay();
}

void GetBoostWithGems::Pay() {
  auto* ads = services::AdsController::Instance();
  if (NoWheel(curType)) return;
  // The gems may have gone while the confirmation was on screen.
  if (core::Game().wallet.curGems < costGems) {
    if (ads) ads->OpenBuyMoreWindow();
    return;
  }
  // The gems and what they buy (spins, money, the travel owed) land in one commit.
  auto batch = prefs::Prefs::Batch();
  core::GameController::SubtractGems(costGems);
  if (core::Game().tutorial.curStepTutor == kTutorialShopStep && core::Game().tutorial.tutorHand) {
    core::Game().tutorial.curStepTutor += 1;
    core::Game().tutorial.tutorHand->gameObject->SetActive(false);
  }
  if (core::Game().ui) core::Game().ui->CloseStore();
  switch (curType) {
    case typeBoost::spin:
      rewards::LuckySpinController::AddSpins(static_cast<int>(valueReward));
      break;
    case typeBoost::earn:
      core::GameController::AddMoney(valueReward);
      break;
    case typeBoost::timeTravel:
      if (ads) ads->OpenTimeTravelWithDiamonds(valueReward, costGems);
      break;
  }
}

}  // namespace vk::progression
