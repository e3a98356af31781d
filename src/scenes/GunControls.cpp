#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/ChoosePartyModel.h"
#include "guns/EffectTemplates.h"
#include "guns/RowTemplate.h"
#include "guns/ScreenTemplates.h"
#include "guns/SlotTemplate.h"
#include "guns/UiUpgradeContainer.h"
#include "look/Look.h"
#include "platform/anim/ParticleSystem.h"
#include "scenes/Layout.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using core::UiController;

namespace colour = look::colour;

// The tap button on the lower left of the gun view, its value, and the coin particles.
void BuildTap(MainScreen& s) {
  UiController* ui = s.ui;
  ui::Button* tap = MakeButton(
      "addMoneyButton", s.gunView, {{0, 0}, {160, 170}, {250, 250}}, engine::Color::White(),
      [ui] { ui->ClickAddMoneyButton(); }, "", "ico_ammo_button");
  ui->addMoneyButton = tap->gameObject->Rect();
  ui::Text* caption = Label("tap_caption", tap->transform, {{0.5f, 1}, {0, 36}, {300, 64}}, "tap",
                            look::type::kBody, colour::kText, "tap_to_earn");
  caption->fontStyle = ui::FontStyle::Bold;
  ui::Image* value =
      Panel("tap_value", tap->transform, {{0.5f, 0}, {0, -20}, {210, 60}}, colour::kMoney, "pill");
  value->raycastTarget = false;
  ui->cellProductionText =
      Label("cellProductionText", value->transform, {{0.5f, 0.5f}, {0, 0}, {200, 56}}, "+100",
            look::type::kSmall, colour::kTextOnLight);
  ui->cellProductionText->fontStyle = ui::FontStyle::Bold;
  engine::GameObject* coins = engine::GameObject::Create("psCoin", tap->transform);
  auto* ps = coins->AddComponent<anim::ParticleSystem>();
  ps->playOnCreate = false;
  ps->looping = false;
  ps->burstCount = 8;
  ps->emissionRate = 0;
  ps->startColor = colour::kMoney;
  ui->psCoin = ps;
}

// The gun choice button and the seconds switch on the right of the gun view.
void BuildViewButtons(MainScreen& s) {
  UiController* ui = s.ui;
  ui::Button* guns = MakeButton(
      "choiseGun_bt", s.gunView, {{1, 0}, {-145, 250}, {250, 110}}, colour::kAction,
      [ui] { ui->OpenChooseGunPanel(); }, "", "pill");
  Panel("ico_gun", guns->transform, {{0, 0.5f}, {52, 0}, {64, 64}}, engine::Color::White(),
        "ico_gun")
      ->raycastTarget = false;
  ui::Text* gunsText = Label("text", guns->transform, {{0.5f, 0.5f}, {42, 0}, {156, 80}}, "guns",
                             look::type::kSmall, colour::kText, "guns");
  gunsText->fontStyle = ui::FontStyle::Bold;

  ui::Button* sw = MakeButton(
      "secondX_bt", s.gunView, {{1, 0}, {-145, 110}, {250, 110}}, colour::kCardRaised,
      [ui] { ui->SwitchSecondAddX(); }, "", "pill");
  // It reads as how many parts one purchase buys, not as a second income multiplier.
  Label("buy_step", sw->transform, {{0.5f, 0.5f}, {0, 28}, {190, 40}}, "buy", look::type::kTiny,
        colour::kTextMuted, "buy_step");
  ui->secondX_label = Label("secondX_label", sw->transform, {{0.5f, 0.5f}, {0, -16}, {200, 64}},
                            "X1", look::type::kHeading, colour::kMoney);
  ui->secondX_label->fontStyle = ui::FontStyle::Bold;
}

// The full view: the whole gun turning, and back to the category shown before.
void BuildFullViewButton(MainScreen& s) {
  UiController* ui = s.ui;
  ui::Button* full = MakeButton(
      "fullscreenMode_bt", s.gunView, {{0, 1}, {100, -100}, {120, 120}}, colour::kWell,
      [ui] { ui->FullscreenMode(); }, "", "panel");
  Panel("ico_fullscreen", full->transform, {{0.5f, 0.5f}, {0, 0}, {76, 76}}, colour::kText,
        "ico_fullscreen")
      ->raycastTarget = false;
}

// The band between the view and the tabs, where the ammo upgrade is offered.
void BuildAmmoStrip(MainScreen& s) {
  ui::Image* strip = Panel("ammo_strip", s.canvas,
                           {{0.5f, 1},
                            {0, -kAmmoStripTop},
                            {1080, 1920 - kAmmoStripTop - kTabsBottom - kTabsHeight},
                            {0.5f, 1}},
                           colour::kBar);
  strip->raycastTarget = false;
  s.ammoStrip = strip->transform;
}

}  // namespace

void BuildGunControls(MainScreen& s) {
  auto& engine = s.canvas->gameObject->GetEngine();
  guns::RegisterRowTemplate(engine);
  guns::RegisterSlotTemplate(engine);
  guns::RegisterEffectTemplates(engine);
  BuildTap(s);
  BuildViewButtons(s);
  BuildFullViewButton(s);
  BuildAmmoStrip(s);

  // The category tabs sit between the gun view and the list.
  engine::GameObject* tabsHolder =
      Box("tabs", s.canvas, {{0.5f, 0}, {0, kTabsBottom}, {1080, kTabsHeight}, {0.5f, 0}});
  guns::CategoryTabs tabs = guns::BuildCategoryTabs(tabsHolder->transform);
  // Marks for the three first category tabs: something there can be bought.
  for (int i = 0; i < 3 && i < static_cast<int>(tabs.tabs.size()); ++i) {
    ui::Image* mark = Panel("indicator", tabs.tabs[size_t(i)]->transform,
                            {{1, 1}, {-24, -24}, {34, 34}}, colour::kAlert, "dot");
    mark->raycastTarget = false;
    mark->gameObject->SetActive(false);
    s.ui->allIndicatorsOnPartyChoiceBt.push_back(mark->gameObject);
  }
  if (tabs.tabs.size() >= 5) {
    ui::Image* mark = Panel("exclamationMarkUpgrade", tabs.tabs[4]->transform,
                            {{1, 1}, {-24, -24}, {40, 40}}, colour::kAlert, "exclamation");
    mark->raycastTarget = false;
    mark->gameObject->SetActive(false);
    s.ui->exclamationMarkUpgrade = mark->gameObject;
  }

  // The upgrade tab's three slots come first in the slot list; the rows add theirs after.
  for (guns::UiUpgradeContainer* slot : guns::BuildUpgradeTabSlots(engine, s.ui->middlePanel))
    s.ui->allUiUpgradeContainer.push_back(slot);
}

}  // namespace vk::scenes
