#pragma once

#include "platform/engine/Component.h"

namespace vk::ui {
class Image;
}

namespace vk::progression {

// The loading cover: over the screen for a moment when the game starts, and for a few seconds
// while a prestige puts the game back to its beginning.
class LoaderPanelForPrestige : public engine::Component {
 public:
  static constexpr float kStartCoverSeconds = 1.5f;

  ui::Image* fillProgress = nullptr;
  // What takes the taps while the cover is up: during a prestige, so that nothing is bought
  // under it; not over the opening moments, when the game is already there to play.
  ui::Image* tapBlocker = nullptr;
  float curProgress = 0;
  float maxProgress = 5;
  bool isStart = true;

  LoaderPanelForPrestige();
  void OnFirstFrame() override;
  void OnEnable() override;
  void Tick() override;

 private:
  void HideStartCover();
};

}  // namespace vk::progression
