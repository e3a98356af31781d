#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/ChoisePartyModel.h"
#include "guns/EffectTemplates.h"
#include "guns/RowTemplate.h"
#include "guns/ScreenTemplates.h"
#include "guns/SlotTemplate.h"
#include "guns/UiUpgradeContainer.h"
#include "platform/anim/ParticleSystem.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using core::UiController;

// The tap button on the lower left of the gun view, its value, and the coin particles.
void BuildTap(MainScreen& s) {
  UiController* ui = s.ui;
  ui::Button* tap = MakeButton(
      "addMoneyButton", s.gunView, {{0, 0}, {170, 150}, {240, 240}}, Hex("#F2B233"),
      [ui] { ui->ClickAddMoneyButton(); }, "", "ico_ammo_button");
  ui->addMoneyButton = tap->gameObject->Rect();
  Label("tap_caption", tap->transform, {{0.5f, 0.5f}, {0, 20}, {220, 70}}, "tap", 48,
        Hex("#1B2838"), "tap_to_earn");
  ui->cellProductionText = Label("cellProductionText", tap->transform,
                                 {{0.5f, 0.5f}, {0, -45}, {230, 60}}, "+100", 38, Hex("#1B2838"));
  engine::GameObject* coins = engine::GameObject::Create("psCoin", tap->transform);
  auto* ps = coins->AddComponent<anim::ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = false;
  ps->burstCount = 8;
  ps->emissionRate = 0;
  ps->startColor = Hex("#F2C94C");
  ui->psCoin = ps;
}

// The seconds switch and the gun choice button on the right of the gun view.
void BuildViewButtons(MainScreen& s) {
  UiController* ui = s.ui;
  ui::Button* sw = MakeButton("secondX_bt", s.gunView, {{1, 0}, {-130, 120}, {190, 110}},
                              Hex(palette::kButton), [ui] { ui->SwitchSecondAddX(); });
  ui->secondX_label = Label("secondX_label", sw->transform, {{0.5f, 0.5f}, {0, 0}, {180, 100}},
                            "X1", 52, Hex(palette::kText));
  MakeButton(
      "choiseGun_bt", s.gunView, {{1, 0}, {-130, 260}, {190, 110}}, Hex(palette::kAccent),
      [ui] { ui->OpenChoiseGunPanel(); }, "guns");
}

}  // namespace

void BuildGunControls(MainScreen& s) {
  auto& engine = s.canvas->gameObject->GetEngine();
  guns::RegisterRowTemplate(engine);
  guns::RegisterSlotTemplate(engine);
  guns::RegisterEffectTemplates(engine);
  BuildTap(s);
  BuildViewButtons(s);

  // The category tabs sit between the gun view and the list.
  engine::GameObject* tabsHolder =
      Box("tabs", s.canvas, {{0.5f, 0}, {0, 800}, {1080, 120}, {0.5f, 0}});
  guns::CategoryTabs tabs = guns::BuildCategoryTabs(tabsHolder->transform);
  // Marks for the three first category tabs: something there can be bought.
  for (int i = 0; i < 3 && i < static_cast<int>(tabs.tabs.size()); ++i) {
    ui::Image* mark = Panel("indicator", tabs.tabs[size_t(i)]->transform,
                            {{1, 1}, {-20, -20}, {36, 36}}, Hex("#E4252B"), "dot");
    mark->raycastTarget = false;
    mark->gameObject->SetActive(false);
    s.ui->allIndicatorsOnPartyChoiseBt.push_back(mark->gameObject);
  }
  if (tabs.tabs.size() >= 5) {
    ui::Image* mark = Panel("exclamationMarkUpgrade", tabs.tabs[4]->transform,
                            {{1, 1}, {-20, -20}, {40, 40}}, Hex("#E4252B"), "exclamation");
    mark->raycastTarget = false;
    mark->gameObject->SetActive(false);
    s.ui->exclamationMarkUpgrade = mark->gameObject;
  }

  // The upgrade tab's three slots come first in the slot list; the rows add theirs after.
  for (guns::UiUpgradeContainer* slot : guns::BuildUpgradeTabSlots(engine, s.ui->middlePanel))
    s.ui->allUiUpgradeContainer.push_back(slot);
}

}  // namespace vk::scenes
