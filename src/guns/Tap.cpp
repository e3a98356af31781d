/*
 * Handles the tap on the money button and the small controls that depend on money and progress. A
 * tap pays out, plays its effects, may move the tutorial on and shows a pooled label with the
 * amount. The purchase step is cycled, saved and loaded here and pushed to the part rows, which
 * price themselves by it. Two marks tell the player that something can be done: CheckCanUpgrade
 * works on request, while UpgradeIndicatorCycle looks again every half second.
 */
#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"

namespace vk::core {

namespace {

constexpr float kIndicatorSeconds = 0.5f;
// Compared with a plain "greater than", so the tutorial moves on when the count reaches 3.
constexpr int kTapsBeforeTutorialStep = 2;

}  // namespace

void UiController::ClickAddMoneyButton() {
  if (addMoneyButton) {
    engine::Transform* button = addMoneyButton;
    // The closing tween to 1 brings the button back to full size even if another tap landed in the
    // middle of a punch.
    tween::PunchScale(button, engine::Vector3{0.2f, 0.2f, 0.2f}, 0.1f, 10, 1).OnComplete([button] {
      tween::Scale(button, 1.0f, 0.5f);
    });
  }
  const float tap =
      Game().economy.cellProduction * static_cast<float>(Game().economy.tapMultiplier);
  GameController::AddMoney(tap);

  countBulletClick += 1;
  device::SoundController::PlaySoundAmmo();
  sdk::Haptics::LightImpulse();
  if (psCoin) psCoin->Play();

  // Setting the step to 2 at once makes this branch run a single time, however many taps follow.
  if (countBulletClick > kTapsBeforeTutorialStep && Game().tutorial.curStepTutor == 1) {
    Game().tutorial.curStepTutor = 2;
    NextTutorialStep();
  }

  // The money is already added, so an empty pool costs the player nothing but the label.
  engine::GameObject* label = util::PoolManager::GetObject("label");
  if (!label) return;
  // A pooled label may still have the place and scale of its last use, so all of them are set
  // again.
  label->transform->SetParent(addMoneyButton, false);
  label->transform->SetLocalPosition({0, 0, 10});
  label->transform->SetLocalScale({1, 1, 1});
  label->transform->SetLocalRotation(engine::Quaternion::Identity());
  if (auto* text = label->GetComponent<ui::Text>()) text->SetText("+ " + FormattingNum(tap));
}

// Goes 1, 10, 50, 100 and back to 1; another value stays as it is.
void UiController::SwitchSecondAddX() {
  switch (Game().economy.GlobalSecondX) {
    case 1:
      Game().economy.GlobalSecondX = 10;
      break;
    case 10:
      Game().economy.GlobalSecondX = 50;
      break;
    case 50:
      Game().economy.GlobalSecondX = 100;
      break;
    case 100:
      Game().economy.GlobalSecondX = 1;
      break;
    default:
      break;
  }
  prefs::Prefs::SetInt(kSecondXKey, Game().economy.GlobalSecondX);
  prefs::Prefs::SaveOrRetryLater();
  ShowSecondX();
}

void UiController::LoadSecondX() {
  const int stored = prefs::Prefs::GetInt(kSecondXKey, 1);
  // A stored number outside the cycle, such as 25, becomes 1, since SwitchSecondAddX could not
  // move on from it.
  Game().economy.GlobalSecondX = stored == 10 || stored == 50 || stored == 100 ? stored : 1;
  ShowSecondX();
}

void UiController::ShowSecondX() {
  if (secondX_label) secondX_label->SetText("X" + std::to_string(Game().economy.GlobalSecondX));
  for (const auto& rows : Game().assembly.allUiPartyContainers)
    for (guns::UiPartyContainer* row : rows)
      if (row) row->ShowStep();
}

void UiController::CreateCoin() {
  SpawnFlyIns(Game().flyIns.pathToPrefabCoin, 10, 24);
}

void UiController::CheckCanUpgrade() {
  if (exclamationMarkUpgrade) exclamationMarkUpgrade->SetActive(false);
  // Only what the upgrade tab would let the player buy this moment counts, so the mark goes out
  // once everything on offer is bought or out of reach.
  for (guns::UiUpgradeContainer* slot : allUiUpgradeContainer) {
    if (!slot) continue;
    // A slot may not have been shown yet, so its saved values are loaded before it is asked.
    slot->EnsureLoaded();
    if (!slot->CanBuyNow()) continue;
    if (exclamationMarkUpgrade) exclamationMarkUpgrade->SetActive(true);
    return;
  }
}

engine::Routine UiController::UpgradeIndicatorCycle() {
  for (;;) {
    const int gun = GetIdSelectedGun();
    const bool hasRows =
        gun >= 0 && gun < static_cast<int>(Game().assembly.allUiPartyContainers.size());
    // Mark i stands for the rows with id_party i + 1. It is hidden and, if needed, shown again
    // before the wait, so it does not blink; without rows it just stays hidden.
    for (int i = 0; i < 3 && i < static_cast<int>(allIndicatorsOnPartyChoiceBt.size()); ++i) {
      engine::GameObject* mark = allIndicatorsOnPartyChoiceBt[i];
      if (mark) mark->SetActive(false);
      if (!hasRows) continue;
      for (guns::UiPartyContainer* row : Game().assembly.allUiPartyContainers[gun]) {
        if (!row || row->IsComplete()) continue;
        // CheckeOpened also redraws the row's lock, which is why every unfinished row asks.
        if (!row->CheckeOpened() || row->id_party != i + 1) continue;
        if (mark) mark->SetActive(true);
        break;
      }
    }
    co_await engine::Wait(kIndicatorSeconds);
  }
}

}  // namespace vk::core
