#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace vk::ui {
class Image;
}

namespace vk::progression {

// What the player watches while time travels: the clock's hands race round (each hand a row of
// dots, placed along its angle every frame), the dial's sweep fills again and again, and coins
// stream out of the clock. It plays while its window is shown and starts over each time.
class TimeTravelAnimation : public engine::Component {
 public:
  static constexpr float kMinuteTurnsPerSecond = 2.0f;
  static constexpr float kHourTurnsPerSecond = 1.0f / 6;
  static constexpr float kCoinSeconds = 1.2f;  // the flight of one coin

  std::vector<engine::RectTransform*> minuteHand;  // from the centre out
  std::vector<engine::RectTransform*> hourHand;
  float minuteLength = 150;
  float hourLength = 95;
  ui::Image* sweep = nullptr;  // a radial fill on the dial
  std::vector<ui::Image*> coins;
  float coinDistance = 330;  // how far a coin flies from the clock, inside its window

  void OnEnable() override;
  void Tick() override;

 private:
  void Pose();

  float elapsed_ = 0;
};

}  // namespace vk::progression
