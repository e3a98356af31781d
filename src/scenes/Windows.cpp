#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/ScreenTemplates.h"
#include "guns/UnlockWindow.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"
#include "services/AdsController.h"

namespace vk::scenes {

namespace {

// The shared "not enough gems" window: a message and a close button over the backdrop.
engine::GameObject* BuildBuyMoreWindow(MainScreen& s, engine::GameObject* backdrop) {
  ui::Image* window = Panel("buymoreWindow", s.canvas, {{0.5f, 0.5f}, {0, 0}, {860, 520}},
                            Hex(palette::kPanel), "window");
  Label("title", window->transform, {{0.5f, 1}, {0, -80}, {780, 90}}, "not_enough_gems", 56,
        Hex(palette::kAccent), "not_enough_gems");
  Label("text", window->transform, {{0.5f, 0.5f}, {0, 10}, {760, 200}}, "not_enough_gems_text", 40,
        Hex(palette::kText), "not_enough_gems_text");
  engine::GameObject* w = window->gameObject;
  MakeButton(
      "close_bt", window->transform, {{0.5f, 0}, {0, 90}, {360, 110}}, Hex(palette::kButton),
      [w, backdrop] {
        w->SetActive(false);
        backdrop->SetActive(false);
      },
      "close");
  w->SetActive(false);
  return w;
}

}  // namespace

void BuildWindows(MainScreen& s) {
  core::UiController* ui = s.ui;

  // The dark backdrop behind every window; it also swallows taps meant for the screen below.
  ui::Image* backdrop = Panel("blackScreenForWindow", s.canvas, {}, engine::Color{0, 0, 0, 0.7f});
  backdrop->gameObject->Rect()->StretchToParent();
  backdrop->gameObject->SetActive(false);
  ui->blackScreenForWindow = backdrop->gameObject;

  guns::UnlockWindow* unlock = guns::BuildUnlockWindow(s.canvas);
  guns::ChoiceGunPanel choice =
      guns::BuildChoiceGunPanel(s.canvas, static_cast<int>(s.wallet->allGuns.size()), unlock);
  ui->choiseGunPanel = choice.choiseGunPanel;
  unlock->transform->SetAsLastSibling();  // the unlock window opens over the choice panel

  guns::CongratulationPanel congratulation = guns::BuildCongratulationPanel(s.canvas);
  ui->congratulation_panel = congratulation.congratulation_panel;
  ui->Congratulation_text = congratulation.Congratulation_text;
  ui->confiti_ps = congratulation.confiti_ps;

  guns::UnlockBanner banner = guns::BuildUnlockBanner(s.canvas);
  ui->UnlockPartyInfo_panel = banner.UnlockPartyInfo_panel;
  ui->UnlockPartyInfo_text = banner.UnlockPartyInfo_text;

  if (auto* ads = s.ui->gameObject->GetComponent<services::AdsController>()) {
    ads->blackScreen = backdrop->gameObject;
    ads->buymoreWindow = BuildBuyMoreWindow(s, backdrop->gameObject);
  }

  // Coins and crystals fly in this layer, over everything and never in the way of a tap.
  engine::GameObject* coins = Box("panel_for_coins", s.canvas, {});
  coins->Rect()->StretchToParent();
}

}  // namespace vk::scenes
