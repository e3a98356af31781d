#include "guns/ChooseGunBT.h"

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
  auto& selection = core::Game().wallet.IdCurGunSelect;
  if (!selection) selection.emplace("IdCurGunSelect", -1);
  selection->value = gunId;
}

int SelectedGunId() {
  return core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value : -1;
}

// The models are the catalogue once they exist; before that the controller's gun list is.
int CatalogueSize(const core::UiController* controller) {
  const auto models = core::Game().wallet.allGunsCreate.size();
  if (models > 0 || !controller) return static_cast<int>(models);
  return static_cast<int>(controller->AllGuns().size());
}

}  // namespace

void ChooseGunBT::OnCreate() {
  id_ = transform->GetSiblingIndex() - 1;
  if (id_ < 0) isBought = true;
  if (auto* button = GetComponent<ui::Button>()) button->onClick.Add([this] { ClickMe(); });
  uiController = core::Game().ui;
}

void ChooseGunBT::OnEnable() {
  if (!uiController) uiController = core::Game().ui;
  RefreshInfo();
  checkBuy();
  // What a card shows moves with purchases (the money changes with each) and with the tick;
  // unlocks and the choice are shown again when the panel opens. A timer here would wake an idle
  // window ten times a second for cards nobody is looking at.
  moneyChanges_.Subscribe([this] { RefreshInfo(); });
}

// Built with the scene, a card may wake before the guns it names are known.
void ChooseGunBT::OnFirstFrame() {
  RefreshInfo();
}

void ChooseGunBT::OnDisable() {
  moneyChanges_.Unsubscribe();
}

float ChooseGunBT::GunProgress(int gunIndex) const {
  const auto& rows = core::Game().assembly.allUiPartyContainers[static_cast<size_t>(gunIndex)];
  const float share = 100.0f / static_cast<float>(rows.size());
  float sum = 0;
  for (const UiPartyContainer* row : rows) sum += share * row->curProgress / row->maxProgress;
  return sum >= 99.95f ? 100.0f : sum;
}

void ChooseGunBT::RefreshInfo() {
  // The buttons wake while the scene is still built, before the controller exists.
  if (!uiController) uiController = core::Game().ui;
  const int gunIndex = id_ + 1;
  const auto& allRows = core::Game().assembly.allUiPartyContainers;
  if (gunIndex >= 0 && gunIndex < static_cast<int>(allRows.size()) &&
      !allRows[static_cast<size_t>(gunIndex)].empty()) {
    const float progress = GunProgress(gunIndex);
    if (proggresBar) proggresBar->SetFillAmount(progress / 100.0f);
    if (proggresText)
      proggresText->SetText(std::to_string(static_cast<int>(std::floor(progress))) + "%");
  }

  if (IsGunUnlocked(id_, CatalogueSize(uiController))) {
    if (nameText) nameText->color = id_ == SelectedGunId() ? activeColor_ico : nonActiveColor_ico;
    if (proggresBar && proggresBar->transform->Parent())
      proggresBar->transform->Parent()->gameObject->SetActive(true);
    if (proggresText) proggresText->gameObject->SetActive(true);
  }

  if (!AdsCounter && back) back->color = isBought ? unlockedColor_back : lockedColor_back;

  if (uiController) {
    const auto& guns = uiController->AllGuns();
    if (gunIndex >= 0 && gunIndex < static_cast<int>(guns.size())) {
      const GunPartyPrefab* gun = guns[static_cast<size_t>(gunIndex)];
      if (nameText) nameText->SetText(gun->nameGun);
      if (icon) icon->overrideSprite = gun->iconGun;
    }
  }
  checkBuy();
}

void ChooseGunBT::checkBuy() {
  // The first gun has no key; its lock mark stays as the scene made it.
  if (id_ < 0) return;
  isBought = IsGunUnlocked(id_, CatalogueSize(uiController));
  if (icon_block) icon_block->gameObject->SetActive(!isBought);
}

void ChooseGunBT::SwitchState() {
  if (icon) icon->color = activeColor_ico;
}

void ChooseGunBT::ClickMe() {
  checkBuy();
  if (!isBought) {
    // A video counter would ask for a video here; none of the buttons carries one yet.
    if (AdsCounter) return;
    UnlockWindow* window = unlockWindow ? unlockWindow : UnlockWindow::Instance();
    if (window) window->OpenMe(id_, this);
    return;
  }
  SelectGun(id_);
  if (!uiController) return;
  uiController->ShowChosenGun(false);
  uiController->OpenChooseGunPanel(false);
}

}  // namespace vk::guns
