#include "core/GameController.h"
#include "core/OfflineWindow.h"
#include "core/UiController.h"
#include "guns/ScreenTemplates.h"
#include "guns/UiUpgradeContainer.h"
#include "guns/UnlockWindow.h"
#include "look/Look.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"
#include "services/AdsController.h"
#include "services/AdsWindows.h"

namespace vk::scenes {

void BuildWindows(MainScreen& s) {
  core::UiController* ui = s.ui;

  // The dark backdrop behind every window; it also swallows taps meant for the screen below.
  ui::Image* backdrop = Panel("blackScreenForWindow", s.canvas, {}, look::colour::kBackdrop);
  backdrop->gameObject->Rect()->StretchToParent();
  backdrop->gameObject->SetActive(false);
  ui->blackScreenForWindow = backdrop->gameObject;

  guns::UnlockWindow* unlock = guns::BuildUnlockWindow(s.canvas);
  guns::ChoiceGunPanel choice =
      guns::BuildChoiceGunPanel(s.canvas, static_cast<int>(s.wallet->allGuns.size()), unlock);
  ui->choiseGunPanel = choice.choiseGunPanel;
  // The unlock window opens over the choice panel, which its own backdrop dims.
  ui::Image* unlockBackdrop =
      Panel("unlockWindowBackdrop", s.canvas, {}, look::colour::kBackdrop);
  unlockBackdrop->gameObject->Rect()->StretchToParent();
  unlockBackdrop->gameObject->SetActive(false);
  unlock->backdrop = unlockBackdrop->gameObject;
  unlock->transform->SetAsLastSibling();

  guns::CongratulationPanel congratulation = guns::BuildCongratulationPanel(s.canvas);
  ui->congratulation_panel = congratulation.congratulation_panel;
  ui->Congratulation_text = congratulation.Congratulation_text;
  ui->confiti_ps = congratulation.confiti_ps;
  ui->congratulationReward = congratulation.congratulationReward;
  ui->congratulationNext = congratulation.congratulationNext;

  guns::UnlockBanner banner = guns::BuildUnlockBanner(s.canvas);
  ui->UnlockPartyInfo_panel = banner.UnlockPartyInfo_panel;
  ui->UnlockPartyInfo_text = banner.UnlockPartyInfo_text;

  // The ad controller's windows share the backdrop; its tap-value offer has a band of its own
  // between the gun view and the tabs.
  s.ads->blackScreen = backdrop->gameObject;
  services::BuildSharedWindows(s.canvas, s.ads, s.ammoStrip ? s.ammoStrip : s.gunView);
  for (guns::UiUpgradeContainer* slot : ui->allUiUpgradeContainer) {
    if (slot->curTypeUpgrade != guns::typeUpgrade::tapOnCell) continue;
    s.ads->_AmmoUpgrade = slot;
    slot->_AdsController = s.ads;
  }

  core::BuildOfflineWindow(s.canvas, s.offline);

  // Coins and crystals fly in this layer, over everything and never in the way of a tap.
  engine::GameObject* coins = Box("panel_for_coins", s.canvas, {});
  coins->Rect()->StretchToParent();
}

}  // namespace vk::scenes
