/*
 * Drives one button of the gun list: it shows the gun's name, icon, progress and lock, and a click
 * either selects the gun or opens the unlock window. Two numberings meet here: id_ is the sibling
 * index minus one, as in the catalogue, while the lists are indexed by id_ + 1. OnEnable draws the
 * button at once and starts a coroutine that redraws it every 0.1 seconds, which also picks up a
 * controller that appears late.
 */
#include "guns/ChoiseGunBT.h"

#include <cmath>
#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/GunPartyPrefab.h"
#include "guns/UiPartyContainer.h"
#include "guns/UnlockWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

void SelectGun(int gunId) {
  auto& selection = core::GameController::IdCurGunSelect;
  if (!selection) selection.emplace("IdCurGunSelect", -1);
  selection->value = gunId;
}

// The fallback -1 is also the first gun's id, so that gun counts as selected until another is
// chosen.
int SelectedGunId() {
  return core::GameController::IdCurGunSelect ? core::GameController::IdCurGunSelect->value : -1;
}

// The models are the catalogue once they exist; before that the controller's gun list is.
int CatalogueSize(const core::UiController* controller) {
  const auto models = core::GameController::allGunsCreate.size();
  if (models > 0 || !controller) return static_cast<int>(models);
  return static_cast<int>(controller->AllGuns().size());
}

}  // namespace

void ChoiseGunBT::OnCreate() {
  // Read once, so the buttons must already be in catalogue order: the first child gets -1, the
  // second 0.
  id_ = transform->GetSiblingIndex() - 1;
  if (id_ < 0) isBuyed = true;
  if (auto* button = GetComponent<ui::Button>()) button->onClick.Add([this] { ClickMe(); });
  _UiController = core::UiController::Instance;
}

void ChoiseGunBT::OnEnable() {
  if (!_UiController) _UiController = core::UiController::Instance;
  RefreshInfo();
  checkBuy();
  // Stops the earlier loop first, or enabling the button again could leave two running.
  if (refreshRoutine_) StopCoroutine(refreshRoutine_);
  refreshRoutine_ = StartCoroutine(Refresh());
}

engine::Routine ChoiseGunBT::Refresh() {
  for (;;) {
    co_await engine::Wait(0.1f);
    RefreshInfo();
  }
}

// Gives each row an equal share of 100: with four rows, one at 10 of 20 adds 12.5. The index must
// be in range and its rows not empty, which RefreshInfo checks before the call.
float ChoiseGunBT::GunProgress(int gunIndex) const {
  const auto& rows = core::UiController::allUiPartyContainers[static_cast<size_t>(gunIndex)];
  const float share = 100.0f / static_cast<float>(rows.size());
  float sum = 0;
  for (const UiPartyContainer* row : rows) sum += share * row->curProgres / row->maxProgres;
  // Rounding can leave a full gun slightly below 100, and the floor in RefreshInfo would then show
  // 99%.
  return sum >= 99.95f ? 100.0f : sum;
}

void ChoiseGunBT::RefreshInfo() {
  // The buttons wake while the scene is still built, before the controller exists.
  if (!_UiController) _UiController = core::UiController::Instance;
  const int gunIndex = id_ + 1;
  const auto& allRows = core::UiController::allUiPartyContainers;
  if (gunIndex >= 0 && gunIndex < static_cast<int>(allRows.size()) &&
      !allRows[static_cast<size_t>(gunIndex)].empty()) {
    const float progress = GunProgress(gunIndex);
    if (proggresBar) proggresBar->SetFillAmount(progress / 100.0f);
    if (proggresText)
      proggresText->SetText(std::to_string(static_cast<int>(std::floor(progress))) + "%");
  }

  if (IsGunUnlocked(id_, CatalogueSize(_UiController))) {
    if (nameText) nameText->color = id_ == SelectedGunId() ? activeColor_ico : nonActiveColor_ico;
    if (proggresBar && proggresBar->transform->Parent())
      proggresBar->transform->Parent()->gameObject->SetActive(true);
    if (proggresText) proggresText->gameObject->SetActive(true);
  }

  if (!AdsCounter && back) back->color = isBuyed ? unlockedColor_back : lockedColor_back;

  if (_UiController) {
    const auto& guns = _UiController->AllGuns();
    if (gunIndex >= 0 && gunIndex < static_cast<int>(guns.size())) {
      const GunPartyPrefab* gun = guns[static_cast<size_t>(gunIndex)];
      if (nameText) nameText->SetText(gun->nameGun);
      if (icon) icon->overrideSprite = gun->iconGun;
    }
  }
  checkBuy();
}

void ChoiseGunBT::checkBuy() {
  // The first gun has no key; its lock mark stays as the scene made it.
  if (id_ < 0) return;
  isBuyed = IsGunUnlocked(id_, CatalogueSize(_UiController));
  if (icon_block) icon_block->gameObject->SetActive(!isBuyed);
}

void ChoiseGunBT::SwitchState() {
  if (icon) icon->color = activeColor_ico;
}

void ChoiseGunBT::ClickMe() {
  // Asks again at the click, because isBuyed may date from the last refresh.
  checkBuy();
  if (!isBuyed) {
    // A video counter would ask for a video here; none of the buttons carries one yet.
    if (AdsCounter) return;
    UnlockWindow* window = _UnlockWindow ? _UnlockWindow : UnlockWindow::Instance;
    // Passes the button along with the gun id; without a window the click does nothing.
    if (window) window->OpenMe(id_, this);
    return;
  }
  SelectGun(id_);
  if (!_UiController) return;
  _UiController->ChoiseGun(false);
  _UiController->OpenChoiseGunPanel(false);
}

}  // namespace vk::guns
