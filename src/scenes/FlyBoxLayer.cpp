#include <string>

#include "core/UiController.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "rewards/flybox/FlyRewardController.h"
#include "scenes/RewardsParts.h"

namespace vk::scenes {

namespace {

using engine::Transform;
using rewards::FlyRewardController;

namespace colour = look::colour;
namespace type = look::type;

// Flights cross the gun view from just off one edge to just off the other, at a few heights.
constexpr float kOffEdge = 640;
// Heights are measured from the layer's centre. No start height equals an end height, so whichever
// two are paired, the flight slopes.
constexpr float kStartHeights[] = {560, 400, 240};
constexpr float kEndHeights[] = {480, 320, 160};

// The models share one spot in the box, 8 below its centre, so they overlap unless a single one is
// left showing.
engine::GameObject* Model(const char* name, Transform* box, const char* sprite) {
  return rewardui::Icon(name, box, {{0.5f, 0.5f}, {0, -8}, {58, 58}}, sprite)->gameObject;
}

void BuildPickupWindow(Transform* canvas, FlyRewardController* fly) {
  // The main screen's window backdrop goes behind it.
  Transform* w = rewardui::Window(
                     "flyReward_window_pickup", canvas, {880, 1000}, "fly_reward_title",
                     [fly] { fly->CloseRewardWindow(); }, false, "CloseRewardWindow_bt")
                     .card;
  fly->flyReward_window_pickup = w->gameObject;
  fly->large_icon = rewardui::Icon("large_icon", w, {{0.5f, 1}, {0, -330}, {250, 250}}, "ico_coin");
  rewardui::Icon("plate", w, {{0.5f, 1}, {0, -560}, {780, 150}}, "panel", colour::kText);
  fly->flyReward_tmpro =
      rewardui::Label("flyReward_tmpro", w, {{0.5f, 1}, {0, -560}, {740, 140}}, type::kHeading,
                      colour::kTextOnLight, "", ui::FontStyle::Bold);
  rewardui::Button(
      "ClickFlyRewardPickup_bt", w, {{0.5f, 0}, {0, 230}, {700, 140}}, colour::kVideo,
      [fly] { fly->ClickFlyRewardPickup(); }, "collect_x3", colour::kText, "ico_video");
  rewardui::Button(
      "GetFlyRewardPickup_bt", w, {{0.5f, 0}, {0, 95}, {700, 100}}, colour::kWell,
      [fly] { fly->GetFlyRewardPickup(1); }, "collect", colour::kTextMuted);

  // The older offer window keeps the plain offer text; nothing opens it any more.
  Transform* offer = rewardui::Window("flyReward_window_offer", canvas, {700, 400},
                                      "fly_reward_title", nullptr, false)
                         .card;
  // Must be set even though the window stays shut, because BuildFlyBox uses this pointer when it
  // orders the windows.
  fly->flyReward_window_offer = offer->gameObject;
  fly->flyReward_text_offer =
      rewardui::Label("flyReward_text_offer", offer, {{0.5f, 0.5f}, {0, -40}, {600, 120}},
                      type::kHeading, colour::kText);
}

}  // namespace

void BuildFlyBox(MainScreen& s) {
  engine::GameObject* layer = look::Box("flyBoxLayer", s.canvas, {});
  layer->Rect()->StretchToParent();
  auto* fly = layer->AddComponent<FlyRewardController>();
  layer->AddComponent<rewards::FlyBoxClick>();

  for (const float y : kStartHeights)
    fly->startPivots.push_back(
        look::Box("startPivot", layer->transform, {{0.5f, 0.5f}, {-kOffEdge, y}, {10, 10}})
            ->transform);
  for (const float y : kEndHeights)
    fly->endPivots.push_back(
        look::Box("endPivot", layer->transform, {{0.5f, 0.5f}, {kOffEdge, y}, {10, 10}})
            ->transform);

  ui::Image* box =
      look::Panel("flyBox", layer->transform, {{0.5f, 0.5f}, {-kOffEdge, 400}, {110, 110}},
                  engine::Color::White(), "fly_box");
  box->gameObject->tag = FlyRewardController::kBoxTag;
  fly->flyReward_box = box->gameObject;
  Transform* b = box->transform;
  fly->model_ico_money = Model("model_ico_money", b, "ico_coin");
  fly->model_ico_diamond = Model("model_ico_diamond", b, "ico_diamond");
  fly->model_ico_timeTravel = Model("model_ico_timeTrevel", b, "ico_time");
  fly->model_ico_xTap = Model("model_ico_xTap", b, "ico_tap");
  box->gameObject->SetActive(false);

  // The tap boost's time left, as a ring round the tap button.
  if (core::UiController* ui = s.ui; ui && ui->addMoneyButton) {
    ui::Image* ring = rewardui::Icon("fiilAmmoTimeIndicator", ui->addMoneyButton,
                                     {{0.5f, 0.5f}, {}, {290, 290}}, "ring", colour::kVideo);
    ring->type = ui::Image::Type::Filled;
    ring->fillMethod = ui::Image::FillMethod::Radial360;
    ring->fillOrigin = ui::Image::Origin360Top;
    ring->SetFillAmount(0);
    fly->fiilAmmoTimeIndicator = ring;
  }

  BuildPickupWindow(s.canvas, fly);
  // The box crosses the gun's picture over the tap button but under the buttons of the view
  // (Guns and Buy first), the settings panel and every window: it is never drawn over, nor hit
  // through, a control the player is reaching for. It keeps its place over the whole canvas.
  engine::Transform* guns = s.gunView ? s.gunView->Find("choiseGun_bt") : nullptr;
  if (guns) {
    const engine::Rect view = ui::WorldRectOf(*s.gunView->AsRect());
    const engine::Rect whole = ui::WorldRectOf(*layer->Rect());
    layer->transform->SetParent(s.gunView, false);
    layer->transform->SetSiblingIndex(guns->GetSiblingIndex());
    engine::RectTransform* r = layer->Rect();
    r->sizeDelta = {whole.width - view.width, whole.height - view.height};
    r->anchoredPosition = whole.Center() - view.Center();
  } else {
    rewardui::PutBelow(layer->transform, "blackScreenForWindow");
  }
  rewardui::PutBelow(fly->flyReward_window_pickup->transform, "noInternet_window");
  rewardui::PutBelow(fly->flyReward_window_offer->transform, "noInternet_window");
  rewardui::OnLanguage(layer, [fly] {
    if (fly->PickupShowing()) fly->SetPickupTexts();
  });
}

}  // namespace vk::scenes
