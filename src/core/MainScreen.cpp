/*
 * Keeps the main screen's labels current and reacts when the gun on screen is completed. Awake
 * resets the part lists, restores the prestige figures and starts the completion loop; Start
 * restores the event flag and starts the money and upgrade loops. The loops share the controller's
 * fields and the static wallet figures, and read them afresh on each pass instead of being told of
 * changes. Completing a gun opens the congratulation and may move the selection to the next gun.
 */
#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/FlyRewardStub.h"
#include "guns/GunPartyPrefab.h"
#include "guns/UiPartyContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/culture/Culture.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::core {

using localization::LocalizationController;
using prefs::Prefs;

namespace {
// A label that is not set in the scene is skipped, so callers need no null check of their own.
void SetText(ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
}  // namespace

// Invoke finds a method by its text name, so the names here must match the strings passed to it,
// such as "setGun" in Start.
UiController::UiController() {
  RegisterInvokable("InvokeChoiseParty", [this] { InvokeChoiseParty(); });
  RegisterInvokable("setGun", [this] { setGun(); });
}

void UiController::Awake() {
  Instance = this;
  _AdsController = GetComponent<services::AdsController>();
  allGunPartyInPrefab.clear();
  allGunPartyInPrefab_butt.clear();
  allGunPartyInPrefab_bulk.clear();
  allGunPartyInPrefab_burrel.clear();
  allGunPartyInPrefab_legs.clear();
  allGunsPrefab.clear();
  StartCoroutine(CompletionCycle());
  if (rotator) startRotator = rotator->Rotation();
  GameController::OnRefreshReceived.Add([this] { CheckCanUpgrade(); });
  _GameController = GetComponent<GameController>();
  curPrestigeLvl = Prefs::GetFloat("curPrestigeLvl", 0);
  tempPrestige = Prefs::GetFloat("tempPrestige", 0);
  if (labelOnButton && labelOnButton->transform->Parent())
    labelOnButton->transform->Parent()->gameObject->SetActive(false);
}

void UiController::Start() {
  stateEventSentUpgradeFirstGun = Prefs::GetInt("stateEventSentUpgradeFirstGun", 0);
  Invoke("setGun", 1.0f);
  if (auto* panel = engine::GameObject::Find("panel_for_coins")) panelForCoin = panel->Rect();
  StartCoroutine(MoneyCycle());
  StartCoroutine(UpgradeIndicatorCycle());
  GlobalSecondX = 1;
}

void UiController::Update() {
  // Runs before the developer key check, whose early return would otherwise stop the camera on
  // ordinary frames.
  UpdateGunCamera(engine::Time::DeltaTime());
  // Developer shortcut: bring every row of the gun on screen within one step of complete.
  if (!gameObject->GetEngine().input.GetDeveloperKeyDown(engine::Key::P)) return;
  const int gun = GetIdSelectedGun();
  if (gun < 0 || gun >= static_cast<int>(allUiPartyContainers.size())) return;
  for (guns::UiPartyContainer* row : allUiPartyContainers[static_cast<size_t>(gun)])
    row->curProgres = row->maxProgres - 10;
  CreateCoin();
}

// The balance is drawn at once and the income half a second later; the loop then starts over
// without another wait, so each label refreshes about twice a second.
engine::Routine UiController::MoneyCycle() {
  for (;;) {
    SetText(_curMoney, FormattingNum(GameController::curMoney));
    if (nameGun && CurrentGun) nameGun->SetText(CurrentGun->nameGun);
    SetText(cellProductionText,
            "+" + FormattingNum(cellProduction *
                                static_cast<float>(rewards::FlyRewardController::cellProdKof)));
    co_await engine::Wait(0.5f);
    // The boost and the prestige factor are added, not multiplied, as in GameController::Earn, so
    // the label matches the payout: x2_speed 1 and prestige level 50 give 1 + 1.5 = 2.5.
    const float m = x2_speed + (curPrestigeLvl / 100.0f + 1.0f);
    SetText(_curSeconds, "<color=#182F3D>" + FormattingNum(GameController::curMoneyInSecond * m) +
                             " / " + LocalizationController::GetTranslate("sec") + "</color>");
    // The multiplier reads with a point in every language.
    std::string factor = culture::FormatGeneral(m, culture::Current());
    for (char& c : factor)
      if (c == ',') c = '.';
    SetText(multiplierLabel, factor + "x");
  }
}

// Rows weigh the same whatever their length: with four rows each is worth 25, so one full and one
// half-full row give 37.5. An index out of range or a gun without rows counts as 0, which also
// avoids dividing by zero.
float UiController::CompletionOfGunOnScreen() const {
  const int gun = GetIdSelectedGun();
  if (gun < 0 || gun >= static_cast<int>(allUiPartyContainers.size())) return 0;
  const auto& rows = allUiPartyContainers[static_cast<size_t>(gun)];
  if (rows.empty()) return 0;
  const float share = 100.0f / static_cast<float>(rows.size());
  float sum = 0;
  for (const guns::UiPartyContainer* row : rows) sum += share * row->curProgres / row->maxProgres;
  return sum;
}

engine::Routine UiController::CompletionCycle() {
  for (;;) {
    // The wait must stay at the top: the continue below jumps back here, and with the wait at the
    // end an unfinished gun would loop without ever yielding.
    co_await engine::Wait(0.5f);
    const float sum = CompletionOfGunOnScreen();
    const int gunIndex = GetIdSelectedGun();
    const int gunId = gunIndex - 1;
    // The rule names gun id 0 (the second gun of the catalogue), whatever the event's value says.
    if (sum >= 30 && gunId == 0 && stateEventSentUpgradeFirstGun == 0) {
      // The field stops a repeat in this run, the stored value, read back in Start, in later ones.
      stateEventSentUpgradeFirstGun = 1;
      sdk::Attribution::TrackEvent("Progress1 ", {{"Progress1 ", "UpgradeFirstGun30%"}});
      log::Info("sent event 30%");
      Prefs::SetInt("stateEventSentUpgradeFirstGun", 1);
      Prefs::Save();
    }
    SetText(curProgress, culture::Format("{0:0.00}", {sum}) + "%");
    if (circleProgress) circleProgress->SetFillAmount(sum / 100.0f);

    const std::string designedKey = "designed_" + std::to_string(gunId);
    // The limit sits just under 100 because float shares, such as three of 33.33, may not add up
    // to exactly 100. The stored key limits the celebration to once per gun.
    if (sum < 99.99999f || Prefs::GetInt(designedKey, 0) != 0) continue;
    if (blackScreenForWindow) blackScreenForWindow->SetActive(true);
    if (congratulation_panel) congratulation_panel->SetActive(true);
    if (confiti_ps) {
      confiti_ps->gameObject->SetActive(true);
      confiti_ps->Play();
    }
    // The gun just completed, whether or not its model has been shown yet this run.
    const auto& prefabs = AllGuns();
    const std::string name = gunIndex >= 0 && gunIndex < static_cast<int>(prefabs.size())
                                 ? prefabs[static_cast<size_t>(gunIndex)]->nameGun
                                 : std::string();
    SetText(Congratulation_text, LocalizationController::GetTranslate("you_have_designed") +
                                     "<color=#3E5E69> " + name + "</color>");
    // Without this mark the next pass would open the congratulation again.
    Prefs::SetInt(designedKey, 1);
    const int guns = static_cast<int>(GameController::allGunsCreate.size());
    // The last three guns unlock nothing: with six guns, index 2 (gunId 1) passes as 4 < 5, while
    // index 3 stops at 5 < 5.
    if (gunId + 3 < guns - 1) {
      Prefs::SetInt("Gun_" + std::to_string(gunId + 1), 1);
      GameController::IdCurGunSelect->value += 1;
      ChoiseGun(false);
      Prefs::Save();
    }
  }
}

// Swells the icon to 1.5 in 0.3 seconds, then settles it back to 1 over a full second.
void UiController::PlayDiamondAnim() {
  if (!icoDiamondMain) return;
  tween::NewSequence(icoDiamondMain->gameObject)
      .Append(tween::Scale(icoDiamondMain, 1.5f, 0.3f))
      .Append(tween::Scale(icoDiamondMain, 1.0f, 1.0f));
}

}  // namespace vk::core
