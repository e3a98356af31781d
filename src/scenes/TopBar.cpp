#include "core/UiController.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

void BuildTopBar(MainScreen& screen) {
  ui::Image* bar = Panel("top_bar", screen.canvas, {{0.5f, 1}, {0, 0}, {1080, 170}, {0.5f, 1}},
                         Hex(palette::kBar));
  bar->raycastTarget = false;
  engine::Transform* t = bar->transform;
  screen.topBar = t;

  // Gems on the right: the icon and the counter the wallet writes into.
  ui::Image* gemIcon =
      Panel("ico_gems_pivot", t, {{1, 0.5f}, {-230, 0}, {72, 72}}, Hex("#3FD0E0"), "ico_gem");
  screen.ui->icoDiamondMain = gemIcon->transform;
  ui::Text* gems =
      Label("count_gems_text", t, {{1, 0.5f}, {-110, 0}, {150, 90}}, "0", 56, Hex(palette::kText));
  gems->alignment = ui::TextAnchor::MiddleLeft;
}

}  // namespace vk::scenes
