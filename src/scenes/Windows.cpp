#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/AmmoOffer.h"
#include "guns/ScreenTemplates.h"
#include "guns/UiUpgradeContainer.h"
#include "guns/UnlockWindow.h"
#include "look/Look.h"
#include "platform/log/Log.h"
#include "platform/ui/Window.h"
#include "rewards/offline/OfflineWindow.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"
#include "services/AdsController.h"
#include "services/AdsWindows.h"

namespace vk::scenes {

namespace {

// The first object of that name at or below `from`, shown or not.
engine::Transform* FindBelow(engine::Transform* from, std::string_view name) {
  if (from->gameObject->name == name) return from;
  for (engine::Transform* child : from->Children())
    if (engine::Transform* found = FindBelow(child, name)) return found;
  return nullptr;
}

// Every window of the main screen and the controls that close it, which the back key presses:
// the first of them on screen and pressable (a close button, else the plain collect of a reward
// window, never a purchase). A window whose list is empty, or none of whose controls shows,
// waits for the player's choice.
struct WindowClose {
  const char* window;
  std::vector<const char*> closes;
  // Built only for the run that needs it (the notice after a damaged store).
  bool onlyWhenNeeded = false;
};
const std::vector<WindowClose>& MainScreenWindows() {
  static const std::vector<WindowClose> windows = {
      {"settings_panel", {"settings_bt"}},
      {"exportSaveWindow", {"export_close_bt"}},
      {"importSaveWindow", {"import_close_bt"}},
      {"restoreBackupWindow", {"restore_close_bt"}},
      {"saveConfirmWindow", {"confirm_no_bt"}},
      {"saveFailedWindow", {"failed_close_bt"}},
      {"choiseGunPanel", {"close_bt"}},
      {"UnlockWindow", {"close_bt"}},
      {"congratulation_panel", {"close_bt"}},
      {"noInternet_window", {"close_bt"}},
      {"buymoreWindow", {"close_bt"}},
      {"offlineWindow", {"offlineEarnCloseBt", "collect_bt"}},
      {"prestigeMain_window", {"prestigeClose_bt"}},
      {"prestigeWarning_window", {"prestigeCancel_bt"}},
      {"speedBoost_window", {"speedBoostClose_bt"}},
      {"timeTrevel_window", {"timeTrevel_close_bt"}},
      {"timeTrevel_window_anim", {}},
      {"timeTrevel_window_get", {"timeTrevelGet_bt"}},
      {"storePanel", {"storeClose_bt"}},
      {"gemConfirm_window", {"gemConfirmNo_bt"}},
      {"storeNotice", {"storeNoticeClose"}, true},
      {"choiceGunPanel", {"choiceClose_bt"}},
      {"tutorPanel", {"tutorOk_bt"}},
      // A level under way: the back key neither quits the game nor throws the level away.
      {"galleryHud", {}},
      {"level_complete", {"reward_bt"}},
      {"revive_panel", {"reviveExit_bt"}},
      {"fail_panel", {"failClose_bt"}},
      {"window_main", {"CloseWindow_bt"}},
      {"luckySpin_youwin_Panel", {"CloseYouWinPanel_bt"}},
      {"flyReward_window_pickup", {"CloseRewardWindow_bt", "GetFlyRewardPickup_bt"}},
      {"DailyRewardPanel", {"ClosePanel_bt", "GetReward_bt"}},
      {"panelShare", {"NotShare_bt"}},
      {"panelShareDone", {"CloseShareDonePanel_bt"}},
      {"hotkeys_window", {"hotkeysClose_bt"}},
      {"options_window", {"optionsClose_bt"}},
  };
  return windows;
}

}  // namespace

void NameWindows(engine::Transform* canvas) {
  for (const WindowClose& entry : MainScreenWindows()) {
    engine::Transform* root = FindBelow(canvas, entry.window);
    if (!root) {
      if (!entry.onlyWhenNeeded)
        log::Warn("windows: no window {} on the main screen", entry.window);
      continue;
    }
    auto* window = root->gameObject->GetComponent<ui::Window>();
    if (!window) window = root->gameObject->AddComponent<ui::Window>();
    for (const char* name : entry.closes) {
      // A close control lies in its window, or (the settings' opener) beside it.
      engine::Transform* close = FindBelow(root, name);
      if (!close) close = FindBelow(canvas, name);
      auto* control = close ? close->gameObject->GetComponent<ui::Selectable>() : nullptr;
      if (!control) {
        log::Warn("windows: no control {} closes {}", name, entry.window);
        continue;
      }
      window->AddCloseControl(*control);
    }
  }
}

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
  ui->chooseGunPanel = choice.chooseGunPanel;
  // The unlock window opens over the choice panel, which its own backdrop dims.
  ui::Image* unlockBackdrop = Panel("unlockWindowBackdrop", s.canvas, {}, look::colour::kBackdrop);
  unlockBackdrop->gameObject->Rect()->StretchToParent();
  unlockBackdrop->gameObject->SetActive(false);
  unlock->backdrop = unlockBackdrop->gameObject;
  unlock->transform->SetAsLastSibling();

  guns::CongratulationPanel congratulation = guns::BuildCongratulationPanel(s.canvas);
  ui->congratulation_panel = congratulation.congratulation_panel;
  ui->Congratulation_text = congratulation.Congratulation_text;
  ui->confetti_ps = congratulation.confetti_ps;
  ui->congratulationReward = congratulation.congratulationReward;
  ui->congratulationNext = congratulation.congratulationNext;

  guns::UnlockBanner banner = guns::BuildUnlockBanner(s.canvas);
  ui->UnlockPartyInfo_panel = banner.UnlockPartyInfo_panel;
  ui->UnlockPartyInfo_text = banner.UnlockPartyInfo_text;

  // The ad controller's windows share the backdrop; its tap-value offer has a band of its own
  // between the gun view and the tabs.
  s.ads->blackScreen = backdrop->gameObject;
  services::BuildSharedWindows(s.canvas, s.ads);
  guns::AmmoOffer* offer = guns::BuildAmmoOffer(s.ammoStrip ? s.ammoStrip : s.gunView);
  for (guns::UiUpgradeContainer* slot : ui->allUiUpgradeContainer) {
    if (slot->curTypeUpgrade != guns::typeUpgrade::tapOnCell) continue;
    offer->ammoUpgrade = slot;
    slot->ammoOffer = offer;
    slot->adsController = s.ads;
  }

  rewards::BuildOfflineWindow(s.canvas, s.offline);

  // Coins and crystals fly in this layer, over everything and never in the way of a tap.
  engine::GameObject* coins = Box("panel_for_coins", s.canvas, {});
  coins->Rect()->StretchToParent();
}

}  // namespace vk::scenes
