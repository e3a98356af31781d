#include "core/UiController.h"
#include "look/Look.h"
#include "scenes/Layout.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace colour = look::colour;

void BuildTopBar(MainScreen& screen) {
  // The screen's ground, around the gun view: the 3D view is drawn before the canvas, so the
  // ground must leave the view's band open.
  Panel("ground_top", screen.canvas, {{0.5f, 1}, {0, 0}, {1080, kGunViewTop}, {0.5f, 1}},
        colour::kBackground)
      ->raycastTarget = false;
  Panel("ground_bottom", screen.canvas,
        {{0.5f, 0}, {0, 0}, {1080, 1920 - kGunViewTop - kGunViewHeight}, {0.5f, 0}},
        colour::kBackground)
      ->raycastTarget = false;

  ui::Image* bar = Panel("top_bar", screen.canvas,
                         {{0.5f, 1}, {0, 0}, {1080, kTopBarHeight}, {0.5f, 1}}, colour::kBar);
  bar->raycastTarget = false;
  engine::Transform* t = bar->transform;
  screen.topBar = t;

  // Two sunken pills hold the counters; the money one is wider because money grows long.
  Panel("money_pill", t, {{0, 0.5f}, {200, 0}, {500, 96}, {0, 0.5f}}, colour::kWell, "pill")
      ->raycastTarget = false;
  Panel("gems_pill", t, {{1, 0.5f}, {-30, 0}, {300, 96}, {1, 0.5f}}, colour::kWell, "pill")
      ->raycastTarget = false;

  // Gems on the right: the icon and the counter the wallet writes into.
  ui::Image* gemIcon = Panel("ico_gems_pivot", t, {{1, 0.5f}, {-272, 0}, {84, 84}},
                             engine::Color::White(), "ico_gems");
  gemIcon->raycastTarget = false;
  screen.ui->icoDiamondMain = gemIcon->transform;
  ui::Text* gems = Label("count_gems_text", t, {{1, 0.5f}, {-130, 0}, {180, 90}}, "0",
                         look::type::kHeading, colour::kText);
  gems->alignment = ui::TextAlignment::MiddleLeft;
  gems->fontStyle = ui::FontStyle::Bold;
}

}  // namespace vk::scenes
