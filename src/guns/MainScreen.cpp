#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/GunPartyPrefab.h"
#include "guns/UiLabel.h"
#include "guns/UiPartyContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/culture/Culture.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/PoolManager.h"

namespace vk::core {

using localization::LocalizationController;
using prefs::Prefs;

namespace {
void SetText(ui::Text* label, std::string_view text) {
  if (label) label->SetText(text);
}
// How long the finished gun turns on its own before the congratulation covers it.
constexpr float kShowcaseSeconds = 2.5f;
// The income label rises from under the coin of the money counter.
constexpr const char* kEarnedAnchor = "ico_coin_pivot";
constexpr float kEarnedLabelY = -30;
constexpr float kEarnedLabelScale = 0.7f;
// The rise of the once-a-second "+N" is slow and faint enough to read in a few steps a second,
// and an idle screen then wakes for those alone instead of drawing every frame.
constexpr float kEarnedLabelSteps = 4;
}  // namespace

UiController::UiController() {
  RegisterInvokable("InvokeChoiseParty", [this] { InvokeChooseParty(); });
  RegisterInvokable("setGun", [this] { ShowSelectedGun(); });
}

void UiController::OnCreate() {
  Game().ui = this;
  Game().assembly.allGunPartyInPrefab.clear();
  Game().assembly.allGunPartyInPrefab_butt.clear();
  Game().assembly.allGunPartyInPrefab_bulk.clear();
  Game().assembly.allGunPartyInPrefab_barrel.clear();
  Game().assembly.allGunPartyInPrefab_legs.clear();
  allGunsPrefab.clear();
  StartCoroutine(CompletionCycle());
  if (rotator) startRotator = rotator->Rotation();
  core::Game().wallet.OnRefreshReceived.Add([this] { CheckCanUpgrade(); });
  core::Game().wallet.OnEarned.Add([this](double pay) { ShowEarned(pay); });
  gameController = GetComponent<GameController>();
  InitTutor();
  Game().economy.curPrestigeLvl = Prefs::GetFloat("curPrestigeLvl", 0);
  Game().prestige.tempPrestige = Prefs::GetFloat("tempPrestige", 0);
  if (labelOnButton && labelOnButton->transform->Parent())
    labelOnButton->transform->Parent()->gameObject->SetActive(false);
  InitProgression();
}

void UiController::OnFirstFrame() {
  Game().economy.stateEventSentUpgradeFirstGun = Prefs::GetInt("stateEventSentUpgradeFirstGun", 0);
  Invoke("setGun", 1.0f);
  if (auto* panel = engine::GameObject::Find("panel_for_coins"))
    Game().flyIns.panelForCoin = panel->Rect();
  StartCoroutine(MoneyCycle());
  StartCoroutine(UpgradeIndicatorCycle());
  LoadSecondX();
}

void UiController::Tick() {
  UpdateGunCamera(engine::Time::DeltaTime());
  // Developer shortcut: bring every row of the gun on screen within one step of complete.
  if (!gameObject->GetEngine().input.GetDeveloperKeyDown(engine::Key::P)) return;
  const int gun = GetIdSelectedGun();
  if (gun < 0 || gun >= static_cast<int>(Game().assembly.allUiPartyContainers.size())) return;
  for (guns::UiPartyContainer* row : Game().assembly.allUiPartyContainers[static_cast<size_t>(gun)])
    row->curProgress = row->maxProgress - 10;
  CreateCoin();
}

engine::Routine UiController::MoneyCycle() {
  for (;;) {
    SetText(_curMoney, FormattingNum(core::Game().wallet.curMoney));
    if (nameGun && CurrentGun) nameGun->SetText(CurrentGun->nameGun);
    SetText(cellProductionText,
            "+" + FormattingNum(Game().economy.cellProduction *
                                static_cast<float>(Game().economy.tapMultiplier)));
    co_await engine::Wait(0.5f);
    const float m = Game().economy.x2_speed + (Game().economy.curPrestigeLvl / 100.0f + 1.0f);
    secondsLine_.assign("<color=#182F3D>");
    secondsLine_ += FormattingNum(core::Game().wallet.curMoneyInSecond * m);
    secondsLine_ += " / ";
    LocalizationController::AppendTranslate("sec", secondsLine_);
    secondsLine_ += "</color>";
    SetText(_curSeconds, secondsLine_);
    // The multiplier reads with a point in every language.
    std::string factor = culture::FormatGeneral(m, culture::Current());
    for (char& c : factor)
      if (c == ',') c = '.';
    SetText(multiplierLabel, factor + "x");
  }
}

float UiController::CompletionOfGunOnScreen() const {
  const int gun = GetIdSelectedGun();
  if (gun < 0 || gun >= static_cast<int>(Game().assembly.allUiPartyContainers.size())) return 0;
  const auto& rows = Game().assembly.allUiPartyContainers[static_cast<size_t>(gun)];
  if (rows.empty()) return 0;
  const float share = 100.0f / static_cast<float>(rows.size());
  float sum = 0;
  for (const guns::UiPartyContainer* row : rows) sum += share * row->curProgress / row->maxProgress;
  return sum;
}

engine::Routine UiController::CompletionCycle() {
  for (;;) {
    co_await engine::Wait(0.5f);
    const float sum = CompletionOfGunOnScreen();
    const int gunIndex = GetIdSelectedGun();
    const int gunId = gunIndex - 1;
    // The rule names gun id 0 (the second gun of the catalogue), whatever the event's value says.
    if (sum >= 30 && gunId == 0 && Game().economy.stateEventSentUpgradeFirstGun == 0) {
      Game().economy.stateEventSentUpgradeFirstGun = 1;
      sdk::Attribution::TrackEvent("Progress1 ", {{"Progress1 ", "UpgradeFirstGun30%"}});
      log::Info("sent event 30%");
      Prefs::SetInt("stateEventSentUpgradeFirstGun", 1);
      Prefs::SaveOrRetryLater();
    }
    SetText(curProgress, culture::Format("{0:0.00}", {sum}) + "%");
    if (circleProgress) circleProgress->SetFillAmount(sum / 100.0f);

    const std::string designedKey = "designed_" + std::to_string(gunId);
    if (sum < 99.99999f || Prefs::GetInt(designedKey, 0) != 0) continue;
    // The keys are written at once, the next gun's selection with them, so a player who leaves
    // before closing the congratulation starts on it; only what the player sees waits: the
    // finished gun turning with the confetti first, then the congratulation, and the next gun
    // on screen once it is closed.
    Prefs::SetInt(designedKey, 1);
    const int guns = static_cast<int>(core::Game().wallet.allGunsCreate.size());
    const bool moveOn = gunId + 3 < guns - 1;
    if (moveOn) {
      Prefs::SetInt("Gun_" + std::to_string(gunId + 1), 1);
      core::Game().wallet.nextGunSelect = gunId + 1;
      Prefs::SetInt("IdCurGunSelect", gunId + 1);
    }
    Prefs::SaveOrRetryLater();
    log::Info("gun {} finished", gunId);
    StartCoroutine(FinishSequence(gunIndex, moveOn));
  }
}

engine::Routine UiController::FinishSequence(int gunIndex, bool moveOn) {
  const auto& prefabs = AllGuns();
  const auto nameOf = [&prefabs](int index) {
    return index >= 0 && index < static_cast<int>(prefabs.size()) && prefabs[size_t(index)]
               ? prefabs[size_t(index)]->nameGun
               : std::string();
  };
  const std::string name = nameOf(gunIndex);
  const int gems =
      gunIndex >= 0 && gunIndex < static_cast<int>(Game().assembly.allUiPartyContainers.size())
          ? static_cast<int>(Game().assembly.allUiPartyContainers[size_t(gunIndex)].size())
          : 0;

  // The showcase: the whole gun turning, the rows out of the way.
  if (!(Game().assembly.curTypeGunPartyInPrefab == 4 && Game().assembly.fullscreenModeState))
    FullscreenMode();
  if (confetti_ps) {
    confetti_ps->gameObject->SetActive(true);
    confetti_ps->Play();
  }
  co_await engine::Wait(kShowcaseSeconds);

  if (blackScreenForWindow) blackScreenForWindow->SetActive(true);
  if (congratulation_panel) congratulation_panel->SetActive(true);
  SetText(Congratulation_text, LocalizationController::GetTranslate("you_have_designed") +
                                   "<color=#3E5E69> " + name + "</color>");
  SetText(congratulationReward,
          culture::Format(LocalizationController::GetTranslate("gun_reward_gems"),
                          {std::to_string(gems) + " <sprite=2>"}));
  const std::string next = moveOn ? nameOf(gunIndex + 1) : std::string();
  if (congratulationNext) {
    congratulationNext->gameObject->SetActive(!next.empty());
    congratulationNext->SetText(
        culture::Format(LocalizationController::GetTranslate("next_gun"), {next}));
  }
}

void UiController::ShowEarned(double pay) {
  // Once a second the money says where it comes from: a "+N" rises from the coin beside it and
  // fades, clear of the digits however long they grow.
  if (pay <= 0) return;
  if (!earnedAnchor_) {
    engine::GameObject* coin = engine::GameObject::Find(kEarnedAnchor);
    if (!coin) return;
    earnedAnchor_ = coin->transform;
  }
  engine::GameObject* label = util::PoolManager::GetObject("label");
  if (!label) return;
  label->transform->SetParent(earnedAnchor_, false);
  label->transform->SetLocalPosition({0, kEarnedLabelY, 0});
  label->transform->SetLocalScale({kEarnedLabelScale, kEarnedLabelScale, 1});
  label->transform->SetLocalRotation(engine::Quaternion::Identity());
  if (auto* text = label->GetComponent<ui::Text>()) text->SetText("+" + FormattingNum(pay));
  if (auto* rise = label->GetComponent<guns::UiLabel>()) rise->PlayInSteps(kEarnedLabelSteps);
}

void UiController::PlayDiamondAnim() {
  if (!icoDiamondMain) return;
  tween::NewSequence(icoDiamondMain->gameObject)
      .Append(tween::Scale(icoDiamondMain, 1.5f, 0.3f))
      .Append(tween::Scale(icoDiamondMain, 1.0f, 1.0f));
}

}  // namespace vk::core
